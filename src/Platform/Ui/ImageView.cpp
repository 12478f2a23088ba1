/*
 * Draws one shared image, scaled by the content mode and cut to the layer outline, over an
 * optional background fill, with an activity indicator child created the first time it is started.
 * Setting a new image drops the cached pixmap. paintEvent rebuilds that pixmap only when the
 * image, its pixel size or the outline differs from what was recorded, or, when there is an
 * outline, the image's position does. Other repaints just draw the cached pixmap. imageRect gives
 * the target rectangle for the content mode, and cutTo masks the scaled pixels to the outline.
 */
#include "Platform/Ui/ImageView.h"

#include "Platform/Ui/WidgetRegistry.h"

#include "Platform/Ui/SystemActivityIndicator.h"
#include "Platform/Ui/ViewLayer.h"

#include <QPainter>

namespace vimble {

VIMBLE_REGISTER_WIDGET(ImageView)

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
}

ImageView::~ImageView() = default;

void ImageView::setImage(std::shared_ptr<const QImage> image)
{
    // The pointers are compared, not the pixels: handing in the same shared image keeps the cached
    // pixmap.
    if (image_ == image)
        return;
    image_ = std::move(image);
    scaled_ = QPixmap();
    // Cleared so paintEvent rescales even if the new image happens to sit at the freed address of
    // the old one.
    scaledFrom_ = nullptr;
    scaledOutline_.reset();
    // The size hint follows the image, so layouts must recompute.
    updateGeometry();
    update();
}

void ImageView::setIcon(const QIcon& icon)
{
    // A 40×30 minimum size draws the icon at 80×60. A minimum with any side of zero counts as
    // empty and gets 128×128.
    const QSize size = minimumSize().isEmpty() ? QSize(128, 128) : minimumSize() * 2;
    setImage(icon.isNull() ? nullptr : std::make_shared<const QImage>(icon.pixmap(size).toImage()));
}

QIcon ImageView::icon() const
{
    return image_ ? QIcon(QPixmap::fromImage(*image_)) : QIcon();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (contentMode_ == mode)
        return;
    contentMode_ = mode;
    update();
}

void ImageView::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void ImageView::setShowsActivityIndicator(bool shows)
{
    showsActivityIndicator_ = shows;
    if (!shows)
        setActivityIndicatorAnimating(false);
}

void ImageView::setActivityIndicatorAnimating(bool animating)
{
    // Starting is ignored while the view shows no indicator, but stopping always goes through.
    if (animating && !showsActivityIndicator_)
        return;
    if (!indicator_) {
        // There is nothing to stop before the indicator exists, so it is only created on a start.
        if (!animating)
            return;
        indicator_ = new SystemActivityIndicator(this);
    }
    if (animating) {
        // Sized and centred on each start, and raised above any children added since.
        indicator_->resize(indicator_->sizeHint());
        indicator_->move((width() - indicator_->width()) / 2, (height() - indicator_->height()) / 2);
        indicator_->startAnimating();
        indicator_->raise();
    } else {
        indicator_->stopAnimating();
    }
}

bool ImageView::isActivityIndicatorAnimating() const
{
    return indicator_ && indicator_->isAnimating();
}

QSize ImageView::sizeHint() const
{
    return image_ ? image_->deviceIndependentSize().toSize() : QSize();
}

QImage ImageView::cutTo(const QPainterPath& outline, const QPointF& imageAt, QImage scaled) const
{
    // Fills the outline in opaque black on a transparent canvas, then draws the image with
    // SourceIn, so only pixels under the outline keep any alpha.
    QImage cut(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    QPainter cutter(&cut);
    cutter.setRenderHint(QPainter::Antialiasing);
    // The outline as it falls on the image's own pixels.
    cutter.scale(devicePixelRatioF(), devicePixelRatioF());
    cutter.translate(-imageAt);
    cutter.fillPath(outline, Qt::black);
    // Reset so the image lands unscaled at the canvas origin.
    cutter.resetTransform();
    cutter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    cutter.drawImage(0, 0, scaled);
    cutter.end();
    return cut;
}

QRectF ImageView::imageRect() const
{
    const QRectF bounds = rect();
    // image_ must be non-null here; paintEvent checks it first.
    const QSizeF size = image_->deviceIndependentSize();
    QSizeF target = size;
    switch (contentMode_) {
    case ContentMode::scaleToFill:
        return bounds;
    case ContentMode::scaleAspectFit:
        target = size.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::scaleAspectFill:
        target = size.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::center:
        break;
    }
    // A 200×100 image in a 100×100 view: aspect fit gives 100×50 at (0,25); aspect fill and center
    // both give 200×100 at (-50,0).
    return QRectF(bounds.center() - QPointF(target.width() / 2, target.height() / 2), target);
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::optional<QPainterPath> outline = ViewLayer::outline(*this);
    // Painted before the image check, so an empty view still shows its colour.
    if (backgroundColor_.alpha() > 0)
        backgroundFill_.paint(painter, outline, QRectF(rect()), backgroundColor_, devicePixelRatioF());
    if (!image_ || image_->isNull())
        return;
    const QRectF target = imageRect();
    // A 100×50 target at ratio 2 is scaled to 200×100 pixels.
    const QSize pixels = (target.size() * devicePixelRatioF()).toSize();
    // Position matters only with an outline, because the cut depends on where the image sits
    // beneath it.
    if (scaledFrom_ != image_.get() || scaledSize_ != pixels || scaledOutline_ != outline
        || (outline && scaledAt_ != target.topLeft())) {
        QImage scaled = image_->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (outline)
            scaled = cutTo(*outline, target.topLeft(), std::move(scaled));
        scaled_ = QPixmap::fromImage(std::move(scaled));
        // With the ratio set, drawPixmap treats the pixmap as target-sized in logical units.
        scaled_.setDevicePixelRatio(devicePixelRatioF());
        scaledFrom_ = image_.get();
        scaledSize_ = pixels;
        scaledOutline_ = outline;
        scaledAt_ = target.topLeft();
    }
    painter.drawPixmap(target.topLeft(), scaled_);
}

void ImageView::resizeEvent(QResizeEvent*)
{
    // Keeps the indicator centred; its size stays as set when it last started.
    if (indicator_)
        indicator_->move((width() - indicator_->width()) / 2, (height() - indicator_->height()) / 2);
}

} // namespace vimble
