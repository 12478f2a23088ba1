#pragma once

#include "API/MessagesAPIProvider.h"
#include "API/RepliesAPIProvider.h"
#include "API/ReportsAPIProvider.h"
#include "Common/Dates.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandler.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Navigation/TransitionHandlerProtocol.h"
#include "Presentation/Replies/RepliesComposerOutput.h"
#include "Presentation/Replies/RepliesCore.h"
#include "Presentation/Replies/RepliesViewInput.h"
#include "support/RecordingListView.h"
#include "support/ScreenCoreEnvironment.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vimble::test {

inline const QDateTime kRepliesNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());

/// The replies view, recording what the core asks of it.
class FakeRepliesView final : public RecordingListView<RepliesViewInput> {
public:
    void scrollToBottomMessage() override { ++scrollsToBottom; }
    std::optional<int> pagingEdgeRowInView() const override { return edgeRowInView; }

    int scrollsToBottom = 0;
    /// The last row, when the person has it in view.
    std::optional<int> edgeRowInView;
};

/// One call the replies screen made, held until the test answers it.
struct RepliesCall {
    enum class Kind { first, last, before, after, updates, create, update, remove, updateMessage, report };
    Kind kind;
    QJsonObject body;
    std::shared_ptr<APIFailureHandable> handler;
    std::function<void(const APIReplies&)> page;
    std::function<void(const APIReply&)> created;
    std::function<void(bool success)> result;

    qint64 integer(const char* key) const { return body.value(QLatin1String(key)).toInteger(); }
    QString text(const char* key) const { return body.value(QLatin1String(key)).toString(); }
};

const char* kindName(RepliesCall::Kind kind);

/// The reply, message and report services of a replies screen, answering only when the test says
/// so. The replies screen makes no other message call.
class StubRepliesAPI final : public RepliesAPIProvider, public MessagesAPIProvider, public ReportsAPIProvider {
public:
    template <class Record>
    using Completion = std::function<void(const Record&)>;
    using HandlerCompletion = RepliesAPIProvider::HandlerCompletion;
    using Cancellable = std::optional<AnyRequestCancellable>;
    using Handler = std::shared_ptr<APIFailureHandable>;

    std::deque<RepliesCall> calls;

    // Replies
    void createReply(const CreateReplyRequest& request, Handler handler, Completion<APIReply> completion,
                     HandlerCompletion) override
    {
        add(RepliesCall::Kind::create, request.toJson(), std::move(handler)).created = std::move(completion);
    }
    Cancellable getFirstReplies(const GetRepliesRequest& request, Handler handler, Completion<APIReplies> completion,
                                HandlerCompletion) override
    {
        return page(RepliesCall::Kind::first, request.toJson(), std::move(handler), std::move(completion));
    }
    Cancellable getLastReplies(const GetRepliesRequest& request, Handler handler, Completion<APIReplies> completion,
                               HandlerCompletion) override
    {
        return page(RepliesCall::Kind::last, request.toJson(), std::move(handler), std::move(completion));
    }
    Cancellable getRepliesBeforeReply(const GetRepliesBeforeAfterReplyRequest& request, Handler handler,
                                      Completion<APIReplies> completion, HandlerCompletion) override
    {
        return page(RepliesCall::Kind::before, request.toJson(), std::move(handler), std::move(completion));
    }
    Cancellable getRepliesAfterReply(const GetRepliesBeforeAfterReplyRequest& request, Handler handler,
                                     Completion<APIReplies> completion, HandlerCompletion) override
    {
        return page(RepliesCall::Kind::after, request.toJson(), std::move(handler), std::move(completion));
    }
    Cancellable getUpdatesReplies(const GetUpdatesRepliesRequest& request, Handler handler,
                                  Completion<APIReplies> completion, HandlerCompletion) override
    {
        return page(RepliesCall::Kind::updates, request.toJson(), std::move(handler), std::move(completion));
    }
    Cancellable updateReply(const UpdateReplyRequest& request, Handler handler,
                            Completion<APIReplyActionResult> completion, HandlerCompletion) override
    {
        return result(RepliesCall::Kind::update, request.toJson(), std::move(handler), std::move(completion));
    }
    Cancellable deleteReply(const DeleteReplyRequest& request, Handler handler,
                            Completion<APIReplyActionResult> completion, HandlerCompletion) override
    {
        return result(RepliesCall::Kind::remove, request.toJson(), std::move(handler), std::move(completion));
    }

    // Messages: only the parent's edit.
    Cancellable updateMessage(const UpdateMessageRequest& request, Handler handler,
                              Completion<APIMessageActionResult> completion, HandlerCompletion) override
    {
        return result(RepliesCall::Kind::updateMessage, request.toJson(), std::move(handler), std::move(completion));
    }
    void createMessage(const CreateMessageRequest&, Handler, Completion<APIMessage>, HandlerCompletion) override
    {
        unexpected("createMessage");
    }
    Cancellable getFirstMessages(const GetMessagesRequest&, Handler, Completion<APIMessages>, HandlerCompletion) override
    {
        return unexpected("getFirstMessages");
    }
    Cancellable getLastMessages(const GetMessagesRequest&, Handler, Completion<APIMessages>, HandlerCompletion) override
    {
        return unexpected("getLastMessages");
    }
    Cancellable getMessagesBeforeMessage(const GetMessagesBeforeAfterMessageRequest&, Handler, Completion<APIMessages>,
                                         HandlerCompletion) override
    {
        return unexpected("getMessagesBeforeMessage");
    }
    Cancellable getMessagesAfterMessage(const GetMessagesBeforeAfterMessageRequest&, Handler, Completion<APIMessages>,
                                        HandlerCompletion) override
    {
        return unexpected("getMessagesAfterMessage");
    }
    Cancellable getUpdatesMessages(const GetUpdatesMessagesRequest&, Handler, Completion<APIMessages>,
                                   HandlerCompletion) override
    {
        return unexpected("getUpdatesMessages");
    }
    Cancellable getFilteredMessages(const GetFilteredMessagesRequest&, Handler, Completion<APIMessages>,
                                    HandlerCompletion) override
    {
        return unexpected("getFilteredMessages");
    }
    Cancellable deleteMessage(const DeleteMessageRequest&, Handler, Completion<APIMessageActionResult>,
                              HandlerCompletion) override
    {
        return unexpected("deleteMessage");
    }
    Cancellable likeMessage(const LikeUnlikeMessageRequest&, Handler, Completion<APIMessageActionResult>,
                            HandlerCompletion) override
    {
        return unexpected("likeMessage");
    }
    Cancellable unlikeMessage(const LikeUnlikeMessageRequest&, Handler, Completion<APIMessageActionResult>,
                              HandlerCompletion) override
    {
        return unexpected("unlikeMessage");
    }

    // Reports
    void reportTopic(const ReportTopicRequest&, Handler, ReportsCompletion, HandlerCompletion) override
    {
        unexpected("reportTopic");
    }
    void reportMessage(const ReportMessageRequest& request, Handler handler, ReportsCompletion completion,
                       HandlerCompletion) override
    {
        add(RepliesCall::Kind::report, request.toJson(), std::move(handler)).result
            = [completion = std::move(completion)](bool success) { completion(APIReports { success }); };
    }

    /// The kinds of the calls made from `from` on, in order, as names.
    std::vector<std::string> kinds(std::size_t from = 0) const;
    /// The latest call of `kind`; fails the test when there is none.
    RepliesCall& last(RepliesCall::Kind kind);
    std::size_t count(RepliesCall::Kind kind) const;

    void answer(RepliesCall& call, const APIReplies& page);
    void answer(RepliesCall& call, const APIReply& created);
    void answer(RepliesCall& call, bool success);
    /// Fails the call through its failure handler, as the pipeline does for anything but a 401.
    void fail(RepliesCall& call, const NetworkError& error);

private:
    RepliesCall& add(RepliesCall::Kind kind, QJsonObject body, Handler handler)
    {
        calls.push_back(RepliesCall { kind, std::move(body), std::move(handler), {}, {}, {} });
        return calls.back();
    }
    Cancellable page(RepliesCall::Kind kind, QJsonObject body, Handler handler, Completion<APIReplies> completion)
    {
        add(kind, std::move(body), std::move(handler)).page = std::move(completion);
        return std::nullopt;
    }
    template <class Result>
    Cancellable result(RepliesCall::Kind kind, QJsonObject body, Handler handler, Completion<Result> completion)
    {
        add(kind, std::move(body), std::move(handler)).result
            = [completion = std::move(completion)](bool success) { completion(Result { success }); };
        return std::nullopt;
    }
    static Cancellable unexpected(const char* call)
    {
        ADD_FAILURE() << "the replies screen makes no " << call << " call";
        return std::nullopt;
    }
};

/// Whom the replies screen tells of its parent's changes.
class RecordingRepliesOutput final : public RepliesComposerOutput {
public:
    void needUpdateMessage(const APIMessage& message) override { messages.push_back(message); }
    std::vector<APIMessage> messages;
};

/// A navigation container that only records the bar items set on it.
class RecordingTransitionHandler final : public TransitionHandlerProtocol {
public:
    std::shared_ptr<ViewController> popViewController(bool) override { return nullptr; }
    void popToRootViewController(bool, Completion) override { }
    void popToViewController(const ViewController&, bool) override { }
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    void presentSafari(const QUrl&) override { }
    void pushViewController(std::shared_ptr<ViewController>, bool, bool) override { }
    void dismiss(bool, Completion) override { }
    void setNavigationBarHidden(bool, bool) override { }
    void setBackSwipeEnabled(bool) override { }
    void setViewControllers(Stack, bool) override { }
    void setupNavigationItem(const BarButtonItem& item, const BarButtonSide& side, ViewController&) override
    {
        if (side.kind == BarButtonSide::Kind::back)
            backTitles.push_back(item.data().title.value_or(QString()));
    }
    void setNavigationItem(bool, bool, const BarButtonSide&, ViewController&) override { }
    void appendNavigationItem(const BarButtonItem&, const BarButtonSide&, ViewController&) override { }
    void configureNavigationBar(bool, bool) override { }

    std::vector<QString> backTitles;
};

/// A replies core over a real in-memory store, stub services, a fake view and virtual time. The
/// topic is 1, written by user 42; the account holder is user 100; the parent message is 500,
/// written by user 200 with two replies counted, unless a test stores another parent first.
class RepliesCoreTest : public ::testing::Test, protected ScreenCoreEnvironment {
public:
    static constexpr qint64 kTopicId = 1;
    static constexpr qint64 kTopicAuthor = 42;
    static constexpr qint64 kHolder = 100;
    static constexpr qint64 kOther = 200;
    static constexpr qint64 kParentId = 500;

protected:
    RepliesCoreTest();
    ~RepliesCoreTest() override;

    APITopic topicRecord() const;
    static APIMessage parentRecord(qint64 authorId = kOther, qint64 repliesCount = 2);
    void storeParent(const APIMessage& message);
    void storeReplies(const QList<APIReply>& replies);
    std::optional<APIMessage> storedParent();
    std::optional<APIReply> storedReply(qint64 id);

    /// Makes the core over `parent`, storing the parent unless the store holds it.
    void make(const APIMessage& parent = parentRecord());
    /// Makes the core, loads its view and lets the store's first publications through.
    void open(const APIMessage& parent = parentRecord());
    /// Opens, answers the first page with `first` and the last page with `last`.
    void openWith(const QList<APIReply>& first, const QList<APIReply>& last = {});

    /// Waits for the store's queue to finish what it holds.
    void drainStore();
    /// Lets the store's publications through the core's throttle.
    void deliverStore();
    /// Answers `call` with `replies`, then lets the store's publication through.
    void answerPage(RepliesCall& call, const QList<APIReply>& replies, const QDateTime& fetchTime = kRepliesNow);
    /// The ids of the shown replies, in row order.
    QList<qint64> shownIds() const;
    /// The ids of the rows, the parent's first.
    QList<qint64> rowIds() const;
    RepliesViewModel& model() { return core->viewModel(); }

    FakeClock clock { kRepliesNow };
    Dates dates { clock, QTimeZone::utc() };
    std::shared_ptr<StubRepliesAPI> api = std::make_shared<StubRepliesAPI>();
    std::shared_ptr<FakeRepliesView> view = std::make_shared<FakeRepliesView>();
    std::shared_ptr<RecordingRepliesOutput> output = std::make_shared<RecordingRepliesOutput>();
    std::shared_ptr<RecordingTransitionHandler> navigation = std::make_shared<RecordingTransitionHandler>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::vector<QString> pasteboard;
    int sounds = 0;
    std::shared_ptr<RepliesCore> core;
};

/// Reply `id` to message 500 of topic 1 by `authorId`, created `id` minutes after a fixed start,
/// following reply `prevId` (the one before it when none is given).
APIReply replyRecord(qint64 id, qint64 authorId = 100, qint64 prevId = -1);
/// `count` replies by `author` with ids from `first` on, each following the one before.
QList<APIReply> replyRange(qint64 first, qint64 count, qint64 author = 100);

} // namespace vimble::test
