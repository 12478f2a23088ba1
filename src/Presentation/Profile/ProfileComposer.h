#pragma once

#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/Profile/ProfileComposerInput.h"

#include <memory>

namespace vimble {

class ProfileCore;
class ProfileVC;

/// Assembles the account holder's profile afresh on every opening: the store queries of the
/// user and of the joined topics, the services, the providers and composers, the core and its
/// view controller.
class ProfileComposer {
public:
    static ProfileComposer compose(const ProfileComposerInput& input, const ComposerEnvironment& environment = {});

    /// The core alone, for a view of the caller's.
    static std::shared_ptr<ProfileCore> composeCore(const ProfileComposerInput& input,
                                                    const ComposerEnvironment& environment = {});

    /// Owns the core.
    const std::shared_ptr<ProfileVC>& viewController() const { return viewController_; }

private:
    explicit ProfileComposer(std::shared_ptr<ProfileVC> viewController);

    std::shared_ptr<ProfileVC> viewController_;
};

} // namespace vimble
