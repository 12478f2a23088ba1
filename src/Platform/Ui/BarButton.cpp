/*
 * Paints a navigation bar's tool button. A rounded wash in the title colour goes under a hovered
 * or pressed button, then the style draws the tool button with its own hover, press, check, focus
 * and raised states removed.
 */
#include "Platform/Ui/BarButton.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace vimble {

namespace {

constexpr qreal barWashRadius = 8;

} // namespace

BarButton::BarButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QColor BarButton::contentColor() const
{
    return palette().color(QPalette::ButtonText);
}

void BarButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // A disabled button gets no wash, and pressing wins over hovering.
    const bool pressed = isEnabled() && (isDown() || option.state.testFlag(QStyle::State_Sunken));
    const bool hovered = isEnabled() && underMouse();
    if (pressed || hovered) {
        QColor wash = contentColor();
        // The colour's own alpha is scaled, so a half-transparent title colour gives a hover wash
        // of 0.08 instead of 0.16.
        wash.setAlphaF(float(wash.alphaF() * (pressed ? pressedWash : hoverWash)));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()), barWashRadius, barWashRadius);
    }
    // The style's own hover and press panels are opaque in many styles, and its focus mark is
    // the focus ring's job.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus
                      | QStyle::State_Raised);
    // AutoRaise is forced on, so a style draws no raised panel of its own.
    option.state |= QStyle::State_AutoRaise;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace vimble
