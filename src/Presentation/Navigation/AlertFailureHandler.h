#pragma once

#include "Network/ViewAlertAction.h"
#include "Presentation/Navigation/FailureHandlerFactory.h"

#include <functional>
#include <memory>

namespace vimble {

/// The failure handler of one request whose failure shows in an alert over `view`; `afterAlert`
/// runs once the alert has been asked for.
template <class View>
std::shared_ptr<APIFailureHandable> alertFailureHandler(const FailureHandlerFactory& factory,
                                                        const std::weak_ptr<View>& view,
                                                        std::function<void()> afterAlert = {})
{
    CustomErrorViewAction::Completion completion;
    if (afterAlert)
        completion = [afterAlert = std::move(afterAlert)](const NetworkError&) { afterAlert(); };
    return factory.make(view, std::make_shared<ViewAlertAction>(view, std::move(completion)));
}

} // namespace vimble
