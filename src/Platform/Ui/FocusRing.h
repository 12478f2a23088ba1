#pragma once

#include <QColor>
#include <QFocusFrame>

namespace vimble {

/// The mark of the keyboard focus on a control: a ring in the accent colour between two thin white
/// rims, so that it shows on white, on a control filled with the accent colour and on coloured or
/// photo headers alike. Like any focus frame it follows its control, sits above the other widgets
/// of the control's window (or of the scroll area's viewport the control is in) and takes no clicks.
class FocusRing final : public QFocusFrame {
    Q_OBJECT

public:
    /// How far the ring reaches out of its control.
    static constexpr int margin = 5;

    explicit FocusRing(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    /// The corner radius of the ring around `control`: the control's own rounding, a pill for a
    /// switch, else a small one.
    static qreal cornerRadius(const QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

} // namespace vimble
