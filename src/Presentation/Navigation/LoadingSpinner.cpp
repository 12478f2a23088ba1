/*
 * Queues the spinner's start and stop onto the UI scheduler. Each queued step reaches the screen
 * through a weak handle to self_, which dies with the screen, so steps that run after it is gone
 * do nothing.
 */
#include "Presentation/Navigation/LoadingSpinner.h"

#include "Common/AccentColor.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/UiEnvironment.h"

#include <QPointer>
#include <QWidget>

namespace vimble {

LoadingSpinner::LoadingSpinner()
    : self_(std::make_shared<LoadingSpinner*>(this))
{
}

LoadingSpinner::~LoadingSpinner() = default;

void LoadingSpinner::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType>,
                                  std::optional<QColor> color, std::optional<QColor> backgroundColor,
                                  QWidget* specificView)
{
    // covers records that a view was asked for. The QPointer alone is null both when none was
    // given and when the given one was destroyed, and only the latter must skip.
    const bool covers = specificView != nullptr;
    QPointer<QWidget> target(specificView);
    std::weak_ptr<LoadingSpinner*> weak = self_;
    UiEnvironment::scheduler().post([weak, target, covers, message = std::move(message), color, backgroundColor] {
        auto self = weak.lock();
        if (!self || (covers && !target))
            return;
        ActivityData::Options options;
        options.size = spinnerSize;
        options.message = message.value_or(QString());
        // The requested type is not used; every spinner is the chasing balls.
        options.type = ActivityIndicatorType::ballRotateChase;
        options.color = color ? color : accentColor();
        options.backgroundColor = backgroundColor;
        (*self)->startAnimating(options, ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(), target);
    });
}

void LoadingSpinner::stopSpinner()
{
    std::weak_ptr<LoadingSpinner*> weak = self_;
    UiEnvironment::scheduler().post([weak] {
        if (auto self = weak.lock())
            (*self)->stopAnimating();
    });
}

} // namespace vimble
