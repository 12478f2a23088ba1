/*
 * Builds the profile screen from a `ComposerEnvironment`. `composeCore` gathers the services, the
 * store publishers for the account holder and the joined topics, the photo sheet and compressor,
 * and the failure handlers into a `ProfileCore`. `compose` then makes the view controller over
 * that core and gives it back to the core as its view and its screen. The core receives the
 * pickers' results only after it exists, because the wiring holds it weakly.
 */
#include "Presentation/Profile/ProfileComposer.h"

#include "API/FilesAPIService.h"
#include "API/TopicsAPIService.h"
#include "API/UsersAPIService.h"
#include "Network/AuthAPIService.h"
#include "Network/NetworkManager.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Presentation/Photos/PhotoSourceWiring.h"
#include "Presentation/Profile/ProfileCore.h"
#include "Presentation/Profile/ProfileDataComposer.h"
#include "Presentation/Profile/ProfileVC.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Resources/R.h"

namespace vimble {

ProfileComposer::ProfileComposer(std::shared_ptr<ProfileVC> viewController)
    : viewController_(std::move(viewController))
{
}

ProfileComposer ProfileComposer::compose(const ProfileComposerInput& input, const ComposerEnvironment& environment)
{
    auto core = composeCore(input, environment);
    auto viewController = std::make_shared<ProfileVC>(core, R::nib::profileView->name());
    // The core is made before the view controller and receives the view only afterwards.
    // `ProfileCore::setView` keeps the view weakly, so the returned composer's controller is what
    // keeps both alive.
    core->setView(viewController);
    core->setScreen(viewController);
    return ProfileComposer(std::move(viewController));
}

std::shared_ptr<ProfileCore> ProfileComposer::composeCore(const ProfileComposerInput& input,
                                                          const ComposerEnvironment& environment)
{
    CoreDataService& storage = environment.store();
    NetworkManager& network = environment.network();
    // This is a local. The sheet copied into the collaborators captures the sources by shared
    // pointer, so they outlive this wiring.
    PhotoSourceWiring photos;

    ProfileCore::Collaborators collaborators;
    collaborators.usersAPIProvider = std::make_shared<UsersAPIService>(
        std::make_shared<UsersProvider>(), storage,
        UsersAPIService::Environment { &network, environment.identity, &environment.cache() });
    collaborators.topicsAPIProvider = std::make_shared<TopicsAPIService>(network);
    collaborators.filesAPIProvider = std::make_shared<FilesAPIService>(network);
    collaborators.photoActionSheet = photos.sheet();
    collaborators.photoResizer = photos.compress();
    // Selects the single user whose id is the input's, with no sort order.
    FetchRequest<User> user { User::Predicate::id(input.userId), {}, std::nullopt };
    collaborators.usersPublisher = CDPublisher<User>(user, storage.moc()).publisher();
    collaborators.usersDataProvider = std::make_shared<UsersProvider>();
    // The joined topics that are not deleted, newest content first.
    FetchRequest<Topic> topics { Topic::Predicate::joinedNotDeleted(), { { Topic::SortKey::contentUpdatedAt, false } },
                                 std::nullopt };
    // Each publisher comes from a `CDPublisher` over the store's context, made here and not kept.
    collaborators.topicsPublisher = CDPublisher<Topic>(topics, storage.moc()).publisher();
    collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
    collaborators.storage = &storage;
    collaborators.profileDataComposable = std::make_shared<ProfileDataComposer>();
    collaborators.topicsDataComposable = std::make_shared<TopicsDataComposer>();
    // Setting the keychain here means the core's fallback to `KeyChain::shared()` is not used.
    collaborators.keychain = &environment.unlocking();
    // When the environment has no scheduler, the core falls back to `Scheduler::main()`.
    ProfileCore::Environment coreEnvironment { environment.scheduler,
                                               environment.failureHandlers(environment.makeAuthAPIService(
                                                   std::make_shared<UsersProvider>())) };
    auto core = std::make_shared<ProfileCore>(input.transitionHandler, std::move(collaborators),
                                              std::move(coreEnvironment));
    // This must follow `make_shared`: the handlers lock a weak pointer to this core.
    photos.deliverTo(core);
    return core;
}

} // namespace vimble
