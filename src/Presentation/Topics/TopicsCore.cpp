#include "Presentation/Topics/TopicsCore.h"

#include "Common/AppConstants.h"
#include "Common/FoundationExtensions.h"
#include "Network/AuthAPIProvider.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Network/ViewNoneAction.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SharedAs.h"
#include "Platform/Store/SqlStore.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/TopicRecords/TopicsDataComposable.h"
#include "Presentation/Topics/TopicActionsAlertControllerService.h"
#include "Presentation/Topics/TopicsStoreWriter.h"
#include "Presentation/Topics/TopicsViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

namespace {

constexpr Scheduler::Duration kListThrottle { 500 };
constexpr Scheduler::Duration kSubscribedFirstPageDelay { 1500 };

} // namespace

TopicsCore::TopicsCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, Collaborators collaborators,
                       Routes routes, Environment environment)
    : BaseTransitionPresenter(std::move(transitionHandler))
    , collaborators_(std::move(collaborators))
    , routes_(std::move(routes))
    , scheduler_(environment.scheduler ? *environment.scheduler : Scheduler::main())
    , notificationCenter_(environment.notificationCenter ? *environment.notificationCenter
                                                         : NotificationCenter::defaultCenter())
    , tokens_(environment.tokens ? *environment.tokens : TokenStorage::shared())
    , identity_(environment.identity ? *environment.identity : UserDeviceStorage::shared())
    , renewal_(environment.renewal ? *environment.renewal : SessionRenewal::shared())
    , sessionUnlock_(tokens_, identity_, environment.unlocking())
    , deviceId_(environment.deviceId ? std::move(environment.deviceId) : [] { return AppConstants::deviceId(); })
    , failureHandlers_ { collaborators_.authAPIProvider, &tokens_, &identity_, &renewal_ }
    , writer_(std::make_shared<TopicsStoreWriter>(collaborators_.topicsDataProvider, collaborators_.usersDataProvider,
                                                  *collaborators_.storage, *collaborators_.appCache, identity_))
{
}

TopicsCore::~TopicsCore() = default;

void TopicsCore::setView(const std::shared_ptr<TopicsViewInput>& view)
{
    view_ = view;
    // The sheet reports back to the core that owns it, weakly.
    if (collaborators_.topicActionsACService)
        collaborators_.topicActionsACService->setDelegate(
            sharedAs<TopicActionsAlertControllerDelegate>(*this));
}

void TopicsCore::viewDidLoad()
{
    setupTransitionHandler();
    // The session is settled before the lists are first read: a device that registers anew
    // must not show, even for a moment, the rows of the member it was.
    setupData(true);
    bind();
}

void TopicsCore::setupTransitionHandler()
{
    auto handler = transitionHandler();
    if (!handler)
        return;
    handler->configureNavigationBar(true, true);
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    setupNavigationItem(BarButtonItem::logo(), BarButtonSide::center(NavigationItemTitleType::text(
                                                   localizedString(Localizations::Topics::vimbleMainTitle))));
    setupNavigationItem(BarButtonItem::close([weak] {
                            if (auto self = weak.lock())
                                self->closeButtonTapped();
                        }),
                        BarButtonSide::left());
    setupNavigationItem(BarButtonItem::profile([weak] {
                            if (auto self = weak.lock())
                                self->profileButtonTapped();
                        }),
                        BarButtonSide::right());
}

void TopicsCore::bind()
{
    bindList(TopicType::all);
    bindList(TopicType::subscribed);

    std::weak_ptr<TopicsCore> weak = weak_from_this();
    Scheduler* scheduler = &scheduler_;
    notificationCenter_
        .observe(NotificationNames::needUpdateTopics(),
                 [weak, scheduler](const Notification&) {
                     scheduler->post([weak] {
                         auto self = weak.lock();
                         // Without the session the updates could not go; the keyring is asked at
                         // a pull, F5 or the next opening, not on the way back.
                         if (!self || self->sessionUnlock_.isLocked())
                             return;
                         self->updateTopics(TopicType::all);
                         self->updateTopics(TopicType::subscribed);
                         if (auto view = self->view())
                             view->updateTableViewsLayout();
                     });
                 })
        .store(cancellables_);

    viewModel_.userState.publisher()
        .sink([weak](const UserState& state) {
            if (auto self = weak.lock())
                self->configureProfileButton(state);
        })
        .store(cancellables_);
}

void TopicsCore::bindList(TopicType type)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    Scheduler* scheduler = &scheduler_;
    auto composer = collaborators_.topicsDataComposable;
    // Stored topics become records on the store's queue; only records reach the main thread.
    publisherOf(type)
        .values.map([composer](const QList<Topic>& topics) { return composer->mapFromDatabase(topics); })
        .throttleLatest(scheduler_, kListThrottle)
        .sink(
            [weak, type](const QList<APITopic>& topics) {
                if (auto self = weak.lock())
                    self->assignTopicsData(topics, type);
            },
            [weak, type, scheduler](const Completion& completion) {
                if (!completion)
                    return;
                scheduler->post([weak, type] {
                    if (auto self = weak.lock())
                        self->listStreamFailed(type);
                });
            })
        .store(cancellables_);
}

void TopicsCore::countStoredTopics(std::function<void(qint64)> answer) const
{
    // The count waits on the store's queue behind the lists being read; the screen goes on
    // showing meanwhile and hears the number on a later turn.
    Scheduler* scheduler = &scheduler_;
    auto provider = collaborators_.topicsDataProvider;
    CoreDataService* storage = collaborators_.storage;
    storage->moc()->perform(
        [scheduler, provider, storage, answer = std::move(answer)](StoreContext&) {
            scheduler->post([answer, count = provider->count(*storage)] { answer(count); });
        },
        SqlStore::ignoreFailure);
}

void TopicsCore::setupData(bool askToUnlock)
{
    const KeychainRead<UserDeviceModel> uid = identity_.load(UserDeviceData::uid);
    if (uid.isUnreadable()) {
        identityUnreadable(askToUnlock);
        return;
    }
    // A member whose session the keyring has locked away in part since it was read, or has yet
    // to take renewed parts of: asked once for this opening; the screen goes on with the answer,
    // as far as the session in memory lets it.
    if (uid && askToUnlock && sessionUnlock_.needsUnlock()) {
        std::weak_ptr<TopicsCore> weak = weak_from_this();
        const auto goOn = [weak] {
            if (auto self = weak.lock())
                self->setupData(false);
        };
        sessionUnlock_.ask(goOn, goOn);
        return;
    }
    // Without a user id the device registers, and so becomes a member the service has never
    // seen.
    if (!uid) {
        register_();
        return;
    }
    if (!collaborators_.appCache->accountHolderId()) {
        forgetTokens();
        viewModel_.userState = UserState::notReceived;
    }
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    countStoredTopics([weak](qint64 count) {
        if (auto self = weak.lock())
            self->loadFirstData(count == 0);
    });
}

void TopicsCore::identityUnreadable(bool askToUnlock)
{
    // The keychain holds who this device is but cannot tell it now (a locked keyring): nothing is
    // forgotten, registered or sent. The stored rows show and an empty list says the keyring is
    // locked. The keyring is asked to unlock once for this opening, pull or F5; once it opens, the
    // screen carries on as the same member, and a prompt dismissed leaves everything as it is.
    viewModel_.userState = UserState::notReceived;
    // An unlock answered meanwhile has the screen loading again by then.
    for (TopicType type : TopicTypeCases::allCases)
        configureErrorStateSoon(type, NetworkError::keychainLocked(), [](TopicsCore& self) {
            return self.identity_.load(UserDeviceData::uid).isUnreadable();
        });
    if (!askToUnlock)
        return;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    sessionUnlock_.ask([weak] {
        if (auto self = weak.lock())
            self->setupData(false);
    });
}

void TopicsCore::forgetTokens()
{
    for (Token token : TokenCases::allCases) {
        if (auto stored = tokens_.load(token))
            tokens_.remove(*stored, token);
    }
}

void TopicsCore::loadFirstData(bool emptyStore)
{
    if (emptyStore) {
        // Offsets left from an earlier store would make the first pages skip topics.
        collaborators_.appCache->setAllTopicsOffset(std::nullopt);
        collaborators_.appCache->setSubscribedTopicsOffset(std::nullopt);
        viewModel_.state = TopicsViewModel::ViewState::loading;
        getTopics(TopicType::all);
        std::weak_ptr<TopicsCore> weak = weak_from_this();
        scheduler_.postAfter(kSubscribedFirstPageDelay, [weak] {
            if (auto self = weak.lock())
                self->getTopics(TopicType::subscribed);
        });
        return;
    }
    updateTopics(TopicType::all);
    updateTopics(TopicType::subscribed);
}

void TopicsCore::register_()
{
    if (registering_)
        return;
    viewModel_.state = TopicsViewModel::ViewState::loading;
    viewModel_.userState = UserState::notReceived;
    // What this screen read belongs to the member the device was.
    sheetTopic_.reset();
    paginationAllTopics_ = PaginationModel {};
    paginationSubTopics_ = PaginationModel {};
    for (TopicType type : TopicTypeCases::allCases)
        clearList(type);

    // One registration per device at a time: a screen that starts while one runs waits for it
    // and lists the same member.
    registering_ = true;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    renewal_.register_(
        [weak](const SessionRenewal::Outcome& outcome) {
            auto self = weak.lock();
            if (!self)
                return;
            self->registering_ = false;
            self->registrationEnded(outcome);
        },
        [weak](std::shared_ptr<APIFailureHandable> sink, std::function<void()> registered) {
            if (auto self = weak.lock())
                self->beginRegistration(std::move(sink), std::move(registered));
        });
}

void TopicsCore::beginRegistration(std::shared_ptr<APIFailureHandable> sink, std::function<void()> registered)
{
    // The account is restored later with this identifier: a keychain that does not take it would
    // leave an account no later start could reach.
    const QString deviceId = deviceId_();
    if (!identity_.save(UserDeviceModel { deviceId }, UserDeviceData::deviceId)) {
        sink->handleError(NetworkError::somethingWasWrong(), {}, [] { });
        return;
    }
    // Whatever the store, the cache and the tokens hold is the earlier member's. Answers still on
    // their way for that member are written nowhere (see `TopicsStoreWriter`).
    collaborators_.storage->forgetMember(*collaborators_.appCache);
    forgetTokens();
    // The call outlives this screen, which the person may close meanwhile: a screen shown next
    // waits for the same answer.
    auto service = collaborators_.authAPIProvider;
    service->register_(RegisterRequest { deviceId, AppConstants::operationSystem() }, std::move(sink),
                       [service, registered](const APIAccountHolder&) { registered(); }, {});
}

void TopicsCore::registrationEnded(const SessionRenewal::Outcome& outcome)
{
    if (outcome.status == SessionRenewal::Outcome::Status::renewed) {
        viewModel_.userState = UserState::received;
        getTopics(TopicType::all);
        getTopics(TopicType::subscribed);
        return;
    }
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    auto action = std::make_shared<ViewNoneAction>([weak](const NetworkError& error) {
        if (auto self = weak.lock())
            self->registrationFailed(error);
    });
    failureHandlers_.make(view_, action)
        ->handleError(outcome.error.value_or(NetworkError::somethingWasWrong()), {}, [] { });
}

void TopicsCore::registrationFailed(const NetworkError& error)
{
    // A failed registration ends loading; each empty list says why it stays empty.
    if (viewModel_.state.value() == TopicsViewModel::ViewState::loading)
        viewModel_.state = TopicsViewModel::ViewState::error;
    const StubType stub = failedLoadStubType(error);
    for (TopicType type : TopicTypeCases::allCases) {
        if (!records(type).isEmpty())
            continue;
        viewModel_.state = TopicsViewModel::ViewState::error;
        if (auto view = this->view())
            view->updateView(stub, type);
    }
}

void TopicsCore::configureProfileButton(UserState state)
{
    setNavigationItem(state == UserState::received, false, BarButtonSide::right());
}

void TopicsCore::closeButtonTapped()
{
    if (routes_.closeLibrary)
        routes_.closeLibrary();
}

void TopicsCore::profileButtonTapped()
{
    pushToProfile();
}

void TopicsCore::pushToProfile()
{
    auto handler = transitionHandler();
    const auto holder = collaborators_.appCache->accountHolderId();
    if (!handler || !holder || !routes_.profile)
        return;
    if (auto screen = routes_.profile(ProfileComposerInput { handler, *holder }))
        handler->pushViewController(std::move(screen), true);
}

void TopicsCore::topicDetailDidTapped(qsizetype row)
{
    const QList<APITopic>& list = records(viewModel_.currentSegmentType.value());
    if (row >= 0 && row < list.size())
        pushToTopicDetail(list.at(row));
}

void TopicsCore::pushToTopicDetail(const APITopic& topic)
{
    auto handler = transitionHandler();
    if (!handler || !routes_.topicDetail)
        return;
    if (auto screen = routes_.topicDetail(TopicDetailComposerInput { handler, topic }))
        handler->pushViewController(std::move(screen), true);
}

void TopicsCore::createNewTopicDidTapped()
{
    presentCreateTopic();
}

void TopicsCore::presentCreateTopic()
{
    auto handler = transitionHandler();
    if (!handler || !routes_.createTopic)
        return;
    auto container = std::make_shared<BaseNavigationController>();
    auto screen = routes_.createTopic(CreateTopicComposerInput {
        container, sharedAs<CreateTopicComposerOutput>(*this) });
    if (!screen)
        return;
    container->setViewControllers({ std::move(screen) }, true);
    handler->present(container, true);
}

void TopicsCore::topicCreated()
{
    if (auto view = this->view())
        view->scrollToTop();
}

} // namespace vimble
