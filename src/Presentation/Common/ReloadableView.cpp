/*
 * Gives the cores a one-call spinner by passing fixed defaults to the full startSpinner.
 */
#include "Presentation/Common/ReloadableView.h"

#include "Common/AccentColor.h"

namespace vimble {

void ReloadableView::startSpinner()
{
    startSpinner(std::nullopt, ActivityIndicatorType::ballRotateChase, accentColor(),
                 QColor(Qt::transparent), nullptr);
}

} // namespace vimble
