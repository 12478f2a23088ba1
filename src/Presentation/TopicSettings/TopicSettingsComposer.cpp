/*
 * Builds a topic's settings screen for one topic id. composeCore makes services over the
 * environment's network, a store query for that topic, the providers and composers, and the photo
 * sources, and puts them into the core's collaborators. compose then creates the view controller
 * over that core and hands the controller back to the core as its view and screen. The core must
 * exist before the controller, whose constructor takes it, and it learns its view only afterwards.
 */
#include "Presentation/TopicSettings/TopicSettingsComposer.h"

#include "API/FilesAPIService.h"
#include "API/ReportsAPIService.h"
#include "API/TopicsAPIService.h"
#include "Network/AuthAPIService.h"
#include "Network/NetworkManager.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Presentation/Photos/PhotoSourceWiring.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"
#include "Presentation/TopicSettings/TopicSettingsDataComposer.h"
#include "Presentation/TopicSettings/TopicSettingsVC.h"
#include "Resources/R.h"

namespace vimble {

TopicSettingsComposer::TopicSettingsComposer(std::shared_ptr<TopicSettingsVC> viewController)
    : viewController_(std::move(viewController))
{
}

TopicSettingsComposer TopicSettingsComposer::compose(const TopicSettingsComposerInput& input,
                                                     const ComposerEnvironment& environment)
{
    auto core = composeCore(input, environment);
    auto viewController = std::make_shared<TopicSettingsVC>(core, R::nib::topicSettingsView->name());
    // setView keeps the view weakly and also passes it to the photo upload, so upload progress and
    // errors reach the screen.
    core->setView(viewController);
    core->setScreen(viewController);
    return TopicSettingsComposer(std::move(viewController));
}

std::shared_ptr<TopicSettingsCore> TopicSettingsComposer::composeCore(const TopicSettingsComposerInput& input,
                                                                      const ComposerEnvironment& environment)
{
    CoreDataService& storage = environment.store();
    AppCache& appCache = environment.cache();
    NetworkManager& network = environment.network();
    // Its sheet and compressor go into the collaborators now, but deliverTo waits until the core
    // exists, because the core is where picked photos are delivered.
    PhotoSourceWiring photos;

    TopicSettingsCore::Collaborators collaborators;
    collaborators.topicsAPIProvider = std::make_shared<TopicsAPIService>(network);
    collaborators.filesAPIProvider = std::make_shared<FilesAPIService>(network);
    collaborators.photoActionSheet = photos.sheet();
    collaborators.photoResizer = photos.compress();
    collaborators.reportsAPIProvider = std::make_shared<ReportsAPIService>(network);
    // The predicate matches only the topic with the input's id, so each value the publisher sends
    // is a list of at most one topic, and bind uses its first element.
    FetchRequest<Topic> request { Topic::Predicate::id(input.topicId), {}, std::nullopt };
    collaborators.topicsPublisher = CDPublisher<Topic>(request, storage.moc()).publisher();
    collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
    // The core keeps plain pointers to the environment's store and cache, so both must outlive it.
    collaborators.storage = &storage;
    collaborators.topicsSettingsDataComposable = std::make_shared<TopicSettingsDataComposer>(appCache);
    collaborators.topicsDataComposable = std::make_shared<TopicsDataComposer>();
    collaborators.shareActivityService = std::make_shared<ShareActivityViewControllerService>();
    collaborators.appCache = &appCache;
    // If the environment has no scheduler, the core's constructor falls back to the main one.
    TopicSettingsCore::Environment coreEnvironment { environment.scheduler,
                                                     environment.failureHandlers(environment.makeAuthAPIService(
                                                         std::make_shared<UsersProvider>())) };
    auto core = std::make_shared<TopicSettingsCore>(input.transitionHandler, std::move(collaborators),
                                                    std::move(coreEnvironment));
    photos.deliverTo(core);
    return core;
}

} // namespace vimble
