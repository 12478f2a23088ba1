#include "Platform/Ui/FocusRing.h"

#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/Switch.h"
#include "Platform/Ui/ViewLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

#include <algorithm>

namespace vimble {

namespace {

constexpr qreal defaultRingRadius = 6;
constexpr qreal rimWidth = 1.5;
constexpr qreal ringWidth = 2.5;

/// Puts the frame above the control's siblings, outside its bounds, without a mask.
class FocusRingStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return FocusRing::margin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

FocusRing::FocusRing(QWidget* parent)
    : QFocusFrame(parent)
    , color_(InterfaceStyle::lightPalette().color(QPalette::Highlight))
{
    setObjectName(QStringLiteral("focusRing"));
    // Read when the ring is given its control, so it is set before.
    auto* style = new FocusRingStyle;
    style->setParent(this);
    setStyle(style);
}

void FocusRing::setColor(const QColor& color)
{
    color_ = color;
    update();
}

qreal FocusRing::cornerRadius(const QWidget& control)
{
    if (qobject_cast<const Switch*>(&control))
        return control.height() / 2.0;
    if (const ViewLayer* layer = ViewLayer::find(control); layer && layer->cornerRadius() > 0)
        return layer->cornerRadius();
    return defaultRingRadius;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QFocusFrame::eventFilter(watched, event);
    // A focus frame hides when its control's style changes, as a segment's does when it is chosen;
    // this ring draws the same on any style, and stays.
    if (event->type() == QEvent::StyleChange && watched == widget() && widget()->isVisible()) {
        show();
        raise();
    }
    return handled;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    const QWidget* control = widget();
    if (!control)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const qreal radius = cornerRadius(*control);
    auto stroke = [&](qreal inset, qreal width, const QColor& color) {
        const QRectF ring = QRectF(rect()).adjusted(inset + width / 2, inset + width / 2, -inset - width / 2,
                                                   -inset - width / 2);
        const qreal rounding = std::max<qreal>(0, radius + margin - inset - width / 2);
        painter.setPen(QPen(color, width));
        painter.drawRoundedRect(ring, rounding, rounding);
    };
    // The inner rim reaches half a pixel into the control, so no seam shows between them.
    stroke(0, rimWidth, QColor(Qt::white));
    stroke(rimWidth, ringWidth, color_);
    stroke(rimWidth + ringWidth, rimWidth, QColor(Qt::white));
}

} // namespace vimble
