#pragma once

#include "Common/NetworkError.h"

#include <QString>

#include <functional>
#include <optional>

namespace vimble {

/// How a screen shows one request's failure. Actions hold their screen weakly: executed after the
/// screen has gone they present nothing.
class CustomErrorViewAction {
public:
    using Completion = std::function<void(const NetworkError&)>;
    using HandleCompletion = std::function<void()>;

    virtual ~CustomErrorViewAction() = default;

    /// Runs with the error after the action has been executed.
    virtual Completion completion() const = 0;
    virtual void execute(const std::optional<QString>& title, const std::optional<QString>& message,
                         const NetworkError& error, HandleCompletion handleCompletion) const = 0;
};

} // namespace vimble
