/*
 * Runs the replies screen against the local service and checks what it shows, stores and sends.
 * The fixture registers a device and finds the seeded welcome topic and its first message. It
 * stores both as the thread would before opening the replies, then shows a host window.
 * `openReplies` builds the screen through its composer, with a fake scheduler standing in for its
 * delays. `settle` polls the store, that scheduler and the layout together, so every check after a
 * request waits on it. The helpers read the screen's rows, back title and context menu, and the
 * stored parent, and the two tests drive them.
 */
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/MessageType.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/Navigation/CustomBarButtonItem.h"
#include "Presentation/Replies/RepliesComposer.h"
#include "Presentation/Replies/RepliesComposerOutput.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Resources/Localizations.h"

#include "EndToEnd/LocalServiceFixture.h"
#include "support/Screenshots.h"
#include "support/TextInputEvents.h"

#include <QLabel>
#include <QMenu>

using namespace vimble;
using namespace vimble::test;

namespace {

/// The thread behind the replies screen, as far as the screen tells it anything.
class ThreadStandIn final : public RepliesComposerOutput {
public:
    // Keeps every message the screen hands back, in order, so a test can read the latest parent
    // with `back()`.
    void needUpdateMessage(const APIMessage& message) override { messages.push_back(message); }
    std::vector<APIMessage> messages;
};

/// The replies of the welcome topic's first message, as the replies composer builds them, in a
/// host window inside the navigation container, over the real services talking to the local
/// service; virtual time drives the screen's own delays.
class RepliesEndToEndTest : public LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        // The screen's delays run only when the test advances this scheduler; with animations off,
        // layout settles without real time passing.
        UiEnvironment::setScheduler(&scheduler);
        UiEnvironment::setAnimationsEnabled(false);
        holder = registerDevice();
        // Marks the registered user as the account holder, which the screen uses to tell its own
        // replies from others'.
        cache.setAccountHolderId(holder.user.id);

        const GetTopicsRequest topicsRequest { .limit = 20, .offset = 0 };
        const auto page = await<APITopics>([&](Handler h, auto done) { topics->getTopics(topicsRequest, h, done); });
        // Both the optional page and its optional topic list must be present before the loop reads
        // them.
        ASSERT_TRUE(page && page->chats);
        for (const APITopic& topic : *page->chats) {
            if (topic.title == QStringLiteral("Welcome to Vimble"))
                welcome = topic;
        }
        // A default topic keeps id 0, so this fails when no topic carries the welcome title.
        ASSERT_GT(welcome.id, 0);
        parent = firstMessage();
        // The seed gives the welcome message exactly two replies; the first test's row counts rest
        // on it.
        ASSERT_EQ(parent.repliesCount, 2);
        // The thread stored the topic and the message before it opened the replies.
        TopicsProvider().update(TopicUpdate { welcome, welcome.authorId }, storage);
        MessagesProvider().update(MessageUpdate { parent, welcome.id }, storage);

        // The host is shown before any screen opens, so later presentations and layouts have a
        // visible window to run in.
        host->resize(420, 720);
        host->move(100, 100);
        host->show();
    }

    void TearDown() override
    {
        // Screens go first, while the scheduler and store they were built with still exist.
        // Pending store work is then drained before the global UI settings are restored.
        container.reset();
        repliesScreen.reset();
        host.reset();
        storage.moc()->performAndWait([](StoreContext&) { });
        UiEnvironment::setAnimationsEnabled(true);
        UiEnvironment::setScheduler(nullptr);
        LocalServiceFixture::TearDown();
    }

    APIMessage firstMessage()
    {
        const GetMessagesRequest request { welcome.id, 30, true };
        const auto page
            = await<APIMessages>([&](Handler h, auto done) { messages->getFirstMessages(request, h, done); });
        // An empty or failed page yields a default message, whose zero replies count makes the
        // caller's check fail.
        return page && !page->messages.isEmpty() ? page->messages.first() : APIMessage {};
    }

    void openReplies(int pageSize)
    {
        container = std::make_shared<BaseNavigationController>();
        // A plain root controller sits under the replies screen, so the pushed screen has a level
        // to go back to and shows a back item.
        container->setViewControllers({ std::make_shared<BaseViewController>() }, false);
        KeyWindow::rootViewController(host.get())->present(container, false);
        scheduler.runUntilIdle();

        RepliesCore::Environment environment;
        environment.scheduler = &scheduler;
        // The screen gets its failure handlers from the session, so shown errors reach the
        // session's fake screen, where the tests read `alerts`.
        environment.makeFailureHandler = [this](std::weak_ptr<FailureHandlerViewInput> screen,
                                                std::shared_ptr<CustomErrorViewAction> action) {
            return failureHandlers().make(std::move(screen), std::move(action));
        };
        environment.copyToPasteboard = [this](const QString& text) { copied.push_back(text); };
        environment.playSentSound = [this] { ++sounds; };
        environment.tokens = &tokens;
        environment.keychain = &keyChain;
        environment.identity = &identity;
        repliesScreen = RepliesComposer::compose(RepliesComposerInput { container, welcome, parent, thread },
                                           RepliesComposer::Services { &storage, &cache, manager_.get() },
                                           std::move(environment))
                      .viewController();
        // The page size is set after composing and before the push, so the first load already uses
        // it.
        repliesScreen->output().setLimitReplies(pageSize);
        container->pushViewController(repliesScreen, false);
        scheduler.runUntilIdle();
    }

    /// Lets answers, store writes, the screen's delays and its layout run until `condition` holds.
    bool settle(const std::function<bool()>& condition)
    {
        // Each poll drains queued store writes, moves virtual time by 500 and lays the table out
        // before checking, so answers, delayed updates and row loading can all progress between
        // checks.
        return waitUntil([&] {
            storage.moc()->performAndWait([](StoreContext&) { });
            scheduler.advance(Scheduler::Duration(500));
            repliesScreen->tableView()->layoutIfNeeded();
            return condition();
        });
    }

    QStringList texts() const
    {
        QStringList result;
        for (const MessageTableCellModel& row : *repliesScreen->output().viewModel().cellModels)
            result.append(row.isDeleted ? QStringLiteral("<deleted>") : row.text);
        return result;
    }
    // -1 when no row has the text; row 0 holds the parent message, so the tests check for replies
    // with `> 0`.
    int row(const QString& text) const { return int(texts().indexOf(text)); }
    QString backTitle() const
    {
        auto item = std::dynamic_pointer_cast<CustomBarButtonItem>(repliesScreen->navigationItem().leftBarButtonItem());
        // Empty when the left item is not a custom button or has no model yet.
        return item && item->model() ? item->model()->data().title.value_or(QString()) : QString();
    }
    QString expectedBackTitle(qint64 count) const
    {
        // For a count of 3 this gives "3 " followed by the localized back title.
        return QString::number(count) + QLatin1Char(' ')
            + localizedString(Localizations::Replies::vimbleRepliesBackTitle);
    }
    std::optional<APIMessage> storedParent()
    {
        // Queued writes are drained first, so the count read reflects updates the screen has made.
        storage.moc()->performAndWait([](StoreContext&) { });
        const auto stored = MessagesProvider().get(storage, Message::Predicate::id(parent.id), {});
        if (!stored)
            return std::nullopt;
        APIMessage record;
        // Only the replies count and the content are copied; other fields of the returned record
        // stay default.
        record.repliesCount = stored->repliesCount;
        record.content = stored->content.value_or(QString());
        return record;
    }

    /// Opens the row's menu as a right click does and picks `action` from it.
    void choose(int row, ContextMenuActionType action)
    {
        TableView& table = *repliesScreen->tableView();
        // The point (20, 20) lies inside the table, so the request matches a right click on the
        // table.
        repliesScreen->contextMenuRequested(table, { 0, row }, table.mapToGlobal(QPoint(20, 20)));
        QMenu* popup = table.findChild<QMenu*>();
        ASSERT_TRUE(popup) << "no menu on row " << row;
        bool chosen = false;
        for (QAction* entry : popup->actions()) {
            if (entry->text() == title(action)) {
                entry->trigger();
                chosen = true;
            }
        }
        // The menu is deleted, not only closed, so the next `findChild` finds the next menu, not
        // this one.
        popup->close();
        delete popup;
        ASSERT_TRUE(chosen) << "no such entry on row " << row;
    }

    void write(const QString& text)
    {
        PlaceholderTextView& input = *repliesScreen->inputTextView();
        input.setFocus();
        // Selecting everything first makes the typed text replace what is there, such as an edited
        // reply's prefilled text.
        input.selectAll();
        test::type(input, text);
        scheduler.runUntilIdle();
    }

    // Control+Return is the keyboard shortcut that sends.
    void sendWithKeyboard() { test::press(*repliesScreen->inputTextView(), Qt::Key_Return, Qt::ControlModifier); }

    void saveScreen(const char* name)
    {
        QWidget* window = container->presentationWindow();
        ASSERT_TRUE(window);
        saveScreenshot(*window, QString::fromLatin1(name));
    }

    APIAccountHolder holder;
    APITopic welcome;
    APIMessage parent;
    FakeScheduler scheduler;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::shared_ptr<ThreadStandIn> thread = std::make_shared<ThreadStandIn>();
    std::shared_ptr<BaseNavigationController> container;
    std::shared_ptr<RepliesVC> repliesScreen;
    std::vector<QString> copied;
    int sounds = 0;
};

TEST_F(RepliesEndToEndTest, AMessagesRepliesPageSendEditAndDeleteAndTheParentsCountFollows)
{
    const QString parentText = QStringLiteral("Welcome! This is a local stand-in of the chat service.");
    const QString glad = QStringLiteral("Glad to be here");
    const QString hi = QStringLiteral("Hi everyone");
    const QString early = QStringLiteral("Written before the screen opened");

    // A third reply, so that one-reply pages leave a gap between the first and the last page.
    const auto posted = await<APIReply>([&](Handler h, auto done) {
        replies->createReply(CreateReplyRequest(welcome.id, parent.id, MessageType::text, early), h, done);
    });
    ASSERT_TRUE(posted);
    parent.repliesCount = 3;
    MessagesProvider().update(MessageUpdate { parent, welcome.id }, storage);

    // One reply a page: the first and the last page, then the gap between them fills as the rows
    // come into view, and the page after the last reply finds nothing more.
    openReplies(1);
    // Four rows: the parent message and its three replies, once the middle page has loaded as it
    // scrolled into view.
    ASSERT_TRUE(settle([&] { return texts().size() == 4; })) << texts().join(" | ").toStdString();
    EXPECT_EQ(texts(), (QStringList { parentText, glad, hi, early }));
    EXPECT_EQ(backTitle(), expectedBackTitle(3));
    EXPECT_TRUE(cache.getRepliesFetchTime(parent.id).has_value());
    // The gap is filled with the "replies/after" request, so at least one such request must have
    // been answered.
    EXPECT_FALSE(logged(QStringLiteral("GET /v1/chats/%1/messages/%2/replies/after").arg(welcome.id).arg(parent.id))
                     .isEmpty());
    saveScreen("RepliesOpened");

    // Send with the keyboard.
    write(QStringLiteral("Sent from the replies screen"));
    sendWithKeyboard();
    // Row 0 is the parent, so a row above 0 means the reply appeared. The thread's update shows
    // the parent was also handed back.
    ASSERT_TRUE(settle([&] { return row(QStringLiteral("Sent from the replies screen")) > 0 && !thread->messages.empty(); }))
        << texts().join(" | ").toStdString();
    EXPECT_EQ(storedParent()->repliesCount, 4);
    EXPECT_EQ(thread->messages.back().repliesCount, 4);
    EXPECT_EQ(backTitle(), expectedBackTitle(4));
    EXPECT_TRUE(repliesScreen->inputTextView()->text().isEmpty());
    EXPECT_EQ(sounds, 1);
    saveScreen("RepliesSent");

    // Edit it through its menu.
    choose(row(QStringLiteral("Sent from the replies screen")), ContextMenuActionType::edit);
    scheduler.runUntilIdle();
    // Choosing edit fills the input with the reply's text and shows the edit bar.
    EXPECT_EQ(repliesScreen->inputTextView()->text(), QStringLiteral("Sent from the replies screen"));
    EXPECT_FALSE(repliesScreen->editMessageView()->isHidden());
    saveScreen("RepliesEditing");
    write(QStringLiteral("Edited on the replies screen"));
    repliesScreen->sendMessageButton()->click();
    ASSERT_TRUE(settle([&] { return row(QStringLiteral("Edited on the replies screen")) > 0; }))
        << texts().join(" | ").toStdString();
    EXPECT_TRUE(repliesScreen->editMessageView()->isHidden());
    // After the edit is saved, the input is back in new-message mode.
    EXPECT_TRUE(repliesScreen->output().viewModel().messageInputViewMode->isNew());

    // Copy another's reply; its menu offers no edit or delete.
    choose(row(glad), ContextMenuActionType::copy);
    // Copying goes through the environment's pasteboard hook, so only that one text is recorded.
    EXPECT_EQ(copied, std::vector<QString> { glad });

    // Delete the edited reply: its row stays, without height, and the count goes down.
    choose(row(QStringLiteral("Edited on the replies screen")), ContextMenuActionType::delete_);
    ASSERT_TRUE(settle([&] { return texts().last() == QStringLiteral("<deleted>"); }))
        << texts().join(" | ").toStdString();
    // A deleted reply keeps its row with zero height, so the row indexes of the others do not
    // change.
    EXPECT_EQ(repliesScreen->tableView()->rectForRow({ 0, int(texts().size()) - 1 }).height(), 0);
    EXPECT_EQ(storedParent()->repliesCount, 3);
    // The back title follows the stored count after a delay, so it is awaited rather than read at
    // once.
    ASSERT_TRUE(settle([&] { return backTitle() == expectedBackTitle(3); }));
    saveScreen("RepliesDeleted");

    // The service counts the same.
    EXPECT_EQ(firstMessage().repliesCount, 3);
    // No failure handler showed an alert during the whole run.
    EXPECT_TRUE(screen->alerts.empty());
}

TEST_F(RepliesEndToEndTest, EveryOpeningBuildsItsOwnScreenAndAsksNothingBeforeItLoads)
{
    const RepliesComposer::Services services { &storage, &cache, manager_.get() };
    // No container, thread or environment is given, so composing alone must neither show nor load
    // anything.
    auto first = RepliesComposer::compose(RepliesComposerInput { {}, welcome, parent, {} }, services, {}).viewController();
    auto second = RepliesComposer::compose(RepliesComposerInput { {}, welcome, parent, {} }, services, {}).viewController();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(&first->output(), &second->output());
    EXPECT_NE(&first->output().viewModel(), &second->output().viewModel());
    EXPECT_FALSE(first->isViewLoaded());
    EXPECT_EQ(first->nibName(), QStringLiteral("RepliesView"));
    const QString replyPages = QStringLiteral("GET /v1/chats/%1/messages/%2/replies/first").arg(welcome.id).arg(parent.id);
    // Composing without showing the screen must send no request for the first page of replies.
    EXPECT_TRUE(logged(replyPages).isEmpty());
}

} // namespace
