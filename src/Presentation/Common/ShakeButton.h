#pragma once

#include "Common/ShakeButtonState.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/NotificationFeedbackGenerator.h"

#include <QFont>

#include <functional>
#include <optional>

namespace vimble {

class SpinnerLayer;

/// The action button: while its request runs it gives up its title and image and becomes a
/// circle as wide as it is high with a spinning arc; on success it grows back, on error it grows
/// back and shakes. Its enabled and disabled looks follow whether it takes user interaction, not
/// whether it is enabled. Layouts set its looks by property name.
///
/// A stop restores the title and image the button had when the loading began, or any set since
/// then while loading or before a stop ran.
class ShakeButton : public Button {
    Q_OBJECT
    Q_PROPERTY(QColor spinnerColor READ spinnerColor WRITE setSpinnerColor)
    Q_PROPERTY(QColor enabledColor READ enabledColor WRITE setEnabledColor)
    Q_PROPERTY(QColor disabledColor READ disabledColor WRITE setDisabledColor)
    Q_PROPERTY(qreal corner READ corner WRITE setCorner)
    Q_PROPERTY(QColor enabledTitleColor READ enabledTitleColor WRITE setEnabledTitleColor)
    Q_PROPERTY(QColor disabledTitleColor READ disabledTitleColor WRITE setDisabledTitleColor)
    Q_PROPERTY(QFont customFont READ font WRITE setCustomFont)
    Q_PROPERTY(bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
    Q_PROPERTY(QIcon image READ normalImage WRITE setNormalImage)

public:
    enum class StopAnimationStyle { success, error };

    explicit ShakeButton(QWidget* parent = nullptr);

    QColor spinnerColor() const { return spinnerColor_; }
    void setSpinnerColor(const QColor& color);
    QColor enabledColor() const { return enabledColor_; }
    void setEnabledColor(const QColor& color);
    QColor disabledColor() const { return disabledColor_; }
    void setDisabledColor(const QColor& color);
    qreal corner() const { return corner_; }
    void setCorner(qreal corner);
    QColor enabledTitleColor() const { return enabledTitleColor_; }
    void setEnabledTitleColor(const QColor& color);
    QColor disabledTitleColor() const { return disabledTitleColor_; }
    void setDisabledTitleColor(const QColor& color);
    std::optional<QFont> customFont() const { return customFont_; }
    void setCustomFont(const std::optional<QFont>& font);

    /// Off: clicks pass to what lies behind, keys do nothing, and the disabled colours show.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);

    /// Sets the title of `state`; with `isCache` it also becomes the title a stop restores.
    void setTitle(const QString& title, State state = State::normal, bool isCache = true);
    void setImage(const QIcon& image, State state = State::normal);

    /// `loading` starts the loading look and, with `revertAfter` seconds above 0, succeeds after
    /// them; `success` and `error` stop it after at least `revertAfter` seconds. The completion
    /// runs when the stop's animation ends; never for a loading without `revertAfter`.
    void updateWithState(ShakeButtonState state, double revertAfter, std::function<void()> completion);
    /// The loading look: rounded into a circle, then narrowed to it, the spinner turning.
    void startAnimation();
    /// Back to the normal look after `animationDelay` seconds, and at least the 0.2 s a start takes:
    /// widened again with the restored title and image; `error` adds the error haptic and a shake.
    void stopAnimation(StopAnimationStyle animationStyle = StopAnimationStyle::success, double animationDelay = 0,
                       std::function<void()> completion = {});

    /// Whether the loading look shows (from a start until its stop restores).
    bool isLoading() const { return loading_; }
    /// Where the button's shape is drawn now: narrower than the button while it loads.
    QRectF shapeRect() const;
    qreal shapeCornerRadius() const { return cornerRadius_; }
    QColor shapeColor() const { return shapeColor_; }
    SpinnerLayer& spinner() const { return *spinner_; }

    /// While loading, the size from before it: the layout keeps the button's frame.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QIcon normalImage() const { return image(State::normal); }
    void setNormalImage(const QIcon& image) { setImage(image, State::normal); }

    void sharedInit();
    bool restoresSoon() const { return loading_ || pendingStops_ > 0; }
    void shrink();
    void animateShapeWidth(qreal from, qreal to, std::function<void(bool)> completion);
    void restore(std::function<void()> completion);
    void shake(std::function<void()> completion);

    QColor spinnerColor_ = Qt::white;
    QColor enabledColor_;
    QColor disabledColor_;
    qreal corner_ = 8;
    QColor enabledTitleColor_ = Qt::white;
    QColor disabledTitleColor_ = Qt::white;
    std::optional<QFont> customFont_;
    bool userInteractionEnabled_ = true;

    SpinnerLayer* spinner_;
    NotificationFeedbackGenerator generator_;
    QString cachedTitle_;
    QIcon cachedImage_;
    bool loading_ = false;
    int pendingStops_ = 0;
    std::optional<QSize> sizeBeforeLoading_;
    QColor shapeColor_;
    qreal cornerRadius_ = 0;
    std::optional<qreal> shapeWidth_;
};

} // namespace vimble
