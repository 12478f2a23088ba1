/*
 * Drives a RepliesCore in tests over a real store, stub services, a fake view and a virtual
 * scheduler. The constructor stores the topic. make stores the parent when the store lacks it and
 * wires the core's dependencies. open then loads the view. Service calls are queued in
 * StubRepliesAPI as RepliesCall entries that the test answers later through answer or fail.
 * answerPage and deliverStore pump the store queue and the scheduler so that store publications
 * pass the core's throttle and reach it.
 */
#include "RepliesCoreFixture.h"

#include "Persistance/Core/CDPublisher.h"
#include "Platform/Store/SqlStore.h"
#include "Presentation/Messages/MessagesDataComposer.h"
#include "Presentation/Replies/RepliesDataComposer.h"
#include "support/NoSessionService.h"

namespace vimble::test {

// Gives the names used by kinds() and by failure messages. Note that remove is named "delete", not
// after its enumerator. "?" is reached only for a value outside the enum.
const char* kindName(RepliesCall::Kind kind)
{
    switch (kind) {
    case RepliesCall::Kind::first:
        return "first";
    case RepliesCall::Kind::last:
        return "last";
    case RepliesCall::Kind::before:
        return "before";
    case RepliesCall::Kind::after:
        return "after";
    case RepliesCall::Kind::updates:
        return "updates";
    case RepliesCall::Kind::create:
        return "create";
    case RepliesCall::Kind::update:
        return "update";
    case RepliesCall::Kind::remove:
        return "delete";
    case RepliesCall::Kind::updateMessage:
        return "updateMessage";
    case RepliesCall::Kind::report:
        return "report";
    }
    return "?";
}

// A test can note calls.size() before an action and pass it here to see only the calls made
// afterwards. A `from` at or past the end yields an empty list.
std::vector<std::string> StubRepliesAPI::kinds(std::size_t from) const
{
    std::vector<std::string> names;
    for (std::size_t index = from; index < calls.size(); ++index)
        names.push_back(kindName(calls[index].kind));
    return names;
}

// Searches from the newest call, so after repeated calls of one kind the latest is returned.
// Because deque::push_back keeps references to existing elements valid, the returned reference
// stays usable after later calls are recorded. When no call matches, a non-fatal failure is
// recorded and a static entry is returned. That entry has a null handler and empty callbacks, so
// answering or failing it does nothing.
RepliesCall& StubRepliesAPI::last(RepliesCall::Kind kind)
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->kind == kind)
            return *it;
    }
    ADD_FAILURE() << "no " << kindName(kind) << " call";
    static RepliesCall none { kind, {}, nullptr, {}, {}, {} };
    return none;
}

std::size_t StubRepliesAPI::count(RepliesCall::Kind kind) const
{
    return std::size_t(
        std::count_if(calls.begin(), calls.end(), [kind](const RepliesCall& call) { return call.kind == kind; }));
}

// Each overload fires only the callback its call was recorded with. For example, answering a page
// call with a bool does nothing.
void StubRepliesAPI::answer(RepliesCall& call, const APIReplies& page)
{
    if (call.page)
        call.page(page);
}

void StubRepliesAPI::answer(RepliesCall& call, const APIReply& created)
{
    if (call.created)
        call.created(created);
}

void StubRepliesAPI::answer(RepliesCall& call, bool success)
{
    if (call.result)
        call.result(success);
}

// The failure handler receives the error with empty second and third arguments.
void StubRepliesAPI::fail(RepliesCall& call, const NetworkError& error)
{
    if (call.handler)
        call.handler->handleError(error, {}, {});
}

RepliesCoreTest::RepliesCoreTest()
{
    // The topic is stored once per test, so every core made later finds its topic row.
    cache.setAccountHolderId(kHolder);
    const APITopic topic = topicRecord();
    TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
}

RepliesCoreTest::~RepliesCoreTest()
{
    // The core is released before the final drain, and the drain then waits for any store work
    // still queued.
    core.reset();
    drainStore();
}

APITopic RepliesCoreTest::topicRecord() const
{
    APITopic topic;
    topic.id = kTopicId;
    topic.authorId = kTopicAuthor;
    topic.title = QStringLiteral("Topic");
    topic.createdAt = kRepliesNow.addDays(-3);
    topic.updatedAt = topic.createdAt;
    return topic;
}

APIMessage RepliesCoreTest::parentRecord(qint64 authorId, qint64 repliesCount)
{
    APIMessage message;
    message.id = kParentId;
    message.authorId = authorId;
    message.type = QStringLiteral("text");
    message.content = QStringLiteral("the parent");
    message.chatId = kTopicId;
    message.repliesCount = repliesCount;
    message.likesCount = 3;
    message.createdAt = kRepliesNow.addDays(-2);
    message.updatedAt = message.createdAt;
    // With the default author this gives "Author 200".
    message.authorName = QStringLiteral("Author %1").arg(authorId);
    message.isSuperuser = false;
    return message;
}

void RepliesCoreTest::storeParent(const APIMessage& message)
{
    MessagesProvider().update(MessageUpdate { message, kTopicId }, storage);
}

void RepliesCoreTest::storeReplies(const QList<APIReply>& replies)
{
    for (const APIReply& reply : replies)
        RepliesProvider().update(ReplyUpdate { reply, kParentId }, storage);
}

std::optional<APIMessage> RepliesCoreTest::storedParent()
{
    drainStore();
    const auto stored = MessagesProvider().get(storage, Message::Predicate::id(kParentId), {});
    if (!stored)
        return std::nullopt;
    // value(0) yields a default-constructed message if mapping returns an empty list.
    return MessagesDataComposer(clock, dates, cache).mapFromDatabase({ *stored }).value(0);
}

std::optional<APIReply> RepliesCoreTest::storedReply(qint64 id)
{
    drainStore();
    const auto stored = RepliesProvider().get(storage, Reply::Predicate::id(id), {});
    if (!stored)
        return std::nullopt;
    return RepliesDataComposer(clock, dates, cache).mapFromDatabase({ *stored }).value(0);
}

void RepliesCoreTest::make(const APIMessage& parent)
{
    // storedParent drains the queue first, so a parent the test stored earlier is found. In that
    // case it stays in the store, while the core is still handed `parent`.
    if (!storedParent())
        storeParent(parent);

    FetchRequest<Message> messageRequest = Message::fetchRequest();
    messageRequest.predicate = Message::Predicate::id(parent.id);
    FetchRequest<Reply> repliesRequest = Reply::fetchRequest();
    repliesRequest.predicate = Reply::Predicate::messageId(parent.id);
    // The replies publisher lists rows for this parent sorted by createdAt.
    repliesRequest.sortDescriptors = { { Reply::SortKey::createdAt, true } };

    RepliesCore::Dependencies dependencies;
    dependencies.messagePublisher = CDPublisher<Message>(messageRequest, storage.moc()).publisher();
    dependencies.messagesAPIProvider = api;
    dependencies.repliesAPIProvider = api;
    dependencies.reportsAPIProvider = api;
    dependencies.appCache = &cache;
    dependencies.repliesPublisher = CDPublisher<Reply>(repliesRequest, storage.moc()).publisher();
    dependencies.messageDataProvider = std::make_shared<MessagesProvider>();
    dependencies.repliesDataProvider = std::make_shared<RepliesProvider>();
    dependencies.usersDataProvider = std::make_shared<UsersProvider>();
    dependencies.storage = &storage;
    dependencies.messagesDataComposable = std::make_shared<MessagesDataComposer>(clock, dates, cache);
    dependencies.repliesDataComposable = std::make_shared<RepliesDataComposer>(clock, dates, cache);

    RepliesCore::Environment environment;
    environment.scheduler = &scheduler;
    environment.makeFailureHandler = [this](std::weak_ptr<FailureHandlerViewInput> target,
                                            std::shared_ptr<CustomErrorViewAction> action) {
        // Each handler gets a fresh NoSessionService, plus the fixture's shared tokens, identity
        // and renewal, so tests can inspect token state afterwards.
        return std::make_shared<APIFailureHandler>(std::move(target), std::move(action),
                                                   std::make_shared<NoSessionService>(), tokens, identity, renewal);
    };
    // Copies and sounds are only recorded, so tests can assert on pasteboard and sounds.
    environment.copyToPasteboard = [this](const QString& text) { pasteboard.push_back(text); };
    environment.playSentSound = [this] { ++sounds; };
    environment.tokens = &tokens;
    environment.keychain = &keyChain;
    environment.identity = &identity;

    core = RepliesCore::make(navigation, topicRecord(), parent, std::move(dependencies), output,
                             std::move(environment));
    core->setScreen(screen);
    core->setView(view);
}

void RepliesCoreTest::open(const APIMessage& parent)
{
    make(parent);
    core->viewDidLoad();
    deliverStore();
}

void RepliesCoreTest::openWith(const QList<APIReply>& first, const QList<APIReply>& last)
{
    // last() records a failure if the core made no first or last call while loading.
    open();
    answerPage(api->last(RepliesCall::Kind::first), first);
    answerPage(api->last(RepliesCall::Kind::last), last);
}

void RepliesCoreTest::drainStore()
{
    // Running an empty block with performAndWait returns only after the work queued before it, and
    // any failure of that block is ignored.
    storage.moc()->performAndWait([](StoreContext&) { }, SqlStore::ignoreFailure);
}

// Runs two rounds of drain and throttle advance. The second round lets through store work and
// publications triggered by what the first round delivered.
void RepliesCoreTest::deliverStore()
{
    drainStore();
    scheduler.advance(RepliesCore::storeThrottle);
    drainStore();
    scheduler.advance(RepliesCore::storeThrottle);
}

void RepliesCoreTest::answerPage(RepliesCall& call, const QList<APIReply>& replies, const QDateTime& fetchTime)
{
    APIReplies page;
    page.fetchTime = fetchTime;
    page.replies = replies;
    // Pages carry no authors, so replies are stored without user records.
    page.authors = QList<APIUser> {};
    api->answer(call, page);
    deliverStore();
}

QList<qint64> RepliesCoreTest::shownIds() const
{
    QList<qint64> ids;
    for (const APIReply& reply : core->replies())
        ids.append(reply.id);
    return ids;
}

QList<qint64> RepliesCoreTest::rowIds() const
{
    QList<qint64> ids;
    for (const MessageTableCellModel& row : *core->viewModel().cellModels)
        ids.append(row.id);
    return ids;
}

APIReply replyRecord(qint64 id, qint64 authorId, qint64 prevId)
{
    APIReply reply;
    reply.id = id;
    reply.messageId = RepliesCoreTest::kParentId;
    reply.authorId = authorId;
    reply.type = QStringLiteral("text");
    reply.content = QStringLiteral("reply %1").arg(id);
    reply.chatId = 1;
    reply.reported = false;
    // Creation time is one day before kRepliesNow plus `id` minutes. For example, reply 3 is
    // 23h57m before now, and ids below 1440 stay in the past.
    reply.createdAt = kRepliesNow.addSecs(-86'400).addSecs(60 * id);
    reply.updatedAt = reply.createdAt;
    // A negative prevId means the previous id. For example, replyRecord(5) follows 4, and passing
    // 0 sets it explicitly.
    reply.prevId = prevId < 0 ? id - 1 : prevId;
    return reply;
}

QList<APIReply> replyRange(qint64 first, qint64 count, qint64 author)
{
    QList<APIReply> replies;
    // replyRange(10, 3) gives ids 10, 11 and 12, where the first follows 9. A count of zero or
    // less gives an empty list.
    for (qint64 id = first; id < first + count; ++id)
        replies.append(replyRecord(id, author));
    return replies;
}

} // namespace vimble::test
