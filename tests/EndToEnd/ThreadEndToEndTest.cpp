#include "Presentation/TopicDetail/TopicDetailComposer.h"

#include "ThreadFixture.h"
#include "support/FakeThreadView.h"

using namespace vimble;
using namespace vimble::test;

namespace {

/// A thread as its composer builds it, over the real message and report services talking to the
/// local service, the store in memory and virtual time for the core's own delays.
class ThreadEndToEndTest : public WelcomeTopicTest {
protected:
    void TearDown() override
    {
        core.reset();
        WelcomeTopicTest::TearDown();
    }

    void openThread(int pageSize)
    {
        core = TopicDetailComposer::makeCore(TopicDetailComposerInput { {}, welcome }, services(), threadEnvironment());
        core->setLimitMessages(pageSize);
        core->setView(view);
        core->viewDidLoad();
    }

    QList<MessageTableCellModel> rows() const override { return *core->viewModel().messagesCellModels; }

    std::shared_ptr<FakeThreadView> view = std::make_shared<FakeThreadView>();
    std::shared_ptr<TopicDetailCore> core;
};

TEST_F(ThreadEndToEndTest, ASeededTopicPagesSendsEditsLikesAndDeletes)
{
    const QString welcomeText = QStringLiteral("Welcome! This is a local stand-in of the chat service.");
    const QString anna = QStringLiteral("Hello from Anna!");
    const QString question = QStringLiteral("Is there a dark theme?");

    // Two at a time: the first page, then the page after its last message.
    openThread(2);
    ASSERT_TRUE(settle([&] { return texts().size() == 2; })) << texts().join(" | ").toStdString();
    EXPECT_EQ(texts(), (QStringList { welcomeText, anna }));
    ASSERT_TRUE(row(anna).has_value());
    EXPECT_TRUE(cache.getAllMessagesFetchTime(welcome.id).has_value());
    core->needLoadMoreMessages(1);
    ASSERT_TRUE(settle([&] { return texts().size() == 3; })) << texts().join(" | ").toStdString();
    EXPECT_EQ(texts().last(), question);
    EXPECT_EQ(row(anna)->likesCount, 1);
    EXPECT_EQ(row(anna)->authorName, QStringLiteral("Anna"));

    // Send: the thread restarts newest first with the new message on top.
    core->viewModel().inputText = QStringLiteral("Written in the thread");
    core->sendMessageButtonTapped();
    ASSERT_TRUE(settle([&] { return !texts().isEmpty() && texts().first() == QStringLiteral("Written in the thread"); }))
        << texts().join(" | ").toStdString();
    EXPECT_EQ(*core->viewModel().currentFilter, FilterMessagesType::newest);
    EXPECT_TRUE(core->viewModel().inputText->isEmpty());
    EXPECT_EQ(sounds, 1);
    const MessageTableCellModel sent = *row(QStringLiteral("Written in the thread"));
    EXPECT_TRUE(sent.isCurrentUserMessage);

    // Edit it.
    core->didTappedMessageAction(ContextMenuActionType::edit, sent.id);
    EXPECT_EQ(*core->viewModel().inputText, QStringLiteral("Written in the thread"));
    core->viewModel().inputText = QStringLiteral("Edited in the thread");
    core->sendMessageButtonTapped();
    ASSERT_TRUE(settle([&] { return row(QStringLiteral("Edited in the thread")).has_value(); }));
    EXPECT_TRUE(core->viewModel().messageInputViewMode->isNew());

    // Like Anna's message; the service's count comes back with the next refresh.
    core->likeButtonTapped(row(anna)->id, true);
    EXPECT_EQ(row(anna)->likesCount, 2);
    ASSERT_TRUE(settle([&] { return logged(QStringLiteral("POST /v1/likes/likeMessage")).size() == 1; }));
    EXPECT_EQ(logged(QStringLiteral("POST /v1/likes/likeMessage")), QStringList { QStringLiteral("200") });

    // Delete the edited message: it stays, marked deleted.
    core->didTappedMessageAction(ContextMenuActionType::delete_, sent.id);
    ASSERT_TRUE(settle([&] {
        const auto edited = row(QStringLiteral("Edited in the thread"));
        return edited && edited->isDeleted;
    }));

    // A fresh thread of the same topic shows what the service kept.
    core.reset();
    storage.clearAllEntities();
    TopicsProvider().update(TopicUpdate { welcome, welcome.authorId }, storage);
    openThread(30);
    ASSERT_TRUE(settle([&] { return texts().size() == 4; })) << texts().join(" | ").toStdString();
    ASSERT_TRUE(row(anna).has_value());
    EXPECT_EQ(row(anna)->likesCount, 2);
    EXPECT_EQ(row(anna)->isLiked, true);
    // The service keeps a deleted message's place and drops its text.
    ASSERT_TRUE(row(sent.id).has_value());
    EXPECT_TRUE(row(sent.id)->isDeleted);
    EXPECT_TRUE(row(sent.id)->text.isEmpty());
    EXPECT_TRUE(view->alerts.empty()) << view->alerts.front().toStdString();
}

} // namespace
