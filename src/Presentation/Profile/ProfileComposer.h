#pragma once

#include "Presentation/Profile/ProfileComposerInput.h"
#include "Presentation/Profile/ProfileCore.h"

#include <memory>

namespace vimble {

class AccountHolderStorage;
class NetworkManager;
class UserDeviceStoring;

/// Assembles the account holder's profile afresh on every opening: the store queries of the
/// user and of the joined topics, the services, the providers and composers, and the core.
class ProfileComposer {
public:
    /// What the screen is made over; the shared instances where left empty.
    struct Environment {
        CoreDataService* storage = nullptr;
        NetworkManager* networkManager = nullptr;
        UserDeviceStoring* identity = nullptr;
        AccountHolderStorage* accountHolder = nullptr;
        /// The photo sheet and the photo compression; without them no photo is picked.
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        ProfileCore::Environment core;
    };

    ProfileComposer() = delete;

    static std::shared_ptr<ProfileCore> composeCore(const ProfileComposerInput& input);
    static std::shared_ptr<ProfileCore> composeCore(const ProfileComposerInput& input, Environment environment);
};

} // namespace vimble
