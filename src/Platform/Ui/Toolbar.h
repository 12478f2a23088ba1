#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;

namespace vimble {

/// A bar of items along the bottom of a screen, over a (possibly translucent) background.
class Toolbar : public QWidget {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);

    /// Adds an item after the others; the toolbar takes it over.
    void addItem(QWidget* item);
    /// Room that pushes the following items to the far end.
    void addFlexibleSpace();

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    /// Takes its preferred height, keeping its width.
    void sizeToFit();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* layout_;
    QColor backgroundColor_ = QColor(0xF9, 0xF9, 0xF9, 0xF2);
};

} // namespace vimble
