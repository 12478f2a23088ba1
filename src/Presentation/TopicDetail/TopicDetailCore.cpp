#include "Presentation/TopicDetail/TopicDetailCore.h"

#include "Common/FoundationExtensions.h"
#include "Common/NetworkError.h"
#include "Network/AccountUid.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "Presentation/Messages/MessagesDataComposable.h"
#include "Presentation/Navigation/BarButtonItem.h"
#include "Presentation/Navigation/BarButtonSide.h"
#include "Presentation/TopicDetail/TopicDetailViewInput.h"
#include "Presentation/TopicRecords/TopicsDataComposable.h"

#include <algorithm>
#include <utility>

namespace vimble {

namespace {

FetchRequest<Message> threadRequest(qint64 topicId)
{
    FetchRequest<Message> request = Message::fetchRequest();
    request.predicate = Message::Predicate::topicId(topicId);
    request.sortDescriptors = { { Message::SortKey::createdAt, true } };
    return request;
}

TopicDetailCore::Environment withDefaults(TopicDetailCore::Environment environment)
{
    environment.fillDefaults();
    if (!environment.serialQueue)
        environment.serialQueue = std::make_shared<SerialQueue>("topicDetail.queue");
    if (!environment.notificationCenter)
        environment.notificationCenter = &NotificationCenter::defaultCenter();
    return environment;
}

// A list shows something only while one of its messages is not deleted.
bool hasVisibleMessages(const QList<APIMessage>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const APIMessage& message) { return !message.deleted; });
}

} // namespace

std::shared_ptr<TopicDetailCore> TopicDetailCore::make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                                       APITopic topic, Dependencies dependencies,
                                                       Environment environment)
{
    std::shared_ptr<TopicDetailCore> core(new TopicDetailCore(std::move(transitionHandler), std::move(topic),
                                                              std::move(dependencies), std::move(environment)));
    core->gate_.setOnReopen([weak = std::weak_ptr<TopicDetailCore>(core)] {
        if (auto strong = weak.lock())
            strong->pagingReopened();
    });
    return core;
}

std::shared_ptr<TopicDetailCore> TopicDetailCore::make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                                       APITopic topic, Dependencies dependencies)
{
    return make(std::move(transitionHandler), std::move(topic), std::move(dependencies), Environment {});
}

TopicDetailCore::TopicDetailCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, APITopic topic,
                                 Dependencies dependencies, Environment environment)
    : BaseTransitionPresenter(std::move(transitionHandler))
    , dependencies_(std::move(dependencies))
    , environment_(withDefaults(std::move(environment)))
    , scheduler_(*environment_.scheduler)
    , viewModel_(topic)
    , messagesRequest_(threadRequest(topic.id))
    , messagePublisher_(messagesRequest_, dependencies_.storage->moc())
    , topic_(std::move(topic))
    , messagesIds_(environment_.serialQueue)
    , gate_(scheduler_, limitMessages_)
    , editSession_(viewModel_.inputText, viewModel_.messageInputViewMode)
    , sessionUnlock_(*environment_.tokens, *environment_.identity, *environment_.keychain)
{
}

TopicDetailCore::~TopicDetailCore()
{
    // The subscriptions end first, so nothing reaches a half-destroyed core.
    cancellables_.clear();
    environment_.notificationCenter->post(NotificationNames::needUpdateTopics());
}

bool TopicDetailCore::isLocalFiltered() const
{
    return vimble::isLocalFiltered(*viewModel_.currentFilter);
}

void TopicDetailCore::viewDidLoad()
{
    setupNavigationItem(BarButtonItem::back(), BarButtonSide::back());
    setupNavigationItem(BarButtonItem::settings([weak = weak_from_this()] {
                            if (auto core = weak.lock())
                                core->settingsButtonTapped();
                        }),
                        BarButtonSide::right());
    bind();
}

void TopicDetailCore::bind()
{
    const std::weak_ptr<TopicDetailCore> weak = weak_from_this();

    // Stored values become records on the store's queue; only records cross to this thread.
    auto topicsComposer = dependencies_.topicsDataComposable;
    dependencies_.topicsPublisher
        .map([topicsComposer](const QList<Topic>& topics) { return topicsComposer->mapFromDatabase(topics); })
        .throttleLatest(scheduler_, storeThrottle)
        .receiveOn(scheduler_)
        .replaceError({})
        .compactMap([](const QList<APITopic>& topics) { return elementAt(topics, 0); })
        .sink([weak](const APITopic& topic) {
            if (auto core = weak.lock()) {
                core->topic_ = topic;
                core->viewModel_.topic = topic;
            }
        })
        .store(cancellables_);

    // The first filter arrives on a later turn, once the view has finished loading; later ones
    // arrive while the filter is being set.
    scheduler_.post([weak] {
        auto core = weak.lock();
        if (!core)
            return;
        core->viewModel_.currentFilter.publisher()
            .sink([weak](FilterMessagesType filter) {
                if (auto strong = weak.lock())
                    strong->filterStateChanged(filter);
            })
            .store(core->cancellables_);
    });

    auto messagesComposer = dependencies_.messagesDataComposable;
    messagePublisher_.publisher()
        .map([messagesComposer](const QList<Message>& messages) { return messagesComposer->mapFromDatabase(messages); })
        .throttleLatest(scheduler_, storeThrottle)
        .filter([weak](const QList<APIMessage>&) {
            auto core = weak.lock();
            return core && !core->isLocalFiltered();
        })
        .receiveOn(scheduler_)
        .replaceError({})
        .sink([weak](const QList<APIMessage>& messages) {
            // Asked again: a switch to a locally filtered list may have come between the two turns.
            if (auto core = weak.lock(); core && !core->isLocalFiltered())
                core->assignMessagesData(messages, *core->viewModel_.currentFilter);
        })
        .store(cancellables_);
}

void TopicDetailCore::filterStateChanged(FilterMessagesType filter)
{
    // Whatever the previous filter still has under way must not land in this one. A call sent
    // again after a renewed session has no handle here; its answer is dropped by the generation.
    ++loadGeneration_;
    for (const std::optional<AnyRequestCancellable>& request : std::exchange(fetchMessagesRequests_, {})) {
        if (request)
            request->cancel();
    }
    // The edited message may not be among the new filter's rows.
    editSession_.end();
    resetData();
    switch (filter) {
    case FilterMessagesType::newest:
        updateMessageRequestSortDescriptios(false);
        getLastMessages(filter, false);
        break;
    case FilterMessagesType::notSelected:
        updateMessageRequestSortDescriptios(true);
        if (messages_.isEmpty()) {
            if (auto view = view_.lock())
                view->startSpinner();
        }
        getFirstMessages(filter, false);
        break;
    case FilterMessagesType::my:
    case FilterMessagesType::top:
        assignMessagesData({}, filter, false, [weak = weak_from_this(), filter] {
            auto core = weak.lock();
            if (!core)
                return;
            if (auto view = core->view_.lock())
                view->startSpinner();
            core->getFilteredMessage(filter, 0, false, {});
        });
        break;
    }
}

void TopicDetailCore::resetData()
{
    gate_.reset();
    filteredMessagesFetchTime_.reset();
    if (auto view = view_.lock()) {
        view->stopRefreshing();
        view->stopSpinner();
    }
}

void TopicDetailCore::updateMessageRequestSortDescriptios(bool isAscending)
{
    messagesRequest_.sortDescriptors = { { Message::SortKey::createdAt, isAscending } };
    messagePublisher_.updateFetchRequest(messagesRequest_);
}

void TopicDetailCore::assignMessagesData(const QList<APIMessage>& messages, FilterMessagesType,
                                         bool isCheckPlaceholder, const std::function<void()>& completion)
{
    const auto view = view_.lock();
    if (isCheckPlaceholder)
        configureEmptyState(*viewModel_.currentFilter, messages);
    else if (view)
        view->hidePlaceholder();
    auto rows = dependencies_.messagesDataComposable->mapToTableCellModels(messages, topic_.authorId, false);
    messages_ = messages;
    QSet<qint64> ids;
    ids.reserve(messages.size());
    for (const APIMessage& message : messages)
        ids.insert(message.id);
    messagesIds_.replace(std::move(ids));
    viewModel_.messagesCellModels = std::move(rows);
    if (view) {
        if (*viewModel_.state != TopicDetailViewModel::ViewState::loading)
            view->stopSpinner();
        view->stopRefreshing();
    }
    if (completion)
        completion();
}

void TopicDetailCore::configureEmptyState(FilterMessagesType filter, const QList<APIMessage>& messages)
{
    const auto view = view_.lock();
    if (!view)
        return;
    // A stub, an error's too, shows only over an empty list: stored rows that arrive after a
    // failed load take its place.
    if (vimble::isLocalFiltered(filter) || hasVisibleMessages(messages))
        view->hidePlaceholder();
    if (*viewModel_.state != TopicDetailViewModel::ViewState::success || hasVisibleMessages(messages))
        return;
    view->updateView(stubType(filter));
    view->stopSpinner();
}

void TopicDetailCore::configureErrorState(const NetworkError& error)
{
    viewModel_.state = TopicDetailViewModel::ViewState::error;
    gate_.stopLoadingPagination(false);
    const auto view = view_.lock();
    if (!view)
        return;
    view->stopRefreshing();
    if (!hasVisibleMessages(messages_))
        view->updateView(failedLoadStubType(error));
    else
        view->showAlert(error);
}

void TopicDetailCore::writeMessages(const QList<APIMessage>& messages) const
{
    QList<MessageUpdate> updates;
    updates.reserve(messages.size());
    for (const APIMessage& message : messages)
        updates.append(MessageUpdate { message, topic_.id });
    dependencies_.messageDataProvider->updateAll(updates, *dependencies_.storage);
}

bool TopicDetailCore::updateStorageData(LocalChanges::Mark sent, std::optional<QDateTime> fetchTime,
                                        const QList<APIMessage>& messages,
                                        const std::optional<QList<APIUser>>& authors,
                                        const std::optional<QList<APIMessage>>& updatedMessages)
{
    // The page and the changes since the last fetch go in together; a change is written after
    // the page's copy of the same message.
    const QList<APIMessage> answered = updatedMessages ? messages + *updatedMessages : messages;
    const QList<APIMessage> kept = localChanges_.unchangedSince(sent, answered);
    const bool whole = kept.size() == answered.size();
    // A message held back may have changed elsewhere too: the list's fetch time stays where it
    // was, so the next refresh asks for it again.
    if (whole || !fetchTime)
        filteredMessagesFetchTime_ = std::move(fetchTime);
    // Authors first: a message links its author only when the author is stored.
    if (authors) {
        dependencies_.usersDataProvider->updateAll(*authors, *dependencies_.storage);
        keepAccountUid(*authors, *environment_.identity, *dependencies_.appCache);
    }
    writeMessages(kept);
    messagePublisher_.triggerFetch();
    return whole;
}

void TopicDetailCore::fetchTopMessagesFromDatabase(qint64 limit)
{
    // The whole top list up to `limit`, always from its start: likes move messages between pages,
    // so slices taken one after another would skip and repeat ranks.
    QList<APIMessage> records;
    if (limit > 0) {
        const auto stored = dependencies_.messageDataProvider->allObjects(
            *dependencies_.storage, Message::Predicate::topicId(topic_.id),
            { { Message::SortKey::likesCount, false }, { Message::SortKey::createdAt, true } }, limit, 0);
        records = dependencies_.messagesDataComposable->mapFromDatabase(stored);
    }
    assignMessagesData(records, FilterMessagesType::top);
}

void TopicDetailCore::fetchMyMessagesFromDatabase(qint64 limit)
{
    QList<APIMessage> records;
    // Without an account holder nothing is the user's own: the list shows its empty stub.
    const std::optional<qint64> holder = dependencies_.appCache->accountHolderId();
    if (limit > 0 && holder) {
        const auto stored = dependencies_.messageDataProvider->allObjects(
            *dependencies_.storage, Message::Predicate::topicIdAndAuthorId(topic_.id, *holder),
            { { Message::SortKey::createdAt, true } }, limit, 0);
        records = dependencies_.messagesDataComposable->mapFromDatabase(stored);
    }
    assignMessagesData(records, FilterMessagesType::my);
}

std::shared_ptr<APIFailureHandable> TopicDetailCore::failureHandler(std::shared_ptr<CustomErrorViewAction> action) const
{
    return environment_.makeFailureHandler(view_, std::move(action));
}

} // namespace vimble
