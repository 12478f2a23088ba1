/*
 * Builds the replies core and ties it to the store. `make` wires the pagination gate's reopen
 * callback through a weak pointer. `bind` subscribes to the stored replies and the stored parent,
 * and each delivery is rebuilt into rows with the parent first. Stored parents are checked against
 * a shared counter of this core's own parent writes, so a list the store took before the latest
 * write cannot undo it. `updateStorageData` writes network answers back into the store but holds
 * back replies changed here; the store then publishes them back through `bind`.
 */
#include "Presentation/Replies/RepliesCore.h"

#include "Common/NetworkError.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Presentation/Messages/MessagesDataComposable.h"
#include "Presentation/Replies/RepliesDataComposable.h"
#include "Presentation/Replies/RepliesViewInput.h"

#include "Network/AccountUid.h"

namespace vimble {

namespace {

// Returns a copy with `fillDefaults` applied; the constructor dereferences the scheduler, tokens,
// identity and keychain right after, so this runs inside the member initializers, before any of
// them is used.
RepliesCore::Environment repliesEnvironment(RepliesCore::Environment environment)
{
    environment.fillDefaults();
    return environment;
}

} // namespace

std::shared_ptr<RepliesCore> RepliesCore::make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                               APITopic topic, APIMessage message, Dependencies dependencies,
                                               std::weak_ptr<RepliesComposerOutput> output, Environment environment)
{
    // The constructor is private, so `std::make_shared` cannot reach it and the core is built with
    // `new`.
    std::shared_ptr<RepliesCore> core(new RepliesCore(std::move(transitionHandler), std::move(topic), std::move(message),
                                                      std::move(dependencies), std::move(output),
                                                      std::move(environment)));
    // Set only once a `shared_ptr` owns the core, since `weak_ptr` needs one; the gate is a
    // member, so a strong capture would keep the core alive forever.
    core->gate_.setOnReopen([weak = std::weak_ptr<RepliesCore>(core)] {
        if (auto strong = weak.lock())
            strong->pagingReopened();
    });
    return core;
}

// An empty `Environment`; the constructor fills its unset services.
std::shared_ptr<RepliesCore> RepliesCore::make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                               APITopic topic, APIMessage message, Dependencies dependencies,
                                               std::weak_ptr<RepliesComposerOutput> output)
{
    return make(std::move(transitionHandler), std::move(topic), std::move(message), std::move(dependencies),
                std::move(output), Environment {});
}

// Members initialize in declaration order: `environment_` before `scheduler_`, which takes a
// reference into it. `viewModel_` copies topic and message before they are moved into `message_`
// and `topic_`. `gate_` receives `limitReplies_` (30 by default).
RepliesCore::RepliesCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, APITopic topic,
                         APIMessage message, Dependencies dependencies, std::weak_ptr<RepliesComposerOutput> output,
                         Environment environment)
    : BaseTransitionPresenter(std::move(transitionHandler))
    , dependencies_(std::move(dependencies))
    , environment_(repliesEnvironment(std::move(environment)))
    , scheduler_(*environment_.scheduler)
    , output_(std::move(output))
    , viewModel_(topic, message)
    , message_(std::move(message))
    , topic_(std::move(topic))
    , gate_(scheduler_, limitReplies_)
    , sessionUnlock_(*environment_.tokens, *environment_.identity, *environment_.keychain)
    , editSession_(viewModel_.inputText, viewModel_.messageInputViewMode)
{
}

RepliesCore::~RepliesCore()
{
    // The subscriptions end first, so nothing reaches a half-destroyed core.
    cancellables_.clear();
}

// Keeps the gate's page size equal to the limit every page request asks for.
void RepliesCore::setLimitReplies(int limit)
{
    limitReplies_ = limit;
    gate_.setPageSize(limit);
}

// `bind` comes before `setupData`, so the store's copy of the first page already finds a sink.
void RepliesCore::viewDidLoad()
{
    bind();
    setupBackButton();
    setupData();
}

void RepliesCore::bind()
{
    const std::weak_ptr<RepliesCore> weak = weak_from_this();

    // Stored values become records on the store's queue; only records cross to this thread.
    auto repliesComposer = dependencies_.repliesDataComposable;
    // Mapping runs on the store's queue. Deliveries are thinned to the latest one per 500 ms and
    // moved to the core's scheduler. An error becomes an empty list, which clears the reply rows.
    dependencies_.repliesPublisher
        .map([repliesComposer](const QList<Reply>& replies) { return repliesComposer->mapFromDatabase(replies); })
        .throttleLatest(scheduler_, storeThrottle)
        .receiveOn(scheduler_)
        .replaceError({})
        .sink([weak](const QList<APIReply>& replies) {
            if (auto core = weak.lock())
                core->assignRepliesData(replies);
        })
        .store(cancellables_);

    auto messagesComposer = dependencies_.messagesDataComposable;
    // The counter is captured as its own `shared_ptr`, so the store's queue reads it without
    // touching the core.
    dependencies_.messagePublisher
        .map([messagesComposer, writes = parentWrites_](const QList<Message>& messages) {
            // Read on the store's queue: a write of this core that is done is in this list.
            return StoredParent { messagesComposer->mapFromDatabase(messages), writes->load() };
        })
        .throttleLatest(scheduler_, storeThrottle)
        .receiveOn(scheduler_)
        .replaceError({})
        .sink([weak](const StoredParent& stored) {
            if (auto core = weak.lock())
                core->parentDelivered(stored);
        })
        .store(cancellables_);
}

void RepliesCore::parentDelivered(const StoredParent& stored)
{
    // Nothing stored, or an error turned into an empty value: the core keeps its own parent.
    if (stored.messages.isEmpty())
        return;
    // Taken before this core's latest write of the parent: that write is newer, and its count is
    // what the next send or delete counts on.
    if (stored.writesSeen != parentWrites_->load())
        return;
    // Example: after two writes here the counter is 2. A list taken at 1 arrives and is dropped;
    // the next list, taken after the second write, carries 2 and is accepted.
    message_ = stored.messages.first();
}

void RepliesCore::assignRepliesData(const QList<APIReply>& replies, const std::function<void()>& completion)
{
    const auto view = view_.lock();
    if (view)
        view->hidePlaceholder();
    // Row 0 is always `message_`, so a parent changed here shows on the next rebuild even before
    // the store delivers it; row r then shows reply r − 1.
    QList<MessageTableCellModel> rows
        = dependencies_.messagesDataComposable->mapToTableCellModels({ message_ }, topic_.authorId, true);
    rows += dependencies_.repliesDataComposable->mapToTableCellModels(replies, topic_.authorId);
    replies_ = replies;
    // The set is replaced whole on each delivery; the gap checks read it.
    QSet<qint64> ids;
    ids.reserve(replies.size());
    for (const APIReply& reply : replies)
        ids.insert(reply.id);
    repliesIds_.replace(std::move(ids));
    viewModel_.cellModels = std::move(rows);
    if (view) {
        // The store has none yet of the replies the parent counts: the first page is still on its way.
        const bool awaitingFirstReplies = replies.isEmpty()
            && *viewModel_.state == RepliesViewModel::ViewState::loading && message_.repliesCount != 0;
        if (!awaitingFirstReplies)
            view->stopSpinner();
        view->stopRefreshing();
    }
    if (completion)
        completion();
}

bool RepliesCore::updateStorageData(LocalChanges::Mark sent, const QList<APIReply>& replies,
                                    const std::optional<QList<APIUser>>& authors) const
{
    // Authors first: a reply links its author only when the author is stored.
    if (authors) {
        dependencies_.usersDataProvider->updateAll(*authors, *dependencies_.storage);
        keepAccountUid(*authors, *environment_.identity, *dependencies_.appCache);
    }
    // Example: reply 7 edited after the read was sent → the answer's copy of 7 is dropped and the
    // result is false.
    const QList<APIReply> kept = localChanges_.unchangedSince(sent, replies);
    QList<ReplyUpdate> updates;
    updates.reserve(kept.size());
    for (const APIReply& reply : kept)
        updates.append(ReplyUpdate { reply, message_.id });
    dependencies_.repliesDataProvider->updateAll(updates, *dependencies_.storage);
    // True only when nothing was held back; a refresh moves the fetch time on only then.
    return kept.size() == replies.size();
}

// Used when the first or the last page fails; the state turns to `error` and the gate stops
// loading.
void RepliesCore::configureErrorState(const NetworkError& error)
{
    viewModel_.state = RepliesViewModel::ViewState::error;
    gate_.stopLoadingPagination(false);
    if (auto view = view_.lock()) {
        view->stopRefreshing();
        view->showAlert(error);
    }
}

// Built by the environment's factory around the weakly held view.
std::shared_ptr<APIFailureHandable> RepliesCore::failureHandler(std::shared_ptr<CustomErrorViewAction> action) const
{
    return environment_.makeFailureHandler(view_, std::move(action));
}

} // namespace vimble
