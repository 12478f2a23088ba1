#pragma once

#include "Presentation/Profile/ProfileComposerInput.h"
#include "Presentation/Profile/ProfileCore.h"

#include <memory>

namespace vimble {

class AccountHolderStorage;
class NetworkManager;
class ProfileVC;
class UserDeviceStoring;

/// Assembles the account holder's profile afresh on every opening: the store queries of the
/// user and of the joined topics, the services, the providers and composers, the core and its
/// view controller.
class ProfileComposer {
public:
    /// What the screen is made over; the shared instances where left empty.
    struct Environment {
        CoreDataService* storage = nullptr;
        NetworkManager* networkManager = nullptr;
        UserDeviceStoring* identity = nullptr;
        AccountHolderStorage* accountHolder = nullptr;
        /// The photo sheet and the photo compression; the library's own where left empty.
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        ProfileCore::Environment core;
    };

    static ProfileComposer compose(const ProfileComposerInput& input);
    static ProfileComposer compose(const ProfileComposerInput& input, Environment environment);

    /// The core alone, for a view of the caller's.
    static std::shared_ptr<ProfileCore> composeCore(const ProfileComposerInput& input);
    static std::shared_ptr<ProfileCore> composeCore(const ProfileComposerInput& input, Environment environment);

    /// Owns the core.
    const std::shared_ptr<ProfileVC>& viewController() const { return viewController_; }

private:
    explicit ProfileComposer(std::shared_ptr<ProfileVC> viewController);

    std::shared_ptr<ProfileVC> viewController_;
};

} // namespace vimble
