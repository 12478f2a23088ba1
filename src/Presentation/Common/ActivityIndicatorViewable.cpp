/*
 * Forwards starts and stops to the shared presenter with itself as owner, so the presenter can
 * tell whose overlays are whose.
 */
#include "Presentation/Common/ActivityIndicatorViewable.h"

#include "Presentation/Common/ActivityIndicatorPresenter.h"

namespace vimble {

ActivityIndicatorViewable::~ActivityIndicatorViewable()
{
    // An overlay whose owner is gone would cover its window for good.
    ActivityIndicatorPresenter::sharedInstance().removeOverlays(this);
}

void ActivityIndicatorViewable::startAnimating(ActivityData::Options options,
                                               ActivityIndicatorView::FadeInAnimation fadeInAnimation, QWidget* specificView)
{
    // Whatever spacing the caller passed is dropped before the record is made.
    options.messageSpacing = std::nullopt;
    ActivityIndicatorPresenter::sharedInstance().startAnimating(ActivityData(options), std::move(fadeInAnimation),
                                                                specificView, this);
}

void ActivityIndicatorViewable::stopAnimating(ActivityIndicatorView::FadeOutAnimation fadeOutAnimation,
                                              QWidget* specificView)
{
    ActivityIndicatorPresenter::sharedInstance().stopAnimating(std::move(fadeOutAnimation), specificView, this);
}

} // namespace vimble
