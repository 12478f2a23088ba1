#pragma once

#include "Network/AnyRequestCancellable.h"
#include "Network/SessionUnlock.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/Message.h"
#include "Persistance/Core/Topic.h"
#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APIMessages.h"
#include "Persistance/Models/APITopic.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Reactive/Cancellable.h"
#include "Presentation/Common/LocalChanges.h"
#include "Presentation/Messages/LoadedIdSet.h"
#include "Presentation/Messages/MessageEditSession.h"
#include "Presentation/Messages/MessageScreenEnvironment.h"
#include "Presentation/Messages/PaginationGate.h"
#include "Presentation/Messages/SendButtonRequest.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Replies/RepliesComposerOutput.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"
#include "Presentation/TopicDetail/TopicDetailViewOutput.h"

#include <QHash>
#include <QList>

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
class NotificationCenter;
class ReportsAPIProvider;
class SerialQueue;
class TopicDetailViewInput;
class TopicsDataComposable;
class UsersProvider;
class ViewController;

/// The logic of one topic's thread: it loads the topic's messages page by page into the store,
/// publishes them back from the store as rows (or, under the my and top filters, from local
/// queries after each filtered page), switches filters, gates paging, fills gaps, and carries out
/// what the user does with messages. Made and owned as a `std::shared_ptr`; everything that may
/// outlive it holds it weakly, and only the main thread ever holds it strongly, so it always ends
/// there, announcing that the topics list should refresh.
class TopicDetailCore final : public BaseTransitionPresenter,
                              public TopicDetailViewOutput,
                              public RepliesComposerOutput,
                              public std::enable_shared_from_this<TopicDetailCore> {
public:
    static constexpr int defaultLimitMessages = 30;
    /// Store publications are thinned to one per this interval, the latest kept.
    static constexpr Scheduler::Duration storeThrottle { 500 };
    /// How long after a send the list scrolls to its top.
    static constexpr Scheduler::Duration scrollAfterSendDelay { 300 };

    /// What the core works with, in the order the thread's composer hands it over.
    struct Dependencies {
        std::shared_ptr<MessagesAPIProvider> messagesAPIProvider;
        std::shared_ptr<ReportsAPIProvider> reportsAPIProvider;
        AppCache* appCache = nullptr;
        /// The stored topic of the thread.
        Publisher<QList<Topic>> topicsPublisher;
        std::shared_ptr<const MessagesProvider> messageDataProvider;
        std::shared_ptr<const UsersProvider> usersDataProvider;
        CoreDataService* storage = nullptr;
        std::shared_ptr<const TopicsDataComposable> topicsDataComposable;
        std::shared_ptr<const MessagesDataComposable> messagesDataComposable;
    };

    using FailureHandlerFactory = MessageScreenEnvironment::FailureHandlerFactory;
    /// The replies screen of `message`, which tells `output` of the changes it makes to it.
    using RepliesScreenFactory = std::function<std::shared_ptr<ViewController>(
        std::weak_ptr<TransitionHandlerProtocol> transitionHandler, const APITopic& topic, const APIMessage& message,
        std::weak_ptr<RepliesComposerOutput> output)>;
    /// The settings screen of a topic, shown inside `container`.
    using TopicSettingsScreenFactory = std::function<std::shared_ptr<ViewController>(
        std::weak_ptr<TransitionHandlerProtocol> container, qint64 topicId)>;

    /// Where the core's timing, threads and system services come from; tests replace them.
    struct Environment : MessageScreenEnvironment {
        /// Where the loaded ids live and the gap checks test them; a queue of its own when none.
        std::shared_ptr<SerialQueue> serialQueue;
        /// Where the end of the thread is announced; the default centre when none.
        NotificationCenter* notificationCenter = nullptr;
        /// The screens the thread opens; without one, the action that opens it does nothing.
        RepliesScreenFactory makeRepliesScreen;
        TopicSettingsScreenFactory makeTopicSettingsScreen;
    };

    static std::shared_ptr<TopicDetailCore> make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                                 APITopic topic, Dependencies dependencies,
                                                 Environment environment);
    /// In the library's own environment.
    static std::shared_ptr<TopicDetailCore> make(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                                 APITopic topic, Dependencies dependencies);
    /// Announces "Topics.needUpdate".
    ~TopicDetailCore() override;

    /// The screen's view; set by the composer, held weakly.
    void setView(std::weak_ptr<TopicDetailViewInput> view) { view_ = std::move(view); }

    /// The latest record of the topic.
    const APITopic& topic() const { return topic_; }
    /// The loaded messages in display order, as the rows show them.
    const QList<APIMessage>& messages() const { return messages_; }
    const PaginationGate& paginationGate() const { return gate_; }
    const FetchRequest<Message>& messagesRequest() const { return messagesRequest_; }

    // TopicDetailViewOutput
    TopicDetailViewModel& viewModel() override { return viewModel_; }
    int limitMessages() const override { return limitMessages_; }
    void setLimitMessages(int limit) override
    {
        limitMessages_ = limit;
        gate_.setPageSize(limit);
    }
    void viewDidLoad() override;
    void sendMessageButtonTapped() override;
    void needLoadMoreMessages(int index) override;
    void validatePreviousMessage(int currentIndex) override;
    void needRefreshMessages(FilterMessagesType filter, bool isPool = true) override;
    void likeButtonTapped(qint64 id, bool isLiked) override;
    void commentButtonDidTapped(qint64 id) override;
    void didTappedMessageAction(ContextMenuActionType action, qint64 messageId) override;

    // RepliesComposerOutput
    void needUpdateMessage(const APIMessage& message) override;

    /// The bar's settings item.
    void settingsButtonTapped();

private:
    TopicDetailCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, APITopic topic,
                    Dependencies dependencies, Environment environment);

    // A load's answer, handed over only while the core lives and the filter it was asked for is
    // still in force.
    using LoadSuccess = std::function<void(TopicDetailCore&, const APIMessages&, LocalChanges::Mark sent)>;
    using LoadFailure = std::function<void(TopicDetailCore&, const NetworkError&)>;
    using SendLoad = std::function<std::optional<AnyRequestCancellable>(std::shared_ptr<APIFailureHandable>,
                                                                        std::function<void(const APIMessages&)>)>;
    using PageDone = std::function<void(qsizetype count)>;

    struct FoundMessage {
        qsizetype index = 0;
        APIMessage message;
    };

    // State, bindings and the store merge.
    void bind();
    void filterStateChanged(FilterMessagesType filter);
    void resetData();
    void updateMessageRequestSortDescriptios(bool isAscending);
    void assignMessagesData(const QList<APIMessage>& messages, FilterMessagesType filterType,
                            bool isCheckPlaceholder = true, const std::function<void()>& completion = {});
    void configureEmptyState(FilterMessagesType filter, const QList<APIMessage>& messages);
    void configureErrorState(const NetworkError& error);
    /// Stores an answer to a read sent at `sent`, but for the messages changed here since;
    /// whether none was held back.
    bool updateStorageData(LocalChanges::Mark sent, std::optional<QDateTime> fetchTime,
                           const QList<APIMessage>& messages,
                           const std::optional<QList<APIUser>>& authors,
                           const std::optional<QList<APIMessage>>& updatedMessages);
    void fetchTopMessagesFromDatabase(qint64 limit);
    void fetchMyMessagesFromDatabase(qint64 limit);
    void writeMessages(const QList<APIMessage>& messages) const;
    bool isLocalFiltered() const;

    // Loading, pages and refresh.
    /// The refresh itself, once the session can be read.
    void refreshMessages(FilterMessagesType filter, bool isPool);
    void getFirstMessages(FilterMessagesType filterType, bool needRefresh, std::function<void()> completion = {});
    void getLastMessages(FilterMessagesType filterType, bool needRefresh);
    void getMessagesBeforeMessage(FilterMessagesType filterType, qint64 messageId, std::function<void()> completion);
    void getMessagesAfterMessage(FilterMessagesType filterType, qint64 messageId, bool isPagination,
                                 PageDone completion);
    void getUpdatesMessages(const QDateTime& time, qint64 startId, qint64 endId, bool isPool);
    void getFilteredMessage(FilterMessagesType filterType, qint64 offset, bool isUpdate, PageDone completion);
    void load(const SendLoad& send, LoadFailure onFailure, LoadSuccess onSuccess);

    // Paging gate and gap filling.
    void loadMoreData(qint64 messageId);
    /// The gate opened again on its own.
    void pagingReopened();

    // Message actions.
    std::optional<FoundMessage> findMessage(qint64 id) const;
    void sendMessage(const QString& text);
    void updateMessage(const APIMessage& message, const QString& newText);
    void likeUnlikeMessage(const APIMessage& message, bool isLiked);
    void deleteMessage(const APIMessage& message);
    void reportMessage(const APIMessage& message);
    void pushToReplies(const APIMessage& message);
    void presentTopicSettings();
    void localUpdateMessage(const APIMessage& updatedMessage, qsizetype index);
    void updateMessageOnDatabase(const APIMessage& message);
    /// Applies `change` to the loaded message `id` and its row, and to its stored record, so a
    /// late answer changes only its own fields of whatever the message has become meanwhile.
    void changeMessage(qint64 id, const std::function<void(APIMessage&)>& change);
    std::optional<APIMessage> storedMessage(qint64 id) const;
    std::shared_ptr<APIFailureHandable> failureHandler(std::shared_ptr<CustomErrorViewAction> action) const;

    std::weak_ptr<TopicDetailViewInput> view_;
    Dependencies dependencies_;
    Environment environment_;
    Scheduler& scheduler_;
    TopicDetailViewModel viewModel_;
    int limitMessages_ = defaultLimitMessages;
    FetchRequest<Message> messagesRequest_;
    CDPublisher<Message> messagePublisher_;
    APITopic topic_;
    QList<APIMessage> messages_;
    LoadedIdSet messagesIds_;
    std::optional<QDateTime> filteredMessagesFetchTime_;
    PaginationGate gate_;
    MessageEditSession editSession_;
    SessionUnlock sessionUnlock_;
    /// The messages this core changed in the store.
    LocalChanges localChanges_;
    CancellableBag cancellables_;
    /// The loads of the filter in force that have not answered yet, by their number, each none
    /// until its call returned a handle; a filter change cancels them all.
    QHash<quint64, std::optional<AnyRequestCancellable>> fetchMessagesRequests_;
    quint64 lastLoadNumber_ = 0;
    /// The like or unlike running for each message, none until its call returned a handle.
    QHash<qint64, std::optional<AnyRequestCancellable>> likeRequests_;
    /// Moved on by every filter change; answers of an older filter do nothing.
    quint64 loadGeneration_ = 0;
    SendButtonRequest sendButton_;
};

} // namespace vimble
