/*
 * A spinner that draws a 270° arc in the set colour, turned 30° every 50 ms. The timer runs only
 * while it is animating and visible, because start, stop and the show and hide events each call
 * updateTimer. While stopped nothing is painted, and by default the widget is hidden.
 */
#include "Platform/Ui/SystemActivityIndicator.h"

#include "Platform/Ui/WidgetRegistry.h"

#include <QPainter>
#include <QTimer>

namespace vimble {

VIMBLE_REGISTER_WIDGET(SystemActivityIndicator)

SystemActivityIndicator::SystemActivityIndicator(QWidget* parent)
    : QWidget(parent)
    , timer_(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Twelve 30° steps make one turn, 600 ms at this interval; the modulo keeps the angle in
        // 0..330.
        angle_ = (angle_ + 30) % 360;
        update();
    });
    // Starts hidden, matching the stopped state and the default of hiding while stopped.
    QWidget::setVisible(false);
}

void SystemActivityIndicator::startAnimating()
{
    animating_ = true;
    // Showing sends a showEvent, which updates the timer too; the explicit call covers a widget
    // that was already visible.
    setVisible(true);
    updateTimer();
    update();
}

void SystemActivityIndicator::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_)
        setVisible(false);
    updateTimer();
    update();
}

void SystemActivityIndicator::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    if (!animating_)
        setVisible(!hides);
}

void SystemActivityIndicator::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSize SystemActivityIndicator::sizeHint() const
{
    return { 20, 20 };
}

void SystemActivityIndicator::paintEvent(QPaintEvent*)
{
    if (!animating_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const qreal pen = std::max(2.0, side / 10.0);
    // The arc square is centred on the shorter side and inset by the pen width; at 20×20 the pen
    // is 2 and the arc is 16 across from (2,2).
    QRectF arc((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2 * pen, side - 2 * pen);
    painter.setPen(QPen(color_, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, counter-clockwise, so the negated start turns
    // the arc clockwise as angle_ grows.
    painter.drawArc(arc, -angle_ * 16, 270 * 16);
}

void SystemActivityIndicator::showEvent(QShowEvent*)
{
    updateTimer();
}

void SystemActivityIndicator::hideEvent(QHideEvent*)
{
    updateTimer();
}

void SystemActivityIndicator::updateTimer()
{
    // Spin only while someone can see it.
    if (animating_ && isVisible())
        timer_->start();
    else
        timer_->stop();
}

} // namespace vimble
