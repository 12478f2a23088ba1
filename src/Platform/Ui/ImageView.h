#pragma once

#include "Platform/Ui/OutlineFill.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <optional>

namespace vimble {

class SystemActivityIndicator;

/// Shows one image, scaled by its content mode, clipped to its layer's rounded corners (see
/// `ViewLayer`), over an optional background colour. Holds an activity indicator for loads.
class ImageView : public QWidget {
    Q_OBJECT
    // The image is cut to the layer's outline once per image and size, not on every paint.
    Q_CLASSINFO("vimblePaintsWithinLayerOutline", "true")
    // Layouts name their pictures as icons.
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)

public:
    enum class ContentMode {
        scaleToFill,      // stretched to the bounds
        scaleAspectFit,   // whole image inside the bounds
        scaleAspectFill,  // bounds covered, the overflow cropped
        center,           // unscaled
    };

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    const std::shared_ptr<const QImage>& image() const { return image_; }
    void setImage(std::shared_ptr<const QImage> image);
    /// Shows the icon, drawn at twice the view's minimum size (128 points square when it has none).
    void setIcon(const QIcon& icon);
    /// The picture shown, as an icon; a null icon while none is.
    QIcon icon() const;

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    /// Transparent unless set.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    /// Whether loads into this view show the activity indicator.
    bool showsActivityIndicator() const { return showsActivityIndicator_; }
    void setShowsActivityIndicator(bool shows);
    /// Turns the indicator on or off; on only while `showsActivityIndicator()`.
    void setActivityIndicatorAnimating(bool animating);
    bool isActivityIndicatorAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF imageRect() const;
    /// `scaled`, the image as drawn at `imageAt`, with what falls outside `outline` left out.
    QImage cutTo(const QPainterPath& outline, const QPointF& imageAt, QImage scaled) const;

    std::shared_ptr<const QImage> image_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    QColor backgroundColor_ = Qt::transparent;
    OutlineFill backgroundFill_;
    bool showsActivityIndicator_ = false;
    SystemActivityIndicator* indicator_ = nullptr;
    // The last scaled image, cut to the outline it was drawn within, so repaints do neither again.
    QPixmap scaled_;
    QSize scaledSize_;
    const QImage* scaledFrom_ = nullptr;
    std::optional<QPainterPath> scaledOutline_;
    QPointF scaledAt_;
};

} // namespace vimble
