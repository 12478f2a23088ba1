/*
 * Declares the thread fixture's pieces: a record of one service call, a stub that implements the
 * message and report services, and a test base. The stub keeps each call with its completion until
 * a test settles it. The test base holds the fixed ids, fake clock, work queue, fake view and the
 * core. Data goes from the core into a recorded call, from the test's answer into the store, and
 * back to the core and view through the throttled store publication. makeCore() or open() must run
 * before anything reads core, which stays null until then.
 */
#pragma once

#include "API/MessagesAPIProvider.h"
#include "API/ReportsAPIProvider.h"
#include "Common/Dates.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandler.h"
#include "Network/AuthAPIProvider.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/SqlStore.h"
#include "Presentation/Messages/MessagesDataComposer.h"
#include "Presentation/TopicDetail/TopicDetailCore.h"
#include "Presentation/TopicDetail/TopicDetailViewInput.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"

#include "support/FakeThreadView.h"
#include "support/ScreenCoreEnvironment.h"
#include "support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

namespace vimble::test {

/// One call the thread made, held until the test answers it.
struct ThreadCall {
    // One kind per service call the core can make; remove stands for deleteMessage, and report
    // stands for reportMessage only.
    enum class Kind { first, last, before, after, updates, filtered, create, update, remove, like, unlike, report };
    Kind kind;
    // The request as JSON, read back by integer() and date().
    QJsonObject body;
    // Receives the errors passed through fail().
    std::shared_ptr<APIFailureHandable> handler;
    // Exactly one of these four completions is set, chosen by the method that recorded the call:
    // page for the six page loads, created for createMessage, result for update, delete, like and
    // unlike, and reported for reportMessage.
    std::function<void(const APIMessages&)> page;
    std::function<void(const APIMessage&)> created;
    std::function<void(const APIMessageActionResult&)> result;
    std::function<void(const APIReports&)> reported;
    // The tests read the core's cancellations from here; create and report calls return no handle
    // to be cancelled through.
    HttpCancellable cancellable;
    // Set by every answer and fail, even for a cancelled call.
    bool answered = false;

    // A missing key reads as 0, which is what QJsonValue::toInteger returns for an undefined
    // value.
    qint64 integer(const char* key) const { return body.value(QLatin1String(key)).toInteger(); }
    // Reads a millisecond count since the epoch as UTC; a missing key gives the epoch itself.
    QDateTime date(const char* key) const { return QDateTime::fromMSecsSinceEpoch(integer(key), QTimeZone::utc()); }
};

const char* kindName(ThreadCall::Kind kind);

/// The message and report services of a thread, answering only when the test says so. A
/// cancelled call delivers nothing, as the network pipeline does.
class StubThreadAPI final : public MessagesAPIProvider, public ReportsAPIProvider {
public:
    using HandlerCompletion = MessagesAPIProvider::HandlerCompletion;
    template <class Record>
    using Completion = MessagesAPIProvider::Completion<Record>;
    using ReportsCompletion = ReportsAPIProvider::ReportsCompletion;

    // A deque, so the references and pointers the tests keep to earlier calls stay valid as new
    // ones are appended; nothing here removes a call.
    std::deque<ThreadCall> calls;

    // Returns nothing to the core, so a create cannot be cancelled through a handle; every
    // override ignores its HandlerCompletion.
    void createMessage(const CreateMessageRequest& request, std::shared_ptr<APIFailureHandable> handler,
                       Completion<APIMessage> completion, HandlerCompletion) override
    {
        ThreadCall& call = add(ThreadCall::Kind::create, request.toJson(), std::move(handler));
        call.created = std::move(completion);
    }
    // The handle returned is built from the call's cancellable, so the core cancels through it.
    std::optional<AnyRequestCancellable> getFirstMessages(const GetMessagesRequest& request,
                                                          std::shared_ptr<APIFailureHandable> handler,
                                                          Completion<APIMessages> completion,
                                                          HandlerCompletion) override
    {
        return page(ThreadCall::Kind::first, request.toJson(), std::move(handler), std::move(completion));
    }
    std::optional<AnyRequestCancellable> getLastMessages(const GetMessagesRequest& request,
                                                         std::shared_ptr<APIFailureHandable> handler,
                                                         Completion<APIMessages> completion, HandlerCompletion) override
    {
        return page(ThreadCall::Kind::last, request.toJson(), std::move(handler), std::move(completion));
    }
    // Tests read the pivot of a before or after page as messageId in the body.
    std::optional<AnyRequestCancellable> getMessagesBeforeMessage(const GetMessagesBeforeAfterMessageRequest& request,
                                                                  std::shared_ptr<APIFailureHandable> handler,
                                                                  Completion<APIMessages> completion,
                                                                  HandlerCompletion) override
    {
        return page(ThreadCall::Kind::before, request.toJson(), std::move(handler), std::move(completion));
    }
    std::optional<AnyRequestCancellable> getMessagesAfterMessage(const GetMessagesBeforeAfterMessageRequest& request,
                                                                 std::shared_ptr<APIFailureHandable> handler,
                                                                 Completion<APIMessages> completion,
                                                                 HandlerCompletion) override
    {
        return page(ThreadCall::Kind::after, request.toJson(), std::move(handler), std::move(completion));
    }
    // The refresh call; tests read startId, endId and time from its body.
    std::optional<AnyRequestCancellable> getUpdatesMessages(const GetUpdatesMessagesRequest& request,
                                                            std::shared_ptr<APIFailureHandable> handler,
                                                            Completion<APIMessages> completion,
                                                            HandlerCompletion) override
    {
        return page(ThreadCall::Kind::updates, request.toJson(), std::move(handler), std::move(completion));
    }
    // The my and top filters; tests read filter, offset and time from its body.
    std::optional<AnyRequestCancellable> getFilteredMessages(const GetFilteredMessagesRequest& request,
                                                             std::shared_ptr<APIFailureHandable> handler,
                                                             Completion<APIMessages> completion,
                                                             HandlerCompletion) override
    {
        return page(ThreadCall::Kind::filtered, request.toJson(), std::move(handler), std::move(completion));
    }
    std::optional<AnyRequestCancellable> updateMessage(const UpdateMessageRequest& request,
                                                       std::shared_ptr<APIFailureHandable> handler,
                                                       Completion<APIMessageActionResult> completion,
                                                       HandlerCompletion) override
    {
        return action(ThreadCall::Kind::update, request.toJson(), std::move(handler), std::move(completion));
    }
    std::optional<AnyRequestCancellable> deleteMessage(const DeleteMessageRequest& request,
                                                       std::shared_ptr<APIFailureHandable> handler,
                                                       Completion<APIMessageActionResult> completion,
                                                       HandlerCompletion) override
    {
        return action(ThreadCall::Kind::remove, request.toJson(), std::move(handler), std::move(completion));
    }
    std::optional<AnyRequestCancellable> likeMessage(const LikeUnlikeMessageRequest& request,
                                                     std::shared_ptr<APIFailureHandable> handler,
                                                     Completion<APIMessageActionResult> completion,
                                                     HandlerCompletion) override
    {
        return action(ThreadCall::Kind::like, request.toJson(), std::move(handler), std::move(completion));
    }
    std::optional<AnyRequestCancellable> unlikeMessage(const LikeUnlikeMessageRequest& request,
                                                       std::shared_ptr<APIFailureHandable> handler,
                                                       Completion<APIMessageActionResult> completion,
                                                       HandlerCompletion) override
    {
        return action(ThreadCall::Kind::unlike, request.toJson(), std::move(handler), std::move(completion));
    }
    // Any call here fails the test and is not recorded; its completion is dropped.
    void reportTopic(const ReportTopicRequest&, std::shared_ptr<APIFailureHandable>, ReportsCompletion,
                     HandlerCompletion) override
    {
        ADD_FAILURE() << "the thread reports no topic";
    }
    // Keeps the reports completion, which answer(call, bool) fills with success; no handle is
    // returned.
    void reportMessage(const ReportMessageRequest& request, std::shared_ptr<APIFailureHandable> handler,
                       ReportsCompletion completion, HandlerCompletion) override
    {
        ThreadCall& call = add(ThreadCall::Kind::report, request.toJson(), std::move(handler));
        call.reported = std::move(completion);
    }

    /// The kinds of the calls made so far, in order, as names.
    std::vector<std::string> kinds(std::size_t from = 0) const;
    /// The latest call of `kind`; fails the test when there is none.
    ThreadCall& last(ThreadCall::Kind kind);
    // Counts calls of this kind, whether answered, cancelled or pending.
    std::size_t count(ThreadCall::Kind kind) const;

    // Delivers a page unless the call was cancelled.
    void answer(ThreadCall& call, const APIMessages& page);
    // Delivers the created message, with no cancellation check.
    void answer(ThreadCall& call, const APIMessage& created);
    // Delivers success to whichever of result or reported the call holds, unless the call was
    // cancelled.
    void answer(ThreadCall& call, bool success);
    /// Fails the call through its failure handler, as the pipeline does for anything but a 401.
    void fail(ThreadCall& call, const NetworkError& error);

private:
    // Appends the call with no completion and a fresh cancellable, and returns the new element,
    // which keeps its address for the stub's life.
    ThreadCall& add(ThreadCall::Kind kind, QJsonObject body, std::shared_ptr<APIFailureHandable> handler)
    {
        calls.push_back(ThreadCall { kind, std::move(body), std::move(handler), {}, {}, {}, {}, HttpCancellable(), false });
        return calls.back();
    }
    // Shared by the six page loads: records the call, keeps the page completion and returns a
    // handle over its cancellable.
    std::optional<AnyRequestCancellable> page(ThreadCall::Kind kind, QJsonObject body,
                                              std::shared_ptr<APIFailureHandable> handler,
                                              Completion<APIMessages> completion)
    {
        ThreadCall& call = add(kind, std::move(body), std::move(handler));
        call.page = std::move(completion);
        return AnyRequestCancellable(call.cancellable);
    }
    // The same for update, delete, like and unlike, keeping the action-result completion instead.
    std::optional<AnyRequestCancellable> action(ThreadCall::Kind kind, QJsonObject body,
                                                std::shared_ptr<APIFailureHandable> handler,
                                                Completion<APIMessageActionResult> completion)
    {
        ThreadCall& call = add(kind, std::move(body), std::move(handler));
        call.result = std::move(completion);
        return AnyRequestCancellable(call.cancellable);
    }
};

/// A thread core over a real in-memory store, stub services, a fake view and virtual time, for
/// topic 1 whose author is user 42; the account holder is user 100.
class ThreadCoreTest : public ::testing::Test, protected ScreenCoreEnvironment {
protected:
    // kTopicId also limits the topic publisher in makeCore() and is the topic storeMessages()
    // writes under.
    static constexpr qint64 kTopicId = 1;
    static constexpr qint64 kTopicAuthor = 42;
    static constexpr qint64 kHolder = 100;
    // A user who is neither the topic's author nor the account holder.
    static constexpr qint64 kOther = 200;

    ThreadCoreTest();
    ~ThreadCoreTest() override;

    // The default title is what tests expect before a rename.
    APITopic topicRecord(const QString& title = QStringLiteral("Topic")) const;
    void storeTopic(const APITopic& topic);
    void storeMessages(const QList<APIMessage>& messages);
    std::optional<APIMessage> stored(qint64 id);

    // Builds and returns a core without loading its view, for tests that must hold the store
    // before viewDidLoad; it does not assign core.
    std::shared_ptr<TopicDetailCore> makeCore();
    /// Makes the core, loads its view and lets the first filter arrive.
    void open();

    /// Waits for the store's queue and the core's work queue to finish what they hold.
    void drainQueues();
    /// Lets the store's publications through the core's throttle.
    void deliverStore();
    /// Answers `call` with `messages`, then lets the store's publication through.
    void answerPage(ThreadCall& call, const QList<APIMessage>& messages, std::optional<QList<APIMessage>> updates = {},
                    const QDateTime& fetchTime = kThreadNow);
    /// The ids of the loaded messages, in display order.
    QList<qint64> shownIds() const;
    // The ids of the view model's rows, which tests compare with shownIds().
    QList<qint64> rowIds() const;
    TopicDetailViewModel& model() { return core->viewModel(); }

    // Fixed at kThreadNow until a test moves it; dates is built on this clock, so clock must stay
    // declared before dates.
    FakeClock clock { kThreadNow };
    Dates dates { clock, QTimeZone::utc() };
    NotificationCenter center;
    // The core's serial work queue, which drainQueues() waits on.
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.topicDetail");
    // One stub serves as both the messages provider and the reports provider of every core the
    // fixture makes.
    std::shared_ptr<StubThreadAPI> api = std::make_shared<StubThreadAPI>();
    // Shared by the core and by storeMessages() and stored(), so the tests write and read the rows
    // the core sees.
    std::shared_ptr<MessagesProvider> messagesProvider = std::make_shared<MessagesProvider>();
    std::shared_ptr<FakeThreadView> view = std::make_shared<FakeThreadView>();
    // Filled, in order, by the core's copyToPasteboard.
    std::vector<QString> pasteboard;
    // Counted once for each playSentSound call.
    int sounds = 0;
    std::vector<qint64> repliesOpened;
    // Null until a test assigns makeCore() here or calls open(); reset by the destructor before
    // the queues drain.
    std::shared_ptr<TopicDetailCore> core;
};

/// `count` messages of topic 1 by `author`, with ids from `first` on, each following the one before.
QList<APIMessage> messageRange(qint64 first, qint64 count, qint64 author = 100);

} // namespace vimble::test
