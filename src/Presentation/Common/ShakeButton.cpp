/*
 * Draws and animates the action button: a rounded shape is filled behind the base button's title
 * and image, and the spinner layer is painted on top. startAnimation caches the normal title,
 * image and size hint, clears them, animates the corner radius to half the height, then narrows
 * the drawn width to the height and starts the spinner. stopAnimation posts a restore on the
 * scheduler after at least the start's length. The restore brings back the cached look and widens
 * the shape, and for errors it also plays the error haptic and shakes the button. loading_ and
 * pendingStops_ together decide whether a title or image set from outside also goes into that
 * cache.
 */
#include "Presentation/Common/ShakeButton.h"

#include "Common/AccentColor.h"

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/ViewAnimation.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/SpinnerLayer.h"
#include "Resources/R.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace vimble {

VIMBLE_REGISTER_WIDGET(ShakeButton)

namespace {

using std::chrono::milliseconds;

// Each of the two start steps takes 0.1 s, so a whole start takes 0.2 s.
constexpr milliseconds kShrinkDuration(100);
constexpr milliseconds kCornerDuration(100);
// A start rounds the corners, then narrows: a stop never comes sooner than that.
constexpr milliseconds kStartDuration = kCornerDuration + kShrinkDuration;
constexpr milliseconds kShakeDuration(700);
constexpr qreal kShakeOffset = 10;

const QString kCornerKey = QStringLiteral("cornerRadius");
const QString kWidthKey = QStringLiteral("bounds.size.width");

// The asset ships with the library; the platform's tint stands in should it ever be missing.
QColor buttonAccentColor()
{
    return accentColor().value_or(QColor(0x0A, 0x84, 0xFF));
}

// Turns seconds into whole milliseconds, rounded, with negative input taken as 0: 1.2345 gives
// 1235 ms and -3 gives 0.
milliseconds fromSeconds(double seconds)
{
    return milliseconds(std::llround(std::max(seconds, 0.0) * 1000));
}

} // namespace

ShakeButton::ShakeButton(QWidget* parent)
    : Button(parent)
    , enabledColor_(buttonAccentColor())
    , disabledColor_([] {
        QColor color = buttonAccentColor();
        color.setAlphaF(0.5);
        return color;
    }())
    , spinner_(new SpinnerLayer(height(), *this))
{
    sharedInit();
}

void ShakeButton::setSpinnerColor(const QColor& color)
{
    spinnerColor_ = color;
    spinner_->setSpinnerColor(color);
}

void ShakeButton::setEnabledColor(const QColor& color)
{
    enabledColor_ = color;
    // Each look setter stores its value and reruns sharedInit, so a change shows at once, whatever
    // order a layout sets its properties in.
    sharedInit();
}

void ShakeButton::setDisabledColor(const QColor& color)
{
    disabledColor_ = color;
    sharedInit();
}

void ShakeButton::setCorner(qreal corner)
{
    corner_ = corner;
    sharedInit();
}

void ShakeButton::setEnabledTitleColor(const QColor& color)
{
    enabledTitleColor_ = color;
    sharedInit();
}

void ShakeButton::setDisabledTitleColor(const QColor& color)
{
    disabledTitleColor_ = color;
    sharedInit();
}

void ShakeButton::setCustomFont(const std::optional<QFont>& font)
{
    customFont_ = font;
    sharedInit();
}

void ShakeButton::setUserInteractionEnabled(bool enabled)
{
    userInteractionEnabled_ = enabled;
    sharedInit();
}

void ShakeButton::setTitle(const QString& title, State state, bool isCache)
{
    Button::setTitle(title, state);
    // Whatever is set before a pending restore is what that restore must bring back.
    if (isCache || (state == State::normal && restoresSoon()))
        cachedTitle_ = title;
}

void ShakeButton::setImage(const QIcon& image, State state)
{
    Button::setImage(image, state);
    if (state == State::normal && restoresSoon())
        cachedImage_ = image;
}

void ShakeButton::sharedInit()
{
    shapeColor_ = userInteractionEnabled_ ? enabledColor_ : disabledColor_;
    cornerRadius_ = corner_;
    if (customFont_)
        setFont(*customFont_);
    setTitleColor(userInteractionEnabled_ ? enabledTitleColor_ : disabledTitleColor_, State::normal);
    // The disabled state's title uses the disabled title colour at half its alpha, so opaque white
    // becomes white at 0.5.
    QColor faded = disabledTitleColor_;
    faded.setAlphaF(faded.alphaF() * 0.5);
    setTitleColor(faded, State::disabled);
    spinner_->setSpinnerColor(spinnerColor_);
    update();
}

void ShakeButton::updateWithState(ShakeButtonState state, double revertAfter, std::function<void()> completion)
{
    switch (state) {
    case ShakeButtonState::loading:
        startAnimation();
        // Only a positive revertAfter posts the success stop; otherwise the completion is never
        // called. With 1.5, the stop starts at 1.5 s and adds its own 0.2 s minimum, so the
        // restore runs at 1.7 s.
        if (revertAfter > 0) {
            UiEnvironment::scheduler().postAfter(fromSeconds(revertAfter),
                                                 [button = QPointer(this), completion = std::move(completion)] {
                                                     // The weak pointer skips the stop if the button was
                                                     // destroyed before the timer fired.
                                                     if (button)
                                                         button->stopAnimation(StopAnimationStyle::success, 0, completion);
                                                 });
        }
        break;
    case ShakeButtonState::success:
        stopAnimation(StopAnimationStyle::success, revertAfter, std::move(completion));
        break;
    case ShakeButtonState::error:
        stopAnimation(StopAnimationStyle::error, revertAfter, std::move(completion));
        break;
    }
}

void ShakeButton::startAnimation()
{
    setUserInteractionEnabled(false);
    // Only the look from before the loading is worth restoring: a second start would cache the
    // empty loading look.
    if (!loading_) {
        // The size hint is read before the title and image are cleared, so sizeHint can keep
        // reporting the full size while loading.
        cachedTitle_ = title(State::normal);
        cachedImage_ = image(State::normal);
        sizeBeforeLoading_ = Button::sizeHint();
        loading_ = true;
    }
    Button::setTitle(QString(), State::normal);
    Button::setImage(QIcon(), State::normal);

    // The corner grows to half the height, which makes the ends round: a button 44 high goes to
    // radius 22.
    const qreal from = cornerRadius_;
    const qreal to = height() / 2.0;
    Animation::run(*this, kCornerKey,
                   { kCornerDuration, TimingFunction::easeInEaseOut(), false,
                     [this, from, to](qreal progress) {
                         cornerRadius_ = from + (to - from) * progress;
                         update();
                     },
                     [this](bool) {
                         // Narrowing starts only once the rounding ends, so the shape closes into
                         // a circle as wide as the button is high.
                         shrink();
                         // Sized afresh: the button may have grown or shrunk since it was made.
                         spinner_->setButtonHeight(height());
                         spinner_->animation();
                     } });
}

void ShakeButton::shrink()
{
    animateShapeWidth(width(), height(), {});
}

void ShakeButton::animateShapeWidth(qreal from, qreal to, std::function<void(bool)> completion)
{
    // The button's frame stays: only the drawn shape narrows or widens, about its middle.
    Animation::run(*this, kWidthKey,
                   { kShrinkDuration, TimingFunction::linear(), false,
                     [this, from, to](qreal progress) {
                         shapeWidth_ = from + (to - from) * progress;
                         update();
                     },
                     std::move(completion) });
}

void ShakeButton::stopAnimation(StopAnimationStyle animationStyle, double animationDelay, std::function<void()> completion)
{
    // The counter rises when the stop is requested, not when it runs, so titles set during the
    // wait are still cached for the restore.
    ++pendingStops_;
    // A stop never runs before the start's 0.2 s: a delay of 0 waits 200 ms and a delay of 1 waits
    // 1000 ms.
    const milliseconds delay = std::max(fromSeconds(animationDelay), kStartDuration);
    UiEnvironment::scheduler().postAfter(delay, [button = QPointer(this), animationStyle, completion = std::move(completion)] {
        if (!button)
            return;
        --button->pendingStops_;
        if (animationStyle == StopAnimationStyle::success) {
            button->restore(completion);
            return;
        }
        button->restore({});
        // The button is checked again after each step, so the later calls never reach a destroyed
        // button.
        if (!button)
            return;
        button->generator_.notificationOccurred(NotificationFeedbackGenerator::FeedbackType::error);
        if (!button)
            return;
        button->shake(completion);
    });
}

void ShakeButton::restore(std::function<void()> completion)
{
    // A start still rounding its corners must not narrow the button after this.
    Animation::remove(*this, kCornerKey);
    spinner_->stopAnimation();
    Button::setTitle(cachedTitle_, State::normal);
    Button::setImage(cachedImage_, State::normal);
    // Clearing these means later titles go only to the button, and sizeHint follows the content
    // again.
    loading_ = false;
    sizeBeforeLoading_.reset();
    setUserInteractionEnabled(true);
    cornerRadius_ = corner_;

    // The shape widens from the circle's width back to the full width, and the completion runs
    // only after this widening ends.
    animateShapeWidth(height(), width(), [this, completion = std::move(completion)](bool) {
        // Back to following the button's own width from here on.
        shapeWidth_.reset();
        update();
        if (completion)
            completion();
    });
}

void ShakeButton::shake(std::function<void()> completion)
{
    const QPointF p = pos();
    const QPointF left(-kShakeOffset, 0);
    const QPointF right(kShakeOffset, 0);
    // Eight keyframes start and end at the current position, with three swings 10 points to the
    // left and right in between.
    ViewAnimation::move(*this, Keyframes<QPointF>({ p, p + left, p + right, p + left, p + right, p + left, p + right, p }),
                        kShakeDuration, [completion = std::move(completion)](bool) {
                            if (completion)
                                completion();
                        });
}

QRectF ShakeButton::shapeRect() const
{
    // With no animated width the shape follows the button's width; the clamp keeps any value
    // between 0 and that width.
    const qreal shapeWidth = std::clamp(shapeWidth_.value_or(width()), 0.0, qreal(width()));
    // The shape is centred across the button: width 200 with a shape 44 wide gives a left edge at
    // 78.
    return QRectF((width() - shapeWidth) / 2, 0, shapeWidth, height());
}

QSize ShakeButton::sizeHint() const
{
    // While loading, this returns the size from before the title was cleared, so the emptied
    // button keeps its frame in the layout.
    return sizeBeforeLoading_.value_or(Button::sizeHint());
}

QSize ShakeButton::minimumSizeHint() const
{
    return sizeHint();
}

void ShakeButton::paintEvent(QPaintEvent* event)
{
    const QRectF shape = shapeRect();
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The radius is capped at half of the shape's smaller side, so the rounded rectangle never
        // asks for more than fits.
        const qreal radius = std::min({ cornerRadius_, shape.width() / 2, shape.height() / 2 });
        QPainterPath outline;
        outline.addRoundedRect(shape, radius, radius);
        painter.fillPath(outline, shapeColor_);
    }
    Button::paintEvent(event);
    QPainter painter(this);
    // The spinner sits at the left edge of the narrowed shape, which puts it in the circle's middle.
    painter.translate(shape.left(), 0);
    ShapeLayer::paintSublayers(painter, *this);
}

void ShakeButton::keyPressEvent(QKeyEvent* event)
{
    if (!userInteractionEnabled_) {
        event->ignore();
        return;
    }
    Button::keyPressEvent(event);
}

bool ShakeButton::hitButton(const QPoint& position) const
{
    return userInteractionEnabled_ && Button::hitButton(position);
}

} // namespace vimble
