/*
 * Changes only scroll bars and passes everything else to the base style. pixelMetric reports the
 * bar's thickness and minimum handle length. subControlRect lays out the handle and the page
 * strips beside it, with no arrow buttons. drawComplexControl paints just a translucent rounded
 * handle. Both use handleRect, so clicks land where the handle is drawn.
 */
#include "Platform/Ui/TableScrollBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace vimble {

namespace {

constexpr int minimumHandleLength = 24;

QRect handleRect(const QStyleOptionSlider& bar)
{
    const QRect groove = bar.rect;
    const bool vertical = bar.orientation == Qt::Vertical;
    const int length = vertical ? groove.height() : groove.width();
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // With nothing to scroll, the handle fills the groove.
    int handle = length;
    if (range > 0)
        handle = int(qint64(length) * bar.pageStep / (range + bar.pageStep));
    // At least 24 px, or the whole groove when that is shorter, and never longer than the groove.
    handle = std::clamp(handle, std::min(minimumHandleLength, length), length);
    // The position maps into the free travel of length minus handle; in the example, position 300
    // puts the handle 150 px into its 300 px of travel.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle,
                                                      bar.upsideDown);
    return vertical ? QRect(groove.x(), groove.y() + start, groove.width(), handle)
                    : QRect(groove.x() + start, groove.y(), handle, groove.height());
}

} // namespace

int TableScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollView_ScrollBarOverlap:
        // Reporting an overlap equal to the extent lets the scroll area lay the bar over the
        // viewport rather than beside it.
        return thickness;
    case PM_ScrollBarSliderMin:
        // The same minimum as handleRect uses, so the base style's handle arithmetic agrees with
        // this one.
        return minimumHandleLength;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect TableScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                          SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect groove = bar->rect;
    const QRect handle = handleRect(*bar);
    const bool vertical = bar->orientation == Qt::Vertical;
    QRect rect;
    switch (subControl) {
    case SC_ScrollBarGroove:
        rect = groove;
        break;
    case SC_ScrollBarSlider:
        rect = handle;
        break;
    // The page strips run from each groove end to one pixel short of the handle; clicks there page
    // the bar up or down.
    case SC_ScrollBarSubPage:
        rect = vertical ? QRect(groove.topLeft(), QPoint(groove.right(), handle.top() - 1))
                        : QRect(groove.topLeft(), QPoint(handle.left() - 1, groove.bottom()));
        break;
    case SC_ScrollBarAddPage:
        rect = vertical ? QRect(QPoint(groove.left(), handle.bottom() + 1), groove.bottomRight())
                        : QRect(QPoint(handle.right() + 1, groove.top()), groove.bottomRight());
        break;
    default:
        // Arrow buttons get an empty rect, so they take no room and no clicks.
        break;  // no arrows
    }
    // visualRect mirrors the result for right-to-left layouts.
    return visualRect(bar->direction, bar->rect, rect);
}

void TableScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // A bar with no range draws nothing, not even its handle.
    if (bar->maximum <= bar->minimum)
        return;
    const bool onHandle = bar->activeSubControls & SC_ScrollBarSlider;
    // The handle darkens, alpha 128 instead of 80, only while it is hovered or pressed.
    const bool active = onHandle && (bar->state & (State_Sunken | State_MouseOver));
    // The rows show through everywhere but the handle.
    const QRectF handle = QRectF(subControlRect(control, bar, SC_ScrollBarSlider, widget)).adjusted(1.5, 1.5, -1.5, -1.5);
    // Half the shorter side as radius makes the handle's ends fully round.
    const qreal radius = std::min(handle.width(), handle.height()) / 2;
    // save and restore keep this pen, brush and render hint out of the caller's painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, active ? 128 : 80));
    painter->drawRoundedRect(handle, radius, radius);
    painter->restore();
}

} // namespace vimble
