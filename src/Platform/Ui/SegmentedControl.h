#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

namespace vimble {

/// A row of two or more exclusive segments. Only the user's choice of another segment sends
/// `valueChanged`; selecting in code sends nothing. Each segment is a stop of Tab of its own.
class SegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList titles READ titles WRITE setTitles)
    Q_PROPERTY(int selectedSegmentIndex READ selectedSegmentIndex WRITE setSelectedSegmentIndex)

public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(QWidget* parent = nullptr);

    int numberOfSegments() const;
    QStringList titles() const;
    /// Replaces every segment.
    void setTitles(const QStringList& titles);
    QString titleForSegment(int segment) const;
    void setTitle(const QString& title, int segment);

    int selectedSegmentIndex() const { return selected_; }
    /// `noSegment` or an index outside the segments clears the selection.
    void setSelectedSegmentIndex(int segment);

    QColor selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(const QColor& color);

Q_SIGNALS:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void segmentClicked(int segment);
    void restyle();

    QHBoxLayout* layout_;
    QList<QAbstractButton*> segments_;
    int selected_ = noSegment;
    QColor selectedTint_ = Qt::white;
};

} // namespace vimble
