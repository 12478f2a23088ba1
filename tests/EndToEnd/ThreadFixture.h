#pragma once

#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Presentation/Replies/RepliesCore.h"
#include "Presentation/TopicDetail/TopicDetailComposer.h"
#include "Presentation/TopicDetail/TopicDetailCore.h"

#include "EndToEnd/LocalServiceFixture.h"

namespace vimble::test {

/// A registered device and the seeded topic "Welcome to Vimble", stored as the topics list
/// stores it before a thread opens; threads run in virtual time against the local service.
class WelcomeTopicTest : public LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        holder = registerDevice();
        const GetTopicsRequest request { .limit = 20, .offset = 0 };
        const auto page = await<APITopics>([&](Handler h, auto done) { topics->getTopics(request, h, done); });
        ASSERT_TRUE(page && page->chats);
        for (const APITopic& topic : *page->chats) {
            if (topic.title == QStringLiteral("Welcome to Vimble"))
                welcome = topic;
        }
        ASSERT_GT(welcome.id, 0);
        // Messages link to their stored topic.
        TopicsProvider().update(TopicUpdate { welcome, welcome.authorId }, storage);
    }

    void TearDown() override
    {
        queue->performAndWait([] { });
        LocalServiceFixture::TearDown();
    }

    /// A thread core's timing, queues and failure handling over this session; sent sounds counted.
    TopicDetailCore::Environment threadEnvironment()
    {
        TopicDetailCore::Environment environment;
        environment.scheduler = &scheduler;
        environment.serialQueue = queue;
        environment.notificationCenter = &center;
        environment.makeFailureHandler = makeFailureHandler();
        environment.copyToPasteboard = [](const QString&) { };
        environment.playSentSound = [this] { ++sounds; };
        environment.tokens = &tokens;
        environment.keychain = &keyChain;
        environment.identity = &identity;
        return environment;
    }

    /// A replies core's, likewise: the replies a thread opens run in the thread's time and session.
    RepliesCore::Environment repliesEnvironment()
    {
        RepliesCore::Environment environment;
        environment.scheduler = &scheduler;
        environment.makeFailureHandler = makeFailureHandler();
        environment.copyToPasteboard = [](const QString&) { };
        environment.playSentSound = [this] { ++sounds; };
        environment.tokens = &tokens;
        environment.keychain = &keyChain;
        environment.identity = &identity;
        return environment;
    }

    TopicDetailComposer::Services services() { return TopicDetailComposer::Services { &storage, &cache, manager_.get() }; }

    /// A failure handler per request over this session, as the library makes them.
    MessageScreenEnvironment::FailureHandlerFactory makeFailureHandler()
    {
        return [this](std::weak_ptr<FailureHandlerViewInput> view, std::shared_ptr<CustomErrorViewAction> action) {
            return failureHandlers().make(std::move(view), std::move(action));
        };
    }

    /// Lets answers, store writes and the thread's delays run until `condition` holds.
    bool settle(const std::function<bool()>& condition)
    {
        return waitUntil([&] {
            storage.moc()->performAndWait([](StoreContext&) { });
            queue->performAndWait([] { });
            scheduler.advance(Scheduler::Duration(500));
            return condition();
        });
    }

    /// The rows the thread shows now.
    virtual QList<MessageTableCellModel> rows() const = 0;

    QStringList texts() const
    {
        QStringList result;
        for (const MessageTableCellModel& row : rows())
            result.append(row.text);
        return result;
    }
    std::optional<int> rowIndex(const std::function<bool(const MessageTableCellModel&)>& matches) const
    {
        const QList<MessageTableCellModel> shown = rows();
        for (int index = 0; index < shown.size(); ++index) {
            if (matches(shown.at(index)))
                return index;
        }
        return std::nullopt;
    }
    std::optional<int> rowIndex(const QString& text) const
    {
        return rowIndex([&](const MessageTableCellModel& model) { return model.text == text; });
    }
    std::optional<int> rowIndex(qint64 id) const
    {
        return rowIndex([&](const MessageTableCellModel& model) { return model.id == id; });
    }
    template <class Key>
    std::optional<MessageTableCellModel> row(const Key& key) const
    {
        const std::optional<int> index = rowIndex(key);
        return index ? std::optional<MessageTableCellModel>(rows().at(*index)) : std::nullopt;
    }

    APIAccountHolder holder;
    APITopic welcome;
    FakeScheduler scheduler;
    NotificationCenter center;
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.thread");
    int sounds = 0;
};

} // namespace vimble::test
