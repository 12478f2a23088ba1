/*
 * Draws a spinning three-quarter arc while animating. A 50 ms timer turns the angle and repaints,
 * and updateTimer keeps the timer running only while the view is animating and visible, rechecked
 * on start, stop, show and hide. The view starts hidden and lets mouse events pass through to what
 * lies beneath.
 */
#include "Platform/Ui/ActivityIndicatorView.h"

#include <QPainter>
#include <QTimer>

namespace vimble {

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent)
    : QWidget(parent)
    , timer_(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        // 30 degrees per 50 ms tick gives one turn in 12 ticks, or 600 ms.
        angle_ = (angle_ + 30) % 360;
        update();
    });
    QWidget::setVisible(false);
}

void ActivityIndicatorView::startAnimating()
{
    animating_ = true;
    setVisible(true);
    updateTimer();
    update();
}

void ActivityIndicatorView::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_)
        setVisible(false);
    updateTimer();
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    // Only a stopped indicator is shown or hidden here. A running one keeps its visibility until
    // stopAnimating.
    if (!animating_)
        setVisible(!hides);
}

void ActivityIndicatorView::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSize ActivityIndicatorView::sizeHint() const
{
    return { 20, 20 };
}

void ActivityIndicatorView::paintEvent(QPaintEvent*)
{
    if (!animating_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    // A 20 by 20 view gets a 2 px pen and a 16 by 16 arc starting at (2, 2), kept inside the edge
    // by the pen's width.
    const qreal pen = std::max(2.0, side / 10.0);
    QRectF arc((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2 * pen, side - 2 * pen);
    painter.setPen(QPen(color_, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree. Because the start angle is negated, the arc turns
    // clockwise as angle_ grows.
    painter.drawArc(arc, -angle_ * 16, 270 * 16);
}

void ActivityIndicatorView::showEvent(QShowEvent*)
{
    updateTimer();
}

void ActivityIndicatorView::hideEvent(QHideEvent*)
{
    updateTimer();
}

void ActivityIndicatorView::updateTimer()
{
    // Spin only while someone can see it.
    if (animating_ && isVisible())
        timer_->start();
    else
        timer_->stop();
}

} // namespace vimble
