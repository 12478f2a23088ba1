/*
 * Builds the settings record for one overlay, filling each option left empty with
 * `ActivityIndicatorView`'s class-wide default as it is at construction time.
 */
#include "Presentation/Common/ActivityData.h"

#include "Presentation/Common/ActivityIndicatorView.h"

namespace vimble {

// An absent message falls back to the default message, but a given message is kept even when it is
// empty. The text colour tries the given indicator colour before the default text colour, so a
// coloured spinner gets text of the same colour.
ActivityData::ActivityData(const Options& options)
    : size_(options.size.value_or(ActivityIndicatorView::DEFAULT_BLOCKER_SIZE()))
    , message_(options.message ? options.message : ActivityIndicatorView::DEFAULT_BLOCKER_MESSAGE())
    , messageFont_(options.messageFont.value_or(ActivityIndicatorView::DEFAULT_BLOCKER_MESSAGE_FONT()))
    , messageSpacing_(options.messageSpacing.value_or(ActivityIndicatorView::DEFAULT_BLOCKER_MESSAGE_SPACING()))
    , type_(options.type.value_or(ActivityIndicatorView::DEFAULT_TYPE()))
    , color_(options.color.value_or(ActivityIndicatorView::DEFAULT_COLOR()))
    , textColor_(options.textColor.value_or(options.color.value_or(ActivityIndicatorView::DEFAULT_TEXT_COLOR())))
    , padding_(options.padding.value_or(ActivityIndicatorView::DEFAULT_PADDING()))
    , displayTimeThreshold_(options.displayTimeThreshold.value_or(ActivityIndicatorView::DEFAULT_BLOCKER_DISPLAY_TIME_THRESHOLD()))
    , minimumDisplayTime_(options.minimumDisplayTime.value_or(ActivityIndicatorView::DEFAULT_BLOCKER_MINIMUM_DISPLAY_TIME()))
    , backgroundColor_(options.backgroundColor.value_or(ActivityIndicatorView::DEFAULT_BLOCKER_BACKGROUND_COLOR()))
{
}

} // namespace vimble
