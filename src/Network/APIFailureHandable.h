#pragma once

#include <functional>
#include <memory>

namespace vimble {

class CustomErrorViewAction;
class NetworkError;

/// What a service hands a failed request to.
class APIFailureHandable {
public:
    using RetryHandler = std::function<void()>;
    using HandleCompletion = std::function<void()>;

    virtual ~APIFailureHandable() = default;

    virtual std::shared_ptr<CustomErrorViewAction> viewAction() const = 0;
    /// `retryHandler` sends the failed call again and processes its answer; it is empty when the
    /// call cannot be sent again (it already was, or the failure was not the transport's).
    virtual void handleError(const NetworkError& error, RetryHandler retryHandler,
                             HandleCompletion handleCompletion) = 0;
};

} // namespace vimble
