#pragma once

#include "Presentation/Common/ActivityData.h"
#include "Presentation/Common/ActivityIndicatorView.h"

class QWidget;

namespace vimble {

/// Gives a screen the blocking overlay: `startAnimating` and `stopAnimating` with the fades of
/// `ActivityIndicatorView`'s defaults. The overlays belong to the adopter: its stops remove only
/// its own, and those it still has when it goes away leave with it.
class ActivityIndicatorViewable {
public:
    virtual ~ActivityIndicatorViewable();

    /// A new overlay over `specificView`, or else the key window. The message spacing is always
    /// the default one.
    void startAnimating(ActivityData::Options options = {},
                        ActivityIndicatorView::FadeInAnimation fadeInAnimation = ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(),
                        QWidget* specificView = nullptr);
    void stopAnimating(ActivityIndicatorView::FadeOutAnimation fadeOutAnimation = ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION(),
                       QWidget* specificView = nullptr);
};

} // namespace vimble
