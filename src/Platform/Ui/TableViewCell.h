#pragma once

#include <QString>
#include <QWidget>

namespace vimble {

/// A row widget of a table. Tables keep a reuse pool per reuse identifier; a cell taken from the
/// pool is told so before it is filled again.
class TableViewCell : public QWidget {
    Q_OBJECT

public:
    /// How a selected or pressed row is marked.
    enum class SelectionStyle { none, gray };

    explicit TableViewCell(QWidget* parent = nullptr);

    const QString& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

    /// Called before the cell shows another row; clears what belonged to the previous one.
    virtual void prepareForReuse() { }

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    /// Marked while the pointer presses the row.
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString reuseIdentifier_;
    SelectionStyle selectionStyle_ = SelectionStyle::gray;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace vimble
