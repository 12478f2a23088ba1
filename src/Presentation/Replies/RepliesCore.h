#pragma once

#include "Network/SessionUnlock.h"
#include "Persistance/Core/Message.h"
#include "Persistance/Core/Reply.h"
#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APIReplies.h"
#include "Persistance/Models/APITopic.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Publisher.h"
#include "Presentation/Common/LocalChanges.h"
#include "Presentation/Messages/LoadedIdSet.h"
#include "Presentation/Messages/MessageEditSession.h"
#include "Presentation/Messages/MessageScreenEnvironment.h"
#include "Presentation/Messages/PaginationGate.h"
#include "Presentation/Messages/SendButtonRequest.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Presentation/Replies/RepliesViewOutput.h"

#include <QList>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class APIFailureHandable;
class AppCache;
class CoreDataService;
class CustomErrorViewAction;
class FailureHandlerViewInput;
class MessagesAPIProvider;
class MessagesDataComposable;
class MessagesProvider;
class NetworkError;
class RepliesAPIProvider;
class RepliesComposerOutput;
class RepliesDataComposable;
class RepliesProvider;
class RepliesViewInput;
class ReportsAPIProvider;
class UsersProvider;

/// The logic of the replies under one message: it loads the replies page by page into the store,
/// publishes them back from the store as rows under the parent message, gates paging, fills gaps,
/// and carries out what the user does with the parent and its replies. Made and owned as a
/// `std::shared_ptr` (its view controller holds it); everything that may outlive it holds it
/// weakly.
class RepliesCore final : public BaseTransitionPresenter,
                          public RepliesViewOutput,
                          public std::enable_shared_from_this<RepliesCore> {
public:
    static constexpr int defaultLimitReplies = 30;
    /// Store publications are thinned to one per this interval, the latest kept.
    static constexpr Scheduler::Duration storeThrottle { 500 };
    /// How long after a send or a delete the back title, the scroll and the thread follow.
    static constexpr Scheduler::Duration afterChangeDelay { 300 };

    /// What the core works with, in the order the replies composer hands it over.
    struct Dependencies {
        /// The stored parent message.
        Publisher<QList<Message>> messagePublisher;
        std::shared_ptr<MessagesAPIProvider> messagesAPIProvider;
        std::shared_ptr<RepliesAPIProvider> repliesAPIProvider;
        std::shared_ptr<ReportsAPIProvider> reportsAPIProvider;
        AppCache* appCache = nullptr;
        /// The stored replies of the parent message, oldest first.
        Publisher<QList<Reply>> repliesPublisher;
        /// Its writes must be done when they return: the parent's count is counted on from them.
        std::shared_ptr<const MessagesProvider> messageDataProvider;
        std::shared_ptr<const RepliesProvider> repliesDataProvider;
        std::shared_ptr<const UsersProvider> usersDataProvider;
        CoreDataService* storage = nullptr;
        std::shared_ptr<const MessagesDataComposable> messagesDataComposable;
        std::shared_ptr<const RepliesDataComposable> repliesDataComposable;
    };

    using FailureHandlerFactory = MessageScreenEnvironment::FailureHandlerFactory;
    /// Where the core's timing and system services come from; tests replace them.
    using Environment = MessageScreenEnvironment;

    static std::shared_ptr<RepliesCore> make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, APITopic topic,
                                             APIMessage message, Dependencies dependencies,
                                             std::weak_ptr<RepliesComposerOutput> output, Environment environment);
    /// In the library's own environment.
    static std::shared_ptr<RepliesCore> make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, APITopic topic,
                                             APIMessage message, Dependencies dependencies,
                                             std::weak_ptr<RepliesComposerOutput> output);
    ~RepliesCore() override;

    /// The screen's view; set by the composer, held weakly.
    void setView(std::weak_ptr<RepliesViewInput> view) { view_ = std::move(view); }

    const APITopic& topic() const { return topic_; }
    /// The parent message: as the store last delivered it, or as this screen last wrote it.
    const APIMessage& message() const { return message_; }
    /// The replies the rows show, in store order (oldest first).
    const QList<APIReply>& replies() const { return replies_; }
    const PaginationGate& paginationGate() const { return gate_; }

    // RepliesViewOutput
    RepliesViewModel& viewModel() override { return viewModel_; }
    int limitReplies() const override { return limitReplies_; }
    void setLimitReplies(int limit) override;
    void viewDidLoad() override;
    void sendMessageButtonTapped() override;
    void needLoadMoreMessages(int index) override;
    void validatePreviousMessage(int currentIndex, MessagePaginationDirection direction) override;
    std::optional<qint64> previousReplyId(qint64 replyId) const override;
    void needRefreshMessages(bool isPool) override;
    void didTappedMessageAction(ContextMenuActionType action, qint64 messageId, int row) override;

private:
    RepliesCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, APITopic topic, APIMessage message,
                Dependencies dependencies, std::weak_ptr<RepliesComposerOutput> output, Environment environment);

    // A load's answer, handed over only while the core lives.
    using LoadSuccess = std::function<void(RepliesCore&, const APIReplies&, LocalChanges::Mark sent)>;
    using LoadFailure = std::function<void(RepliesCore&, const NetworkError&)>;
    using SendLoad = std::function<void(std::shared_ptr<APIFailureHandable>, std::function<void(const APIReplies&)>)>;
    using PageDone = std::function<void(qsizetype count)>;

    /// The parent message as the store delivered it, with the count of this core's own parent
    /// writes that were done when the store took it.
    struct StoredParent {
        QList<APIMessage> messages;
        quint64 writesSeen = 0;
    };

    struct FoundReply {
        qsizetype index = 0;
        APIReply reply;
    };

    // State, bindings and the store (RepliesCore.cpp).
    void bind();
    void parentDelivered(const StoredParent& stored);
    void assignRepliesData(const QList<APIReply>& replies, const std::function<void()>& completion = {});
    /// Stores an answer to a read sent at `sent`, but for the replies changed here since;
    /// whether none was held back.
    bool updateStorageData(LocalChanges::Mark sent, const QList<APIReply>& replies,
                           const std::optional<QList<APIUser>>& authors) const;
    void configureErrorState(const NetworkError& error);
    std::shared_ptr<APIFailureHandable> failureHandler(std::shared_ptr<CustomErrorViewAction> action) const;

    // Loading, pages and gaps (RepliesCoreLoading.cpp).
    void setupData();
    /// The refresh itself, once the session can be read.
    void refreshReplies(bool isPool);
    void getFirstReplies(bool needRefresh);
    void getLastReplies(bool needRefresh);
    void loadMoreData(qint64 replyId);
    /// The gate opened again on its own.
    void pagingReopened();
    /// `settled` runs once the page is answered or failed.
    void getRepliesAfterReply(qint64 replyId, PageDone completion, std::function<void()> settled = {});
    void getRepliesBeforeReply(qint64 replyId, std::function<void()> settled);
    void getUpdatesReplies(const QDateTime& time, qint64 startId, qint64 endId, bool isPool);
    void load(const SendLoad& send, LoadFailure onFailure, LoadSuccess onSuccess);

    // Actions (RepliesCoreActions.cpp).
    std::optional<FoundReply> findReply(qint64 id) const;
    bool isOwn(qint64 authorId) const;
    void parentAction(ContextMenuActionType action);
    void replyAction(ContextMenuActionType action, const FoundReply& found);
    /// Leaves edit mode when the input still edits the parent (`parent`) or reply `id`; after a
    /// save, only while it still holds the saved text.
    void endEdit(bool parent, qint64 id, const std::optional<QString>& savedText = std::nullopt);
    void sendReply(const QString& text);
    void updateMessage(const QString& newText);
    void updateReply(const APIReply& reply, const QString& newText);
    void deleteReply(const APIReply& reply);
    /// Reports the parent (`parent`) or reply `id`, through the message reports.
    void report(bool parent, qint64 id);
    void setupBackButton();
    /// Applies `change` to the freshest record of the parent, stores it and makes it the core's
    /// parent at once; the record before the change.
    APIMessage changeMessage(const std::function<void(APIMessage&)>& change);
    /// The parent's row and the thread show the core's parent at once: the store's copy reaches
    /// neither the row before the next replies list nor a thread under its my or top filter.
    void showParentChange();
    /// Applies `change` to the freshest record of reply `id` and stores it; the record before the
    /// change, none when the reply is neither stored nor shown.
    std::optional<APIReply> changeReply(qint64 id, const std::function<void(APIReply&)>& change);

    std::weak_ptr<RepliesViewInput> view_;
    Dependencies dependencies_;
    Environment environment_;
    Scheduler& scheduler_;
    std::weak_ptr<RepliesComposerOutput> output_;
    RepliesViewModel viewModel_;
    int limitReplies_ = defaultLimitReplies;
    APIMessage message_;
    const APITopic topic_;
    QList<APIReply> replies_;
    /// The gap checks run on the main thread.
    LoadedIdSet repliesIds_;
    PaginationGate gate_;
    SessionUnlock sessionUnlock_;
    /// Next pages were allowed once, by the first page's answer.
    bool isPagingArmed_ = false;
    MessageEditSession editSession_;
    /// This core's parent writes that are done; the store's queue reads it as it takes the parent.
    std::shared_ptr<std::atomic<quint64>> parentWrites_ = std::make_shared<std::atomic<quint64>>(0);
    /// The replies this core changed in the store.
    LocalChanges localChanges_;
    /// Replies whose deletion is under way.
    QSet<qint64> deletingReplies_;
    /// Replies whose deletion this core has counted in the parent's count.
    QSet<qint64> countedDeletions_;
    /// The gap fills under way, by the reply they page from and whether they page before it.
    QSet<std::pair<qint64, bool>> gapFills_;
    SendButtonRequest sendButton_;
    CancellableBag cancellables_;
};

} // namespace vimble
