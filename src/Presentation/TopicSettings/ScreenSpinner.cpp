/*
 * Posts every start and stop to the main scheduler, so each takes effect on a later turn, in call
 * order. Queued steps reach the spinner through a weak reference to self_ and do nothing once it
 * is destroyed.
 */
#include "Presentation/TopicSettings/ScreenSpinner.h"

#include "Common/AccentColor.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/UiEnvironment.h"

#include <QPointer>
#include <QWidget>

namespace vimble {

// self_ points at this object; its end with the spinner voids any queued steps.
ScreenSpinner::ScreenSpinner()
    : self_(std::make_shared<ScreenSpinner*>(this))
{
}

ScreenSpinner::~ScreenSpinner() = default;

void ScreenSpinner::start(std::optional<QString> message, std::optional<QColor> color,
                          std::optional<QColor> backgroundColor, QWidget* specificView)
{
    // A view was asked for: if it is destroyed before the step runs, the start is dropped rather
    // than covering the window.
    const bool covers = specificView != nullptr;
    QPointer<QWidget> target(specificView);
    std::weak_ptr<ScreenSpinner*> weak = self_;
    UiEnvironment::scheduler().post([weak, covers, target, message = std::move(message), color, backgroundColor] {
        auto self = weak.lock();
        // A view gone before the spinner shows leaves the screen as it is.
        if (!self || (covers && !target))
            return;
        ActivityData::Options options;
        options.size = QSizeF(50, 50);
        options.message = message.value_or(QString());
        options.type = ActivityIndicatorType::ballRotateChase;
        // The accent colour is read when the step runs.
        options.color = color ? color : accentColor();
        options.backgroundColor = backgroundColor;
        (*self)->startAnimating(options, ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(), target);
    });
}

void ScreenSpinner::stop()
{
    std::weak_ptr<ScreenSpinner*> weak = self_;
    UiEnvironment::scheduler().post([weak] {
        if (auto self = weak.lock())
            (*self)->stopAnimating();
    });
}

} // namespace vimble
