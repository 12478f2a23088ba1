#pragma once

#include "Presentation/Common/ActivityIndicatorType.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

namespace vimble {

/// The library's own spinner: while running it draws the animation of its type inside its
/// bounds. It also holds the class-wide defaults of the blocking overlay, read whenever a record
/// or a view is made; each can be read and replaced (main thread only).
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding)
    Q_PROPERTY(QString typeName READ getTypeName WRITE _setTypeName)

public:
    using FadeInAnimation = std::function<void(QWidget& view)>;
    using FadeOutAnimation = std::function<void(QWidget& view, std::function<void()> completion)>;

    static ActivityIndicatorType& DEFAULT_TYPE();
    static QColor& DEFAULT_COLOR();
    static QColor& DEFAULT_TEXT_COLOR();
    static qreal& DEFAULT_PADDING();
    static QSizeF& DEFAULT_BLOCKER_SIZE();
    static int& DEFAULT_BLOCKER_DISPLAY_TIME_THRESHOLD();
    static int& DEFAULT_BLOCKER_MINIMUM_DISPLAY_TIME();
    static std::optional<QString>& DEFAULT_BLOCKER_MESSAGE();
    static qreal& DEFAULT_BLOCKER_MESSAGE_SPACING();
    static QFont& DEFAULT_BLOCKER_MESSAGE_FONT();
    static QColor& DEFAULT_BLOCKER_BACKGROUND_COLOR();
    /// Sets the view transparent, then fades it in over 0.25 s.
    static FadeInAnimation& DEFAULT_FADE_IN_ANIMATION();
    /// Fades the view out over 0.25 s, then calls the completion, also when the fade is cut
    /// short: a caller that removes the view then never leaves it behind, transparent.
    static FadeOutAnimation& DEFAULT_FADE_OUT_ANIMATION();

    /// A stopped, hidden view at `frame`; what is not given comes from the defaults.
    explicit ActivityIndicatorView(const QRectF& frame, std::optional<ActivityIndicatorType> type = std::nullopt,
                                   std::optional<QColor> color = std::nullopt, std::optional<qreal> padding = std::nullopt,
                                   QWidget* parent = nullptr);
    /// As a layout makes it: the defaults, a clear background, hidden.
    explicit ActivityIndicatorView(QWidget* parent = nullptr);

    ActivityIndicatorType type() const { return type_; }
    void setType(ActivityIndicatorType type) { type_ = type; }
    /// A new colour or padding shows from the next start.
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    qreal padding() const { return padding_; }
    void setPadding(qreal padding) { padding_ = padding; }
    /// The type's case name; writing picks the first type whose name matches, ignoring case, and
    /// keeps the type when none does.
    QString getTypeName() const;
    void _setTypeName(const QString& name);

    bool isAnimating() const { return animating_; }
    bool animating() const { return animating_; }
    /// Shows the view and builds the animation; nothing when already running.
    void startAnimating();
    /// Hides the view and removes the animation; nothing when already stopped.
    void stopAnimating();

    /// The view keeps the size it was made with when placed by its centre.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpAnimation();

    ActivityIndicatorType type_;
    QColor color_;
    qreal padding_;
    bool animating_ = false;
};

} // namespace vimble
