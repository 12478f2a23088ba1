/*
 * A toggle drawn as a rounded track with a white round knob, its checked state being the on state.
 * A user's click emits valueChanged through the clicked connection, while setOn goes through
 * setChecked and emits nothing.
 */
#include "Platform/Ui/Switch.h"

#include "Platform/Ui/WidgetRegistry.h"

#include <QPainter>

namespace vimble {

VIMBLE_REGISTER_WIDGET(Switch)

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    // Checkable makes each click flip the checked state that isOn reads and paintEvent draws.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `clicked` comes only from the user (or a simulated click), never from setChecked.
    connect(this, &QAbstractButton::clicked, this, &Switch::valueChanged);
}

void Switch::setOn(bool on, bool)
{
    setChecked(on);
}

void Switch::setOnTintColor(const QColor& color)
{
    onTintColor_ = color;
    update();
}

QSize Switch::sizeHint() const
{
    return { 51, 31 };
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isOn() ? onTintColor_ : QColor(0xE9, 0xE9, 0xEA));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    // At the 51×31 size hint the track is 49×29 from (1,1), the knob 25 across, at x 3 when off
    // and 50−2−25=23 when on.
    const qreal x = isOn() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace vimble
