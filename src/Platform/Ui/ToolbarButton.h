#pragma once

#include <QColor>
#include <QWidget>

namespace vimble {

class Button;

/// An item of a toolbar: a custom view, or else a plain title button. Disabling the item
/// disables its view.
class ToolbarButton : public QWidget {
    Q_OBJECT

public:
    explicit ToolbarButton(QWidget* parent = nullptr);

    QWidget* customView() const { return customView_; }
    /// Takes `view` over; the previous view goes.
    void setCustomView(QWidget* view);

    QString title() const;
    void setTitle(const QString& title);

    /// Colour of the title, and of a custom view that is a `Button`.
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);

Q_SIGNALS:
    /// The title button was tapped.
    void triggered();

private:
    void applyTint();

    Button* titleButton_;
    QWidget* customView_ = nullptr;
    QColor tintColor_ = QColor(0x0A, 0x84, 0xFF);
};

} // namespace vimble
