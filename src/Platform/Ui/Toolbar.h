#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>

class QAction;
class QHBoxLayout;

namespace vimble {

class ToolbarButton;

/// A bar of items along the bottom of a screen, over a (possibly translucent) background.
class Toolbar : public QWidget {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);

    /// Adds an item after the others; the toolbar takes it over.
    void addItem(QWidget* item);
    /// Room that pushes the following items to the far end.
    void addFlexibleSpace();
    /// The item shown for an action added to the toolbar (as layouts add theirs): titled, shown
    /// and enabled like the action, which its tap triggers. None for other actions.
    ToolbarButton* item(const QAction* action) const { return actionItems_.value(action); }

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    /// Takes its preferred height, keeping its width.
    void sizeToFit();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    QHBoxLayout* layout_;
    QHash<const QAction*, ToolbarButton*> actionItems_;
    QColor backgroundColor_ = QColor(0xF9, 0xF9, 0xF9, 0xF2);
};

} // namespace vimble
