/*
 * Builds the replies screen of one message. Two store queries, one for the message's replies and
 * one for the message itself, become publishers, and each network service, provider and data
 * composer is created fresh for this opening. The core receives them together with the transition
 * handler, topic, message and output. The view controller is then built around the core and handed
 * back to it as both view and screen. makeScreen wraps compose and keeps only the controller.
 */
#include "Presentation/Replies/RepliesComposer.h"

#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
#include "API/ReportsAPIService.h"
#include "Common/Dates.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/Clock.h"
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Messages/MessagesDataComposer.h"
#include "Presentation/Replies/RepliesDataComposer.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Resources/R.h"

namespace vimble {

RepliesComposer::RepliesComposer(std::shared_ptr<RepliesVC> viewController)
    : viewController_(std::move(viewController))
{
}

RepliesComposer RepliesComposer::compose(const RepliesComposerInput& input)
{
    // The default path uses the shared services and a default-constructed environment.
    return compose(input, Services::shared(), RepliesCore::Environment {});
}

RepliesComposer RepliesComposer::compose(const RepliesComposerInput& input, const Services& services,
                                         RepliesCore::Environment environment)
{
    FetchRequest<Reply> repliesRequest = Reply::fetchRequest();
    // Both queries key on the same message id: one selects its replies and the other selects the
    // message.
    repliesRequest.predicate = Reply::Predicate::messageId(input.message.id);
    repliesRequest.sortDescriptors = { { Reply::SortKey::createdAt, true } };
    FetchRequest<Message> messageRequest = Message::fetchRequest();
    messageRequest.predicate = Message::Predicate::id(input.message.id);

    RepliesCore::Dependencies dependencies;
    // Both publishers read through the storage's context, the same one the storage dependency
    // exposes.
    dependencies.messagePublisher = CDPublisher<Message>(messageRequest, services.storage->moc()).publisher();
    dependencies.messagesAPIProvider = std::make_shared<MessagesAPIService>(*services.networkManager);
    dependencies.repliesAPIProvider = std::make_shared<RepliesAPIService>(*services.networkManager);
    dependencies.reportsAPIProvider = std::make_shared<ReportsAPIService>(*services.networkManager);
    dependencies.appCache = services.appCache;
    dependencies.repliesPublisher = CDPublisher<Reply>(repliesRequest, services.storage->moc()).publisher();
    dependencies.messageDataProvider = std::make_shared<MessagesProvider>();
    dependencies.repliesDataProvider = std::make_shared<RepliesProvider>();
    dependencies.usersDataProvider = std::make_shared<UsersProvider>();
    dependencies.storage = services.storage;
    // Both composers get the system clock, the shared date helpers and the app cache.
    dependencies.messagesDataComposable
        = std::make_shared<MessagesDataComposer>(Clock::system(), Dates::shared(), *services.appCache);
    dependencies.repliesDataComposable
        = std::make_shared<RepliesDataComposer>(Clock::system(), Dates::shared(), *services.appCache);

    // dependencies and environment are moved in and must not be used after this call.
    auto core = RepliesCore::make(input.transitionHandler, input.topic, input.message, std::move(dependencies),
                                  input.output, std::move(environment));
    auto viewController
        = std::make_shared<RepliesVC>(core, R::nib::repliesView->name(), std::make_shared<MessageContextMenuService>());
    // The controller is built with the core, so the core can learn of the controller only now; it
    // is set both as view and as screen.
    core->setView(viewController);
    core->setScreen(viewController);
    return RepliesComposer(std::move(viewController));
}

std::shared_ptr<ViewController> RepliesComposer::makeScreen(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                                            const APITopic& topic, const APIMessage& message,
                                                            std::weak_ptr<RepliesComposerOutput> output)
{
    // The composer is a temporary; only the controller's shared pointer outlives this call.
    return compose(RepliesComposerInput { std::move(transitionHandler), topic, message, std::move(output) })
        .viewController();
}

} // namespace vimble
