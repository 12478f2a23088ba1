#include "Presentation/Common/SplitSeparatorView.h"

#include "Platform/Animation/ShapeLayer.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Resources/R.h"

#include <QPainter>

namespace vimble {

VIMBLE_REGISTER_WIDGET(SplitSeparatorView)

const SplitSeparatorView::Configuration& SplitSeparatorView::Configuration::defaultConfiguration()
{
    // The colour ships with the library; a neutral grey stands in should it ever be missing.
    static const Configuration configuration { R::color::vimbleColors::separatorGray().value_or(QColor(0xC6, 0xC6, 0xC8)),
                                               5, 5 };
    return configuration;
}

SplitSeparatorView::SplitSeparatorView(QWidget* parent)
    : QWidget(parent)
    , config_(Configuration::defaultConfiguration())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SplitSeparatorView::setConfig(const Configuration& config)
{
    config_ = config;
    drawDottedLine();
}

QSize SplitSeparatorView::sizeHint() const
{
    return QSize(0, int(lineHeight));
}

void SplitSeparatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ShapeLayer::paintSublayers(painter, *this);
}

void SplitSeparatorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!dashedLayer_ || drawnWidth_ != width())
        drawDottedLine();
}

void SplitSeparatorView::drawDottedLine()
{
    delete dashedLayer_;
    dashedLayer_ = new ShapeLayer(this);
    dashedLayer_->setFrame(QRectF(rect()));
    dashedLayer_->setStrokeColor(config_.color);
    dashedLayer_->setLineWidth(lineHeight);
    dashedLayer_->setLineDashPattern({ config_.dashLength, config_.dashGap });
    // Drawn just inside the top edge: a widget cuts off what lies outside it, and a line centred
    // on the edge would lose half its thickness.
    QPainterPath line;
    line.moveTo(0, lineHeight / 2);
    line.lineTo(width(), lineHeight / 2);
    dashedLayer_->setPath(line);
    drawnWidth_ = width();
}

} // namespace vimble
