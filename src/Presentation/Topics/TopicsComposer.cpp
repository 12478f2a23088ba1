/*
 * Wires up the topics list screen. compose creates the core's API services, two store queries (one
 * for all topics, one for joined topics) and the routes to a thread, a profile and topic creation.
 * It then makes the view, hands it to the core as both view and screen, and returns it wrapped.
 * The thread route builds its screen from helpers that pass on the same store, cache and network,
 * and extend the message environment with factories for the replies and topic settings screens.
 */
#include "Presentation/Topics/TopicsComposer.h"

#include "API/ReportsAPIService.h"
#include "API/TopicsAPIService.h"
#include "Network/AuthAPIService.h"
#include "Network/NetworkManager.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/CreateTopic/CreateTopicComposer.h"
#include "Presentation/CreateTopic/CreateTopicVC.h"
#include "Presentation/Messages/MessageScreenEnvironment.h"
#include "Presentation/Profile/ProfileComposer.h"
#include "Presentation/Profile/ProfileVC.h"
#include "Presentation/Replies/RepliesComposer.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"
#include "Presentation/TopicDetail/TopicDetailComposer.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Presentation/Topics/TopicActionsAlertControllerService.h"
#include "Presentation/Topics/TopicsCore.h"
#include "Presentation/Topics/TopicsVC.h"
#include "Presentation/TopicSettings/TopicSettingsComposer.h"
#include "Presentation/TopicSettings/TopicSettingsVC.h"
#include "Resources/R.h"

namespace vimble {

namespace {

// The thread and the screens it opens run on the same services as the list.
TopicDetailComposer::Services threadServices(const ComposerEnvironment& environment)
{
    return TopicDetailComposer::Services { &environment.store(), &environment.cache(), &environment.network() };
}

TopicDetailCore::Environment threadEnvironment(const ComposerEnvironment& environment)
{
    MessageScreenEnvironment messages;
    messages.scheduler = environment.scheduler;
    messages.tokens = environment.tokens;
    messages.keychain = environment.keychain;
    messages.identity = environment.identity;
    // Builds one failure-handler set, with its own auth service and users provider, for every
    // screen made from this environment; each call makes a handler for the given view and error
    // action.
    messages.makeFailureHandler = [handlers = environment.failureHandlers(environment.makeAuthAPIService(
                                       std::make_shared<UsersProvider>()))](std::weak_ptr<FailureHandlerViewInput> view,
                                                                            std::shared_ptr<CustomErrorViewAction> action) {
        return handlers.make(std::move(view), std::move(action));
    };
    TopicDetailCore::Environment thread;
    // Copies the shared message fields into the thread environment's base part, then the
    // thread-only fields are added.
    static_cast<MessageScreenEnvironment&>(thread) = messages;
    thread.notificationCenter = environment.notificationCenter;
    // Captures the environment and the messages by value, so replies opened later get the same
    // scheduler, tokens and failure handlers as the thread.
    thread.makeRepliesScreen = [environment, messages](std::weak_ptr<TransitionHandlerProtocol> container,
                                                       const APITopic& topic, const APIMessage& message,
                                                       std::weak_ptr<RepliesComposerOutput> output) {
        return std::shared_ptr<ViewController>(
            RepliesComposer::compose({ std::move(container), topic, message, std::move(output) },
                                     threadServices(environment), messages)
                .viewController());
    };
    thread.makeTopicSettingsScreen = [environment](std::weak_ptr<TransitionHandlerProtocol> container, qint64 topicId) {
        return std::shared_ptr<ViewController>(
            TopicSettingsComposer::compose({ std::move(container), topicId }, environment).viewController());
    };
    return thread;
}

} // namespace

TopicsComposer::TopicsComposer(std::shared_ptr<TopicsVC> viewController)
    : viewController_(std::move(viewController))
{
}

FetchRequest<Topic> TopicsComposer::fetchRequest(TopicType type)
{
    FetchRequest<Topic> request;
    // The all list takes every topic not deleted, the subscribed list only joined ones; both lists
    // share the same sort on content update time.
    request.predicate = type == TopicType::all ? Topic::Predicate::notDeleted() : Topic::Predicate::joinedNotDeleted();
    request.sortDescriptors = { { Topic::SortKey::contentUpdatedAt, false } };
    return request;
}

TopicsComposer TopicsComposer::compose(const TopicsContainerInput& input, const ComposerEnvironment& environment)
{
    AppCache& appCache = environment.cache();
    CoreDataService& storage = environment.store();
    NetworkManager& network = environment.network();
    // A single users provider serves both the auth service and the core's user data.
    auto users = std::make_shared<UsersProvider>();

    TopicsCore::Collaborators collaborators;
    collaborators.authAPIProvider = environment.makeAuthAPIService(users);
    collaborators.topicsAPIProvider = std::make_shared<TopicsAPIService>(network);
    collaborators.reportsAPIProvider = std::make_shared<ReportsAPIService>(network);
    collaborators.appCache = &appCache;
    collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
    // Each list gets its own query on the store's context, built from fetchRequest for its type.
    collaborators.allTopicsPublisher
        = TopicsListStream::of(CDPublisher<Topic>(fetchRequest(TopicType::all), storage.moc()));
    collaborators.subTopicsPublisher
        = TopicsListStream::of(CDPublisher<Topic>(fetchRequest(TopicType::subscribed), storage.moc()));
    collaborators.usersDataProvider = users;
    collaborators.usersPublisher = CDPublisher<User>(User::fetchRequest(), storage.moc());
    collaborators.storage = &storage;
    collaborators.topicsDataComposable = std::make_shared<TopicsDataComposer>();
    // One sheet service serves the whole list; it rebuilds its entries whenever the flags of a
    // different topic are shown.
    collaborators.topicActionsACService = std::make_shared<TopicActionsAlertControllerService>();
    collaborators.shareActivityService = std::make_shared<ShareActivityViewControllerService>();

    TopicsCore::Routes routes;
    // The routes capture the environment by value and build their screens only when called.
    routes.topicDetail = [environment](const TopicDetailComposerInput& screen) {
        return TopicDetailComposer::compose(screen, threadServices(environment), threadEnvironment(environment))
            .viewController();
    };
    routes.profile = [environment](const ProfileComposerInput& screen) {
        return ProfileComposer::compose(screen, environment).viewController();
    };
    routes.createTopic = [environment](const CreateTopicComposerInput& screen) {
        return CreateTopicComposer::compose(screen, environment).viewController();
    };
    // The close-library route is passed on unchanged from the container's input.
    routes.closeLibrary = input.closeLibrary;

    auto core = std::make_shared<TopicsCore>(input.transitionHandler, std::move(collaborators), std::move(routes),
                                             environment);
    // The view is made after the core because it takes the core; the core is told about the view
    // afterwards.
    auto viewController = std::make_shared<TopicsVC>(core, R::nib::topicsView->name());
    // The same view controller becomes both the core's view and the screen it works with.
    core->setView(viewController);
    core->setScreen(viewController);
    return TopicsComposer(std::move(viewController));
}

} // namespace vimble
