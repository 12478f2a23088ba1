/*
 * A widget that, while running, fills itself with the shape layers of its type's animation and
 * paints them. It also holds class-wide defaults, which callers read and replace by reference.
 * startAnimating shows the view, sets the flag and builds the layers; stopAnimating hides the view
 * and removes them. A resize while running rebuilds the layers. The view lets mouse events through
 * to whatever lies beneath it.
 */
#include "Presentation/Common/ActivityIndicatorView.h"

#include "Platform/Animation/ShapeLayer.h"
#include "Platform/Animation/ViewAnimation.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/ActivityIndicatorAnimationDelegate.h"

#include <QApplication>
#include <QPainter>

namespace vimble {

VIMBLE_REGISTER_WIDGET(ActivityIndicatorView)

namespace {

constexpr std::chrono::milliseconds kFadeDuration(250);

} // namespace

// Each default is a function-local static made on its first call. Writing through the returned
// reference changes it for every later reader.
ActivityIndicatorType& ActivityIndicatorView::DEFAULT_TYPE()
{
    static ActivityIndicatorType value = ActivityIndicatorType::ballRotateChase;
    return value;
}

QColor& ActivityIndicatorView::DEFAULT_COLOR()
{
    static QColor value = Qt::white;
    return value;
}

QColor& ActivityIndicatorView::DEFAULT_TEXT_COLOR()
{
    static QColor value = Qt::white;
    return value;
}

qreal& ActivityIndicatorView::DEFAULT_PADDING()
{
    static qreal value = 0;
    return value;
}

QSizeF& ActivityIndicatorView::DEFAULT_BLOCKER_SIZE()
{
    static QSizeF value(60, 60);
    return value;
}

int& ActivityIndicatorView::DEFAULT_BLOCKER_DISPLAY_TIME_THRESHOLD()
{
    static int value = 0;
    return value;
}

int& ActivityIndicatorView::DEFAULT_BLOCKER_MINIMUM_DISPLAY_TIME()
{
    static int value = 0;
    return value;
}

std::optional<QString>& ActivityIndicatorView::DEFAULT_BLOCKER_MESSAGE()
{
    static std::optional<QString> value;
    return value;
}

qreal& ActivityIndicatorView::DEFAULT_BLOCKER_MESSAGE_SPACING()
{
    static qreal value = 8;
    return value;
}

QFont& ActivityIndicatorView::DEFAULT_BLOCKER_MESSAGE_FONT()
{
    // The font is built once from the application font at its first call, so a later change to the
    // application font does not reach it.
    static QFont value = [] {
        QFont font = QApplication::font();
        font.setPixelSize(20);
        font.setBold(true);
        return font;
    }();
    return value;
}

QColor& ActivityIndicatorView::DEFAULT_BLOCKER_BACKGROUND_COLOR()
{
    static QColor value = QColor::fromRgbF(0, 0, 0, 0.5);
    return value;
}

ActivityIndicatorView::FadeInAnimation& ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION()
{
    static FadeInAnimation value = [](QWidget& view) {
        ViewAlpha::setAlpha(view, 0);
        ViewAnimation::fade(view, 1, kFadeDuration);
    };
    return value;
}

ActivityIndicatorView::FadeOutAnimation& ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION()
{
    static FadeOutAnimation value = [](QWidget& view, std::function<void()> completion) {
        ViewAnimation::fade(view, 0, kFadeDuration, [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
    };
    return value;
}

// Each value not given is copied from its default here, so later changes to the defaults do not
// reach an existing view.
ActivityIndicatorView::ActivityIndicatorView(const QRectF& frame, std::optional<ActivityIndicatorType> type,
                                             std::optional<QColor> color, std::optional<qreal> padding, QWidget* parent)
    : QWidget(parent)
    , type_(type.value_or(DEFAULT_TYPE()))
    , color_(color.value_or(DEFAULT_COLOR()))
    , padding_(padding.value_or(DEFAULT_PADDING()))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame.toRect());
    hide();
}

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent)
    : ActivityIndicatorView(QRectF(), std::nullopt, std::nullopt, std::nullopt, parent)
{
}

QString ActivityIndicatorView::getTypeName() const
{
    return rawValue(type_);
}

void ActivityIndicatorView::_setTypeName(const QString& name)
{
    for (ActivityIndicatorType type : allActivityIndicatorTypes()) {
        if (rawValue(type).compare(name, Qt::CaseInsensitive) == 0) {
            type_ = type;
            return;
        }
    }
}

void ActivityIndicatorView::startAnimating()
{
    if (animating_)
        return;
    show();
    animating_ = true;
    setUpAnimation();
}

void ActivityIndicatorView::stopAnimating()
{
    if (!animating_)
        return;
    hide();
    animating_ = false;
    // Removing the layers ends the animation. The next start builds a fresh one with the current
    // type, colour and padding.
    ShapeLayer::removeAllSublayers(*this);
}

QSize ActivityIndicatorView::sizeHint() const
{
    return size();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ShapeLayer::paintSublayers(painter, *this);
}

void ActivityIndicatorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilt for the new bounds, the balls starting again from the top.
    if (animating_)
        setUpAnimation();
}

void ActivityIndicatorView::setUpAnimation()
{
    // The delegate only builds the layers and is destroyed when this method returns.
    const auto animation = vimble::animation(type_);
    const QRectF inset = QRectF(rect()).adjusted(padding_, padding_, -padding_, -padding_);
    // A 100×60 view with padding 10 gives an 80×40 inset and a square side of 40, so the animation
    // fits the shorter side.
    const qreal side = std::min(inset.width(), inset.height());
    // Old layers go first, so a rebuild after a resize never leaves two animations stacked.
    ShapeLayer::removeAllSublayers(*this);
    // A type with no animation leaves the view empty but still marked as animating.
    if (animation)
        animation->setUpAnimation(*this, QSizeF(side, side), color_);
}

} // namespace vimble
