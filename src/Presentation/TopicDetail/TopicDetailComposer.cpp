/*
 * Builds the thread of one topic. makeCore gathers the core's dependencies from the given
 * services. compose then creates the core, a context-menu service and the view controller, and
 * gives the controller back to the core as both its view and its screen. The one-argument compose
 * supplies the shared services and an environment whose factories open the replies and
 * topic-settings screens. Services are read only through the struct passed in, so a test can build
 * a thread over its own store, cache and network.
 */
#include "Presentation/TopicDetail/TopicDetailComposer.h"

#include "API/MessagesAPIService.h"
#include "API/ReportsAPIService.h"
#include "Common/Dates.h"
#include "Network/NetworkManager.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/Clock.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Messages/MessagesDataComposer.h"
#include "Presentation/Replies/RepliesComposer.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Presentation/TopicSettings/TopicSettingsComposer.h"
#include "Presentation/TopicSettings/TopicSettingsVC.h"
#include "Resources/R.h"

namespace vimble {

std::shared_ptr<TopicDetailCore> TopicDetailComposer::makeCore(const TopicDetailComposerInput& input,
                                                               const Services& services,
                                                               TopicDetailCore::Environment environment)
{
    // A query for the single stored topic with the input's id; its publisher becomes the core's
    // topic stream.
    FetchRequest<Topic> topicRequest = Topic::fetchRequest();
    topicRequest.predicate = Topic::Predicate::id(input.topic.id);

    TopicDetailCore::Dependencies dependencies;
    // Both API services are made over the same network manager.
    dependencies.messagesAPIProvider = std::make_shared<MessagesAPIService>(*services.networkManager);
    dependencies.reportsAPIProvider = std::make_shared<ReportsAPIService>(*services.networkManager);
    dependencies.appCache = services.appCache;
    // Publishes the matching topic from the store's moc().
    dependencies.topicsPublisher = CDPublisher<Topic>(topicRequest, services.storage->moc()).publisher();
    dependencies.messageDataProvider = std::make_shared<MessagesProvider>();
    dependencies.usersDataProvider = std::make_shared<UsersProvider>();
    dependencies.storage = services.storage;
    dependencies.topicsDataComposable = std::make_shared<TopicsDataComposer>();
    // The message composer is given the system clock, the shared date helper and the cache.
    dependencies.messagesDataComposable
        = std::make_shared<MessagesDataComposer>(Clock::system(), Dates::shared(), *services.appCache);
    return TopicDetailCore::make(input.transitionHandler, input.topic, std::move(dependencies), std::move(environment));
}

TopicDetailComposer::TopicDetailComposer(std::shared_ptr<TopicDetailVC> viewController)
    : viewController_(std::move(viewController))
{
}

TopicDetailComposer TopicDetailComposer::compose(const TopicDetailComposerInput& input)
{
    TopicDetailCore::Environment environment;
    environment.makeRepliesScreen = &RepliesComposer::makeScreen;
    // Returns the settings controller as a plain ViewController shared pointer, the type the
    // environment's factory returns.
    environment.makeTopicSettingsScreen = [](auto container, qint64 topicId) {
        return std::shared_ptr<ViewController>(TopicSettingsComposer::compose({ container, topicId }).viewController());
    };
    return compose(input, Services::shared(), std::move(environment));
}

TopicDetailComposer TopicDetailComposer::compose(const TopicDetailComposerInput& input, const Services& services,
                                                 TopicDetailCore::Environment environment)
{
    std::shared_ptr<TopicDetailCore> core = makeCore(input, services, std::move(environment));
    auto menuService = std::make_shared<MessageContextMenuService>();
    auto viewController = std::make_shared<TopicDetailVC>(core, R::nib::topicDetailView->name(), std::move(menuService));
    // Set after construction because the controller is built from the core; one object serves as
    // both the view and the screen.
    core->setView(viewController);
    core->setScreen(viewController);
    return TopicDetailComposer(std::move(viewController));
}

} // namespace vimble
