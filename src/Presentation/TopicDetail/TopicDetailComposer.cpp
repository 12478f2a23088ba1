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
#include "Presentation/Topics/TopicsDataComposer.h"
#include "Presentation/TopicDetail/MessagesDataComposer.h"

namespace vimble {

TopicDetailComposer::Services TopicDetailComposer::Services::shared()
{
    return Services { &CoreDataService::background(), &AppCache::shared(), &NetworkManager::shared() };
}

std::shared_ptr<TopicDetailCore> TopicDetailComposer::makeCore(const TopicDetailComposerInput& input,
                                                               const Services& services,
                                                               TopicDetailCore::Environment environment)
{
    FetchRequest<Topic> topicRequest = Topic::fetchRequest();
    topicRequest.predicate = Topic::Predicate::id(input.topic.id);

    TopicDetailCore::Dependencies dependencies;
    dependencies.messagesAPIProvider = std::make_shared<MessagesAPIService>(*services.networkManager);
    dependencies.reportsAPIProvider = std::make_shared<ReportsAPIService>(*services.networkManager);
    dependencies.appCache = services.appCache;
    dependencies.topicsPublisher = CDPublisher<Topic>(topicRequest, services.storage->moc()).publisher();
    dependencies.messageDataProvider = std::make_shared<MessagesProvider>();
    dependencies.usersDataProvider = std::make_shared<UsersProvider>();
    dependencies.storage = services.storage;
    dependencies.topicsDataComposable = std::make_shared<TopicsDataComposer>();
    dependencies.messagesDataComposable
        = std::make_shared<MessagesDataComposer>(Clock::system(), Dates::shared(), *services.appCache);
    return TopicDetailCore::make(input.transitionHandler, input.topic, std::move(dependencies), std::move(environment));
}

} // namespace vimble
