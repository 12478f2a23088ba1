#pragma once

#include "Common/NetworkError.h"
#include "Network/CustomErrorViewAction.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

/// The completion of a message request whose answer carries a success flag, for the screens that
/// act on messages: while `owner` lives it runs `then` with it, and an answer of false is the
/// failure it is, shown through `action` like any other.
template <class Result, class Owner>
std::function<void(const Result&)> whenSucceeded(std::weak_ptr<Owner> owner, std::shared_ptr<CustomErrorViewAction> action,
                                                 std::function<void(Owner&)> then)
{
    return [owner = std::move(owner), action = std::move(action), then = std::move(then)](const Result& result) {
        const std::shared_ptr<Owner> strong = owner.lock();
        if (!strong)
            return;
        if (!result.success) {
            action->execute(std::nullopt, std::nullopt, NetworkError::somethingWasWrong(), {});
            return;
        }
        then(*strong);
    };
}

} // namespace vimble
