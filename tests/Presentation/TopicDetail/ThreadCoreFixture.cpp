/*
 * Builds the thread test fixture from two parts: a stub for the message and report services that
 * records each call and answers only when a test says so, and a test base that wires a
 * TopicDetailCore to a real store, a serial work queue and the virtual scheduler. A test picks a
 * call with last() and settles it with answer() or fail(). It then lets deliverStore() drain both
 * queues and step past the core's store throttle, so written rows reach the view.
 */
#include "ThreadCoreFixture.h"

#include "support/NoSessionService.h"

namespace vimble::test {

// Gives the names that kinds() returns; remove is named "delete".
const char* kindName(ThreadCall::Kind kind)
{
    switch (kind) {
    case ThreadCall::Kind::first:
        return "first";
    case ThreadCall::Kind::last:
        return "last";
    case ThreadCall::Kind::before:
        return "before";
    case ThreadCall::Kind::after:
        return "after";
    case ThreadCall::Kind::updates:
        return "updates";
    case ThreadCall::Kind::filtered:
        return "filtered";
    case ThreadCall::Kind::create:
        return "create";
    case ThreadCall::Kind::update:
        return "update";
    case ThreadCall::Kind::remove:
        return "delete";
    case ThreadCall::Kind::like:
        return "like";
    case ThreadCall::Kind::unlike:
        return "unlike";
    case ThreadCall::Kind::report:
        return "report";
    }
    return "?";
}

// For calls first, updates, after, kinds(1) gives updates, after; a from past the end gives an
// empty list.
std::vector<std::string> StubThreadAPI::kinds(std::size_t from) const
{
    std::vector<std::string> names;
    for (std::size_t index = from; index < calls.size(); ++index)
        names.push_back(kindName(calls[index].kind));
    return names;
}

// Walks from the back, so the newest matching call wins.
ThreadCall& StubThreadAPI::last(ThreadCall::Kind kind)
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->kind == kind)
            return *it;
    }
    // The test is marked failed but goes on with one shared placeholder that has no callbacks, so
    // answering it delivers nothing.
    ADD_FAILURE() << "no " << kindName(kind) << " call";
    static ThreadCall none { kind, {}, nullptr, {}, {}, {}, {}, HttpCancellable(), false };
    return none;
}

std::size_t StubThreadAPI::count(ThreadCall::Kind kind) const
{
    return std::size_t(std::count_if(calls.begin(), calls.end(), [kind](const ThreadCall& call) { return call.kind == kind; }));
}

// Marked answered even when cancelled; only an uncancelled call with a completion gets the page.
void StubThreadAPI::answer(ThreadCall& call, const APIMessages& page)
{
    call.answered = true;
    if (!call.cancellable.isCancelled() && call.page)
        call.page(page);
}

// No cancel check here: createMessage gives the core no handle to cancel with.
void StubThreadAPI::answer(ThreadCall& call, const APIMessage& created)
{
    call.answered = true;
    if (call.created)
        call.created(created);
}

// Each call carries only one of result and reported, so one answer serves both action calls and
// report calls.
void StubThreadAPI::answer(ThreadCall& call, bool success)
{
    call.answered = true;
    if (call.cancellable.isCancelled())
        return;
    if (call.result)
        call.result(APIMessageActionResult { success });
    if (call.reported)
        call.reported(APIReports { success });
}

// A cancelled call, or one without a handler, is only marked answered.
void StubThreadAPI::fail(ThreadCall& call, const NetworkError& error)
{
    call.answered = true;
    if (!call.cancellable.isCancelled() && call.handler)
        call.handler->handleError(error, {}, {});
}

// The account holder and the topic row exist before any core is made.
ThreadCoreTest::ThreadCoreTest()
{
    cache.setAccountHolderId(kHolder);
    storeTopic(topicRecord());
}

// The core goes first, so work still queued runs with the core gone and nothing carries into the
// next test.
ThreadCoreTest::~ThreadCoreTest()
{
    core.reset();
    drainQueues();
}

// Created three days before kThreadNow, with updatedAt the same.
APITopic ThreadCoreTest::topicRecord(const QString& title) const
{
    APITopic topic;
    topic.id = kTopicId;
    topic.authorId = kTopicAuthor;
    topic.title = title;
    topic.createdAt = kThreadNow.addDays(-3);
    topic.updatedAt = topic.createdAt;
    return topic;
}

void ThreadCoreTest::storeTopic(const APITopic& topic)
{
    TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
    drainQueues();
}

// No drain here; stored() and deliverStore() drain before they read or deliver.
void ThreadCoreTest::storeMessages(const QList<APIMessage>& messages)
{
    for (const APIMessage& message : messages)
        messagesProvider->update(MessageUpdate { message, kTopicId }, storage);
}

// Maps the row through the same composer the core uses; nullopt means there is no row with this
// id.
std::optional<APIMessage> ThreadCoreTest::stored(qint64 id)
{
    drainQueues();
    auto message = messagesProvider->get(storage, Message::Predicate::id(id), {});
    if (!message)
        return std::nullopt;
    return MessagesDataComposer(clock, dates, cache).mapFromDatabase({ *message }).value(0);
}

// Wires the stub as both providers, a topic publisher limited to kTopicId, and composers on the
// fake clock. Pasteboard copies and sent sounds land in fixture fields. The view is set before the
// core is returned, and viewDidLoad is left to the caller.
std::shared_ptr<TopicDetailCore> ThreadCoreTest::makeCore()
{
    TopicDetailCore::Dependencies dependencies;
    dependencies.messagesAPIProvider = api;
    dependencies.reportsAPIProvider = api;
    dependencies.appCache = &cache;
    FetchRequest<Topic> topicRequest = Topic::fetchRequest();
    topicRequest.predicate = Topic::Predicate::id(kTopicId);
    dependencies.topicsPublisher = CDPublisher<Topic>(topicRequest, storage.moc()).publisher();
    dependencies.messageDataProvider = messagesProvider;
    dependencies.usersDataProvider = std::make_shared<UsersProvider>();
    dependencies.storage = &storage;
    dependencies.topicsDataComposable = std::make_shared<TopicsDataComposer>(clock, dates);
    dependencies.messagesDataComposable = std::make_shared<MessagesDataComposer>(clock, dates, cache);

    TopicDetailCore::Environment environment;
    environment.scheduler = &scheduler;
    environment.serialQueue = queue;
    environment.notificationCenter = &center;
    environment.makeFailureHandler = [this](std::weak_ptr<FailureHandlerViewInput> screen,
                                            std::shared_ptr<CustomErrorViewAction> action) {
        return std::make_shared<APIFailureHandler>(std::move(screen), std::move(action),
                                                   std::make_shared<NoSessionService>(), tokens, identity, renewal);
    };
    environment.copyToPasteboard = [this](const QString& text) { pasteboard.push_back(text); };
    environment.playSentSound = [this] { ++sounds; };
    environment.tokens = &tokens;
    environment.keychain = &keyChain;
    environment.identity = &identity;
    auto made = TopicDetailCore::make({}, topicRecord(), std::move(dependencies), std::move(environment));
    made->setView(view);
    return made;
}

// After the drain and the scheduler run, the load started by the first filter is waiting in the
// stub.
void ThreadCoreTest::open()
{
    core = makeCore();
    core->viewDidLoad();
    drainQueues();
    scheduler.runUntilIdle();
}

void ThreadCoreTest::drainQueues()
{
    // The store answers the work queue never, and the work queue posts only to the scheduler.
    storage.moc()->performAndWait([](StoreContext&) { }, SqlStore::ignoreFailure);
    // An empty task on a serial queue returns only after everything queued before it has run.
    queue->performAndWait([] { });
}

// Drain, advance by the throttle so the pending publication reaches the core, then drain whatever
// that delivery started.
void ThreadCoreTest::deliverStore()
{
    drainQueues();
    scheduler.advance(TopicDetailCore::storeThrottle);
    drainQueues();
}

void ThreadCoreTest::answerPage(ThreadCall& call, const QList<APIMessage>& messages,
                                std::optional<QList<APIMessage>> updates, const QDateTime& fetchTime)
{
    APIMessages page;
    page.fetchTime = fetchTime;
    page.messages = messages;
    page.updates = std::move(updates);
    api->answer(call, page);
    deliverStore();
}

QList<qint64> ThreadCoreTest::shownIds() const
{
    QList<qint64> ids;
    for (const APIMessage& message : core->messages())
        ids.append(message.id);
    return ids;
}

QList<qint64> ThreadCoreTest::rowIds() const
{
    QList<qint64> ids;
    for (const MessageTableCellModel& row : *core->viewModel().messagesCellModels)
        ids.append(row.id);
    return ids;
}

// messageRange(31, 3) gives ids 31, 32 and 33; a count of zero or less gives an empty list.
QList<APIMessage> messageRange(qint64 first, qint64 count, qint64 author)
{
    QList<APIMessage> messages;
    for (qint64 id = first; id < first + count; ++id)
        messages.append(threadMessage(id, author));
    return messages;
}

} // namespace vimble::test
