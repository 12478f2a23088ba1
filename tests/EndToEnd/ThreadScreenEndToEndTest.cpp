#include "Common/FoundationExtensions.h"
#include "Persistance/Models/MessageType.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/PreferredHeight.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Messages/ContextMenuActionType.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Replies/RepliesComposer.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Presentation/Replies/RepliesViewOutput.h"
#include "Presentation/TopicDetail/FilterMessagesButton.h"
#include "Presentation/TopicDetail/TopicDetailComposer.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include "support/PointerEvents.h"
#include "support/Screenshots.h"
#include "support/TextInputEvents.h"
#include "ThreadFixture.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

using namespace vimble;
using namespace vimble::test;
using namespace std::chrono_literals;

namespace {

/// The thread screen as the library shows it: its composer's screen inside a navigation container
/// presented over a host window, talking to the local service through the real services, the store
/// in memory, and virtual time for the screen's and the core's delays.
class ThreadScreenEndToEndTest : public WelcomeTopicTest {
protected:
    void SetUp() override
    {
        WelcomeTopicTest::SetUp();
        UiEnvironment::setScheduler(&scheduler);
        UiEnvironment::setAnimationsEnabled(false);
        host->resize(420, 760);
        // Away from the pointer, which the offscreen platform keeps in the top left corner.
        host->move(100, 100);
        host->show();
    }

    void TearDown() override
    {
        screen.reset();
        if (container && container->presentingViewController())
            container->presentingViewController()->dismiss(false);
        container.reset();
        host.reset();
        scheduler.runUntilIdle();
        UiEnvironment::setAnimationsEnabled(true);
        UiEnvironment::setScheduler(nullptr);
        WelcomeTopicTest::TearDown();
    }

    void openThread(int pageSize) { openThread(pageSize, welcome); }
    void openThread(int pageSize, const APITopic& topic)
    {
        container = std::make_shared<BaseNavigationController>();
        TopicDetailCore::Environment environment = threadEnvironment();
        // A message's replies over the same services, paged as the test asks.
        environment.makeRepliesScreen = [this](std::weak_ptr<TransitionHandlerProtocol> handler, const APITopic& topic,
                                               const APIMessage& message, std::weak_ptr<RepliesComposerOutput> output) {
            std::shared_ptr<RepliesVC> opened
                = RepliesComposer::compose(RepliesComposerInput { std::move(handler), topic, message, std::move(output) },
                                           services(), repliesEnvironment())
                      .viewController();
            opened->output().setLimitReplies(repliesPageSize);
            return std::shared_ptr<ViewController>(opened);
        };
        TopicDetailComposer composer
            = TopicDetailComposer::compose(TopicDetailComposerInput { container, topic }, services(), std::move(environment));
        screen = composer.viewController();
        screen->output().setLimitMessages(pageSize);
        container->setViewControllers({ screen }, false);
        container->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
        KeyWindow::rootViewController(host.get())->present(container, false);
    }

    void closeThread()
    {
        container->presentingViewController()->dismiss(false);
        container.reset();
        screen.reset();
        scheduler.runUntilIdle();
    }

    /// A topic of the holder's with messages "Message 1" to "Message <count>", oldest first,
    /// stored as the topics list stores it.
    APITopic topicWithMessages(const QString& title, int count)
    {
        const auto topic = await<APITopic>([&](Handler h, auto done) { topics->createTopic({ .title = title }, h, done); });
        EXPECT_TRUE(topic);
        if (!topic)
            return {};
        QStringList contents;
        for (int index = 1; index <= count; ++index)
            contents.append(QStringLiteral("Message %1").arg(index));
        control().writeMessages(holder.user.id, topic->id, contents);
        TopicsProvider().update(TopicUpdate { *topic, topic->authorId }, storage);
        return *topic;
    }

    /// Lets the local service answer what the screen asked, as fast as it does; the person's
    /// time stands still meanwhile, and moves only with `scheduler`.
    void answersIn()
    {
        // Quiet twice over a few milliseconds: nothing being served, nothing newly answered.
        int quietChecks = 0;
        qsizetype seen = -1;
        for (int check = 0; check < 2000 && quietChecks < 2; ++check) {
            storage.moc()->performAndWait([](StoreContext&) { });
            queue->performAndWait([] { });
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qsizetype answered = answeredCount();
            quietChecks = answered == seen && control().idle() ? quietChecks + 1 : 0;
            seen = answered;
            QThread::msleep(2);
        }
    }
    qsizetype answeredCount()
    {
        std::lock_guard lock(logMutex_);
        return log_.size();
    }

    /// The person waits `interval` before the next key.
    void wait(std::chrono::milliseconds interval)
    {
        // In steps of a loopback's round trip or so: a page asked for on the way is answered
        // within the step.
        for (auto waited = 0ms; waited < interval; waited += 20ms) {
            scheduler.advance(std::min(20ms, interval - waited));
            answersIn();
        }
    }

    /// Saves what the window shows as build/screens/Thread-<name>.png.
    void saveScreen(const QString& name, QWidget* widget = nullptr)
    {
        scheduler.advance(1s);
        // Layouts settle on the event loop, as they do between a user's actions.
        QCoreApplication::processEvents();
        QWidget* shown = widget ? widget : screen->view()->window();
        EXPECT_TRUE(saveScreenshot(*shown, QStringLiteral("Thread-") + name)) << name.toStdString();
    }

    TableView& table() const { return *screen->tableView(); }
    QList<MessageTableCellModel> rows() const override { return screen->shownRows(); }

    /// The message row on screen, scrolled into view first.
    MessageTableCell* cell(int row)
    {
        table().scrollToRow(IndexPath { 0, row }, TableView::ScrollPosition::middle, false);
        return qobject_cast<MessageTableCell*>(table().cellForRow(IndexPath { 0, row }));
    }

    /// A right click on the row, and the menu it opens.
    QMenu* openMenu(int row)
    {
        if (!cell(row))
            return nullptr;
        const QPoint point = table().rectForRow(IndexPath { 0, row }).center() - table().contentOffset();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, table().viewport()->mapToGlobal(point));
        QApplication::sendEvent(table().viewport(), &event);
        return screen->activeContextMenu();
    }

    static QAction* action(QMenu* menu, Localizations::TopicDetail title)
    {
        for (QAction* entry : menu->actions()) {
            if (entry->text() == localizedString(title))
                return entry;
        }
        return nullptr;
    }

    FilterMessagesButton* filterButton(FilterMessagesType type) const
    {
        for (FilterMessagesButton* button : screen->topicExpandedView()->filterButtons()) {
            if (button->type() == type)
                return button;
        }
        return nullptr;
    }

    /// The replies on top of the thread, if they are.
    std::shared_ptr<RepliesVC> repliesScreen() const
    {
        if (!container || !container->topViewController())
            return nullptr;
        return std::dynamic_pointer_cast<RepliesVC>(container->topViewController()->shared_from_this());
    }
    QStringList replyTexts() const
    {
        QStringList result;
        if (const std::shared_ptr<RepliesVC> shown = repliesScreen()) {
            for (const MessageTableCellModel& row : *shown->output().viewModel().cellModels)
                result.append(row.isDeleted ? QStringLiteral("<deleted>") : row.text);
        }
        return result;
    }
    /// A right click on a row of the replies, and the entry `title` of the menu it opens.
    void chooseOnReply(int row, ContextMenuActionType title)
    {
        const std::shared_ptr<RepliesVC> shown = repliesScreen();
        ASSERT_TRUE(shown);
        TableView& table = *shown->tableView();
        table.scrollToRow(IndexPath { 0, row }, TableView::ScrollPosition::middle, false);
        const QPoint point = table.rectForRow(IndexPath { 0, row }).center() - table.contentOffset();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, table.viewport()->mapToGlobal(point));
        QApplication::sendEvent(table.viewport(), &event);
        QMenu* menu = table.findChild<QMenu*>();
        ASSERT_TRUE(menu) << "no menu on reply row " << row;
        QAction* chosen = nullptr;
        for (QAction* entry : menu->actions()) {
            if (entry->text() == vimble::title(title))
                chosen = entry;
        }
        ASSERT_TRUE(chosen) << "no such entry on reply row " << row;
        chosen->trigger();
        menu->close();
        delete menu;
    }
    void writeReply(const QString& text)
    {
        PlaceholderTextView& input = *repliesScreen()->inputTextView();
        input.setFocus();
        pressSequence(input, QKeySequence::SelectAll);
        type(input, text);
        scheduler.runUntilIdle();
    }

    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::shared_ptr<BaseNavigationController> container;
    std::shared_ptr<TopicDetailVC> screen;
    int repliesPageSize = 30;
};

TEST_F(ThreadScreenEndToEndTest, TheThreadScreenPagesSendsEditsLikesDeletesAndFilters)
{
    const QString welcomeText = QStringLiteral("Welcome! This is a local stand-in of the chat service.");
    const QString anna = QStringLiteral("Hello from Anna!");
    const QString question = QStringLiteral("Is there a dark theme?");

    // Two at a time: the first page shows, and its last row asks for the page after it.
    openThread(2);
    ASSERT_TRUE(settle([&] { return texts().size() == 3; })) << texts().join(" | ").toStdString();
    EXPECT_EQ(texts(), (QStringList { welcomeText, anna, question }));
    ASSERT_NE(cell(0), nullptr);
    EXPECT_EQ(cell(0)->findChild<QLabel*>(QStringLiteral("messageTextView"))->text(), welcomeText);
    EXPECT_EQ(screen->topicExpandedView()->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), welcome.title);
    EXPECT_TRUE(screen->sendButtonContainerStackView()->isHidden());
    saveScreen(QStringLiteral("01-opened"));

    // Type and send: the thread restarts newest first with the new message on top.
    PlaceholderTextView& input = *screen->inputTextView();
    input.setFocus();
    type(input, QStringLiteral("Written on the thread screen"));
    ASSERT_TRUE(settle([&] { return !screen->sendButtonContainerStackView()->isHidden(); }));
    saveScreen(QStringLiteral("02-typed"));
    screen->sendMessageButton()->click();
    ASSERT_TRUE(settle([&] { return !texts().isEmpty() && texts().first() == QStringLiteral("Written on the thread screen"); }))
        << texts().join(" | ").toStdString();
    EXPECT_EQ(*screen->output().viewModel().currentFilter, FilterMessagesType::newest);
    EXPECT_TRUE(filterButton(FilterMessagesType::newest)->isSelected());
    EXPECT_TRUE(input.text().isEmpty());
    EXPECT_TRUE(screen->sendButtonContainerStackView()->isHidden());
    EXPECT_EQ(sounds, 1);
    const qint64 sentId = rows().first().id;
    saveScreen(QStringLiteral("03-sent"));

    // Edit it from its menu; Ctrl+Enter saves.
    QMenu* menu = openMenu(*rowIndex(sentId));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action(menu, Localizations::TopicDetail::vimbleMessageActionDelete), nullptr);
    saveScreen(QStringLiteral("04-menu"), menu);
    action(menu, Localizations::TopicDetail::vimbleMessageActionEdit)->trigger();
    menu->close();
    ASSERT_TRUE(settle([&] { return input.text() == QStringLiteral("Written on the thread screen"); }));
    EXPECT_TRUE(screen->editMessageView()->isVisible());
    saveScreen(QStringLiteral("05-editing"));
    pressSequence(input, QKeySequence::SelectAll);
    type(input, QStringLiteral("Edited on the thread screen"));
    press(input, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(settle([&] { return rowIndex(QStringLiteral("Edited on the thread screen")).has_value(); }))
        << texts().join(" | ").toStdString();
    ASSERT_TRUE(settle([&] { return input.text().isEmpty() && !screen->editMessageView()->isVisible(); }));
    saveScreen(QStringLiteral("06-edited"));

    // Like Anna's message with its row's button.
    const qint64 annaLikes = row(anna)->likesCount.value_or(0);
    MessageTableCell* annaCell = cell(*rowIndex(anna));
    ASSERT_NE(annaCell, nullptr);
    annaCell->findChild<QAbstractButton*>(QStringLiteral("likeButton"))->click();
    ASSERT_TRUE(settle([&] {
        const std::optional<MessageTableCellModel> liked = row(anna);
        return liked && liked->likesCount == annaLikes + 1 && liked->isLiked == true;
    }));
    ASSERT_TRUE(settle([&] { return logged(QStringLiteral("POST /v1/likes/likeMessage")).size() == 1; }));
    EXPECT_EQ(cell(*rowIndex(anna))->findChild<QAbstractButton*>(QStringLiteral("likeButton"))->text(),
              QString::number(annaLikes + 1));
    saveScreen(QStringLiteral("07-liked"));

    // Delete the edited message: its row stays, empty and of no height.
    menu = openMenu(*rowIndex(sentId));
    ASSERT_NE(menu, nullptr);
    action(menu, Localizations::TopicDetail::vimbleMessageActionDelete)->trigger();
    menu->close();
    ASSERT_TRUE(settle([&] {
        const std::optional<MessageTableCellModel> deleted = row(sentId);
        return deleted && deleted->isDeleted;
    }));
    EXPECT_EQ(table().rectForRow(IndexPath { 0, *rowIndex(sentId) }).height(), 0);
    saveScreen(QStringLiteral("08-deleted"));

    // Filters: own messages (all deleted: the stub), most liked, and the selected one again.
    QTest::mouseClick(filterButton(FilterMessagesType::my), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return table().findChild<StubView*>() != nullptr; })) << texts().join(" | ").toStdString();
    EXPECT_EQ(table().findChild<StubView*>()->stubModel(), StubModel(StubType::noMyMessages, false));
    EXPECT_EQ(ViewAlpha::alpha(table()), 1.0);
    saveScreen(QStringLiteral("09-my"));

    QTest::mouseClick(filterButton(FilterMessagesType::top), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !rows().isEmpty() && table().findChild<StubView*>() == nullptr; }));
    for (qsizetype row = 1; row < rows().size(); ++row)
        EXPECT_GE(rows().at(row - 1).likesCount, rows().at(row).likesCount) << "the most liked first";
    EXPECT_TRUE(filterButton(FilterMessagesType::top)->isSelected());
    EXPECT_FALSE(filterButton(FilterMessagesType::my)->isSelected());
    saveScreen(QStringLiteral("10-top"));

    QTest::mouseClick(filterButton(FilterMessagesType::top), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return texts().size() == 4 && texts().first() == welcomeText; }))
        << texts().join(" | ").toStdString();
    EXPECT_EQ(*screen->output().viewModel().currentFilter, FilterMessagesType::notSelected);
    for (FilterMessagesButton* button : screen->topicExpandedView()->filterButtons())
        EXPECT_FALSE(button->isSelected()) << rawValue(button->type());
    saveScreen(QStringLiteral("11-unfiltered"));

    // The header collapses while the list is dragged up and snaps when the drag ends.
    QWidget& viewport = *table().viewport();
    const QPoint start(200, 300);
    QMouseEvent down(QEvent::MouseButtonPress, start, viewport.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&viewport, &down);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = start - QPoint(0, 40 * step);
        QMouseEvent move(QEvent::MouseMove, at, viewport.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &move);
    }
    const QPoint end = start - QPoint(0, 160);
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport.mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&viewport, &release);
    ASSERT_TRUE(settle([&] { return screen->topicExpandedHeight() == TopicDetailVC::Constants::minExpandedViewHeight; }));
    saveScreen(QStringLiteral("12-collapsed"));

    // Ctrl+Home, the desktop's tap on the status bar: the header opens and the first row shows.
    press(table(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(settle([&] { return screen->topicExpandedHeight() == TopicDetailVC::Constants::maxExpandedViewHeight; }));
    EXPECT_EQ(table().indexPathForRow(QPoint(10, 25)), (IndexPath { 0, 0 }));
    EXPECT_EQ(container->presentedViewController(), nullptr) << "no alert came up";

    // Closing the screen ends its core, which asks the topics list to refresh, once.
    int refreshes = 0;
    Cancellable observation = center.observe(NotificationNames::needUpdateTopics(), [&](const Notification&) { ++refreshes; });
    std::weak_ptr<TopicDetailCore> core = dynamic_cast<TopicDetailCore&>(screen->output()).weak_from_this();
    ASSERT_FALSE(core.expired());
    container->presentingViewController()->dismiss(false);
    container.reset();
    screen.reset();
    scheduler.runUntilIdle();
    EXPECT_TRUE(core.expired());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ThreadScreenEndToEndTest, AMessagesRepliesOpenFromItsRowAndTheThreadShowsTheirNewCount)
{
    const QString welcomeText = QStringLiteral("Welcome! This is a local stand-in of the chat service.");
    const QString early = QStringLiteral("Written before the thread opened");
    openThread(30);
    ASSERT_TRUE(settle([&] { return rowIndex(welcomeText).has_value(); })) << texts().join(" | ").toStdString();
    const qint64 parentId = row(welcomeText)->id;
    // A third reply, so that one-reply pages leave a gap between the first and the last page; a
    // pull on the thread brings its count.
    ASSERT_TRUE(await<APIReply>([&](Handler h, auto done) {
        replies->createReply(CreateReplyRequest(welcome.id, parentId, MessageType::text, early), h, done);
    }));
    screen->output().needRefreshMessages(FilterMessagesType::notSelected, true);
    ASSERT_TRUE(settle([&] { return row(welcomeText)->commentsCount == 3; }));

    // The row's comment button opens the replies, one reply a page: the first and the last page,
    // then the gap between them fills as the rows come into view.
    repliesPageSize = 1;
    MessageTableCell* welcomeCell = cell(*rowIndex(welcomeText));
    ASSERT_NE(welcomeCell, nullptr);
    EXPECT_EQ(welcomeCell->findChild<QAbstractButton*>(QStringLiteral("commentsButton"))->text(), QStringLiteral("3"));
    welcomeCell->findChild<QAbstractButton*>(QStringLiteral("commentsButton"))->click();
    ASSERT_TRUE(settle([&] { return repliesScreen() != nullptr; }));
    ASSERT_TRUE(settle([&] {
        repliesScreen()->tableView()->layoutIfNeeded();
        return replyTexts().size() == 4;
    })) << replyTexts().join(" | ").toStdString();
    EXPECT_EQ(replyTexts(),
              (QStringList { welcomeText, QStringLiteral("Glad to be here"), QStringLiteral("Hi everyone"), early }));
    saveScreen(QStringLiteral("13-replies"));

    // Two replies sent, the second edited, the first deleted.
    RepliesVC& replies = *repliesScreen();
    for (const QString& text : { QStringLiteral("First from the thread"), QStringLiteral("Second from the thread") }) {
        writeReply(text);
        press(*replies.inputTextView(), Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(settle([&] { return replyTexts().contains(text) && replies.inputTextView()->text().isEmpty(); }))
            << replyTexts().join(" | ").toStdString();
    }
    saveScreen(QStringLiteral("14-replies-sent"));
    chooseOnReply(int(replyTexts().indexOf(QStringLiteral("Second from the thread"))), ContextMenuActionType::edit);
    ASSERT_TRUE(settle([&] { return replies.inputTextView()->text() == QStringLiteral("Second from the thread"); }));
    EXPECT_TRUE(replies.editMessageView()->isVisible());
    saveScreen(QStringLiteral("15-replies-editing"));
    writeReply(QStringLiteral("Second, edited"));
    replies.sendMessageButton()->click();
    ASSERT_TRUE(settle([&] { return replyTexts().contains(QStringLiteral("Second, edited")); }))
        << replyTexts().join(" | ").toStdString();
    ASSERT_TRUE(settle([&] { return !replies.editMessageView()->isVisible(); }));
    chooseOnReply(int(replyTexts().indexOf(QStringLiteral("First from the thread"))), ContextMenuActionType::delete_);
    ASSERT_TRUE(settle([&] { return replyTexts().contains(QStringLiteral("<deleted>")); }))
        << replyTexts().join(" | ").toStdString();
    saveScreen(QStringLiteral("16-replies-deleted"));

    // Back in the thread, the message counts the reply that stayed.
    const QString backTitle = QStringLiteral("4 ") + localizedString(Localizations::Replies::vimbleRepliesBackTitle);
    QAbstractButton* back = nullptr;
    ASSERT_TRUE(settle([&] {
        for (QAbstractButton* button : container->view()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == backTitle)
                back = button;
        }
        return back != nullptr;
    })) << [&] {
        QStringList shown;
        for (QAbstractButton* button : container->view()->findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                shown << button->text();
        }
        return shown.join(QStringLiteral(" | ")).toStdString();
    }();
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return container->topViewController() == screen.get(); }));
    ASSERT_TRUE(settle([&] { return row(welcomeText)->commentsCount == 4; }));
    EXPECT_EQ(cell(*rowIndex(welcomeText))->findChild<QAbstractButton*>(QStringLiteral("commentsButton"))->text(),
              QStringLiteral("4"));
    saveScreen(QStringLiteral("17-back"));
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(container->presentedViewController(), nullptr) << "no alert came up";
}

TEST_F(ThreadScreenEndToEndTest, EndPressedAgainAndAgainReachesTheLastOfTwoHundredMessages)
{
    // End, a pause, End again, as pages come in; or the wheel spun down a screen at a time.
    const struct {
        std::chrono::milliseconds interval;
        bool wheel;
    } cases[] { { 120ms, false }, { 250ms, false }, { 400ms, false }, { 120ms, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval.count());
        SCOPED_TRACE(c.wheel ? "wheel" : "End");
        const QString name = QStringLiteral("%1 every %2 ms").arg(c.wheel ? "Wheel" : "End").arg(c.interval.count());
        openThread(30, topicWithMessages(name, 200));
        ASSERT_TRUE(settle([&] { return texts().size() == 30; })) << texts().size();
        ASSERT_EQ(texts().first(), QStringLiteral("Message 1"));

        const IndexPath last { 0, 199 };
        const auto atTheEnd = [&] {
            return texts().size() == 200 && table().isRowInView(last) && (c.wheel || table().currentRow() == last);
        };
        table().setFocus(Qt::TabFocusReason);
        int steps = 0;
        for (; steps < 120 && !atTheEnd(); ++steps) {
            if (c.wheel)
                test::wheelAt(table(), QPoint(200, 300), -10);
            else
                QTest::keyClick(&table(), Qt::Key_End);
            answersIn();
            wait(c.interval);
        }
        EXPECT_TRUE(atTheEnd()) << texts().size() << " rows after " << steps << " steps";
        EXPECT_EQ(texts().value(199).toStdString(), "Message 200");
        const QStringList shown = texts();
        EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), 200) << "each message once";
        if (c.interval == 120ms && !c.wheel)
            saveScreen(QStringLiteral("19-end-reached"));
        closeThread();
    }
}

TEST_F(ThreadScreenEndToEndTest, PageKeysGoThroughTwoHundredMessagesOrRepliesAViewAtATime)
{
    // Page Down or Page Up every 120 ms from one end to the other, as pages come in (the replies
    // open with their first and last pages and fill the gap between): each press moves the
    // current row about a view on, and every row it passes is in view once it has, so that each
    // message is seen on the way; the replies' estimated heights are far from their real ones.
    const struct {
        const char* name;
        bool replies;
        bool down;  // from the first row to the last
        bool up;  // from the last row to the first
    } cases[] {
        { "thread", false, true, false },
        { "replies", true, true, true },
        { "replies from the end", true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const APITopic topic = topicWithMessages(QString::fromLatin1(c.name), c.replies ? 1 : 200);
        const QString item = c.replies ? QStringLiteral("Reply %1") : QStringLiteral("Message %1");
        if (c.replies) {
            const GetMessagesRequest request { topic.id, 30, true };
            const auto page
                = await<APIMessages>([&](Handler h, auto done) { messages->getFirstMessages(request, h, done); });
            ASSERT_TRUE(page && page->messages.size() == 1);
            QStringList contents;
            for (int index = 1; index <= 200; ++index)
                contents.append(item.arg(index));
            control().writeMessages(holder.user.id, topic.id, contents, page->messages.first().id);
        }
        openThread(30, topic);
        ASSERT_TRUE(settle([&] { return !texts().isEmpty(); }));
        if (c.replies) {
            MessageTableCell* parent = cell(0);
            ASSERT_NE(parent, nullptr);
            parent->findChild<QAbstractButton*>(QStringLiteral("commentsButton"))->click();
            // The parent, the first page and the last.
            ASSERT_TRUE(settle([&] { return repliesScreen() && replyTexts().size() == 61; }));
        }
        TableView& list = c.replies ? *repliesScreen()->tableView() : table();
        // What the table shows, which may trail the screen's model by a turn.
        const auto shown = [&] {
            QStringList result;
            for (const MessageTableCellModel& row : c.replies ? repliesScreen()->shownRows() : rows())
                result.append(row.text);
            return result;
        };
        const auto wholeInView = [&](int row) {
            const QRect rect = list.rectForRow(IndexPath { 0, row }).translated(0, -list.contentOffset().y());
            return rect.height() > 0 && list.viewport()->rect().contains(rect);
        };
        const auto currentText = [&] { return list.currentRow() ? shown().value(list.currentRow()->row) : QString(); };
        QSet<QString> seen;
        const auto lookAround = [&] {
            const QStringList now = shown();
            for (int row = 0; row < now.size(); ++row) {
                if (wholeInView(row))
                    seen.insert(now[row]);
            }
        };
        // Presses of `key` until the current row shows `last`; how many of them moved it.
        const auto pageTo = [&](Qt::Key key, const QString& last) {
            int moves = 0;
            for (int presses = 0; presses < 300 && currentText() != last; ++presses) {
                const int from = list.currentRow()->row;
                const qsizetype rowsBefore = shown().size();
                QTest::keyClick(&list, key);
                const int to = list.currentRow()->row;
                const QStringList now = shown();
                QStringList unseen;
                for (int row = std::min(from, to) + 1; row < std::max(from, to); ++row) {
                    if (!wholeInView(row))
                        unseen.append(now[row]);
                }
                EXPECT_TRUE(wholeInView(to)) << now.value(to).toStdString();
                EXPECT_TRUE(unseen.isEmpty()) << now.value(from).toStdString() << " to " << now.value(to).toStdString()
                                              << " passed " << unseen.join(", ").toStdString();
                lookAround();
                if (to == from) {
                    // Held at the end of the rows that came, or at a gap in them: the person waits
                    // for the rows, however long a busy machine takes to bring them.
                    EXPECT_TRUE(settle([&] { return shown().size() > rowsBefore; })) << now.value(to).toStdString();
                } else {
                    // 120 ms to the next press, the answers on their way let in twice meanwhile.
                    ++moves;
                    for (int half = 0; half < 2; ++half) {
                        answersIn();
                        scheduler.advance(60ms);
                    }
                }
                lookAround();
            }
            return moves;
        };
        const auto everyOneSeen = [&] {
            QStringList missed;
            for (int index = 1; index <= 200; ++index) {
                if (!seen.contains(item.arg(index)))
                    missed.append(item.arg(index));
            }
            return missed.join(", ").toStdString();
        };

        list.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&list, c.down ? Qt::Key_Home : Qt::Key_End);
        lookAround();
        const QString first = shown().value(0);
        // A view at a time, not a row.
        if (c.down) {
            EXPECT_LT(pageTo(Qt::Key_PageDown, item.arg(200)), 100);
            EXPECT_EQ(currentText(), item.arg(200));
            EXPECT_EQ(shown().size(), c.replies ? 201 : 200);
            EXPECT_EQ(everyOneSeen(), "") << "never in view";
            if (c.replies)
                saveScreen(QStringLiteral("20-replies-paged-down"));
        }
        if (c.up) {
            EXPECT_LT(pageTo(Qt::Key_PageUp, first), 100);
            EXPECT_EQ(currentText(), first);
            EXPECT_EQ(everyOneSeen(), "") << "never in view";
            if (!c.down)
                saveScreen(QStringLiteral("21-replies-paged-up"));
        }
        closeThread();
    }
}

TEST_F(ThreadScreenEndToEndTest, RowsSentInQuickSuccessionAreAsHighAsTheirText)
{
    openThread(30);
    ASSERT_TRUE(settle([&] { return !texts().isEmpty(); })) << texts().join(" | ").toStdString();

    // A dozen two-line messages, each sent as soon as the last one left the input, while the
    // list still takes in the ones before.
    PlaceholderTextView& input = *screen->inputTextView();
    QStringList sent;
    for (int index = 1; index <= 12; ++index) {
        const QString text = QStringLiteral("Message %1 is long enough to wrap onto a second line of its bubble").arg(index)
            + (index % 3 == 0 ? QStringLiteral(", and this one goes on to a third line as well") : QString());
        input.setFocus();
        type(input, text);
        ASSERT_TRUE(waitUntil([&] {
            scheduler.advance(Scheduler::Duration(10));
            return !screen->sendButtonContainerStackView()->isHidden() && !screen->sendMessageButton()->isLoading();
        })) << index;
        press(input, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] {
            scheduler.advance(Scheduler::Duration(10));
            return input.text().isEmpty();
        })) << index;
        sent.append(text);
    }
    ASSERT_TRUE(settle([&] {
        const QStringList shown = texts();
        return std::all_of(sent.cbegin(), sent.cend(), [&](const QString& text) { return shown.contains(text); });
    })) << texts().join(" | ").toStdString();
    // Scrolled down and back, as one reads: rows leave and their cells come back for others.
    for (int step = 0; step < 12; ++step)
        wheelAt(table(), QPoint(200, 200), -1);
    for (int step = 0; step < 12; ++step)
        wheelAt(table(), QPoint(200, 200), 1);
    saveScreen(QStringLiteral("18-sent-quickly"));

    // Each row on screen is as high as a row made afresh for its message at its width.
    const QList<MessageTableCellModel> shown = rows();
    int compared = 0;
    for (const IndexPath& indexPath : table().indexPathsForVisibleRows()) {
        const MessageTableCellModel& model = shown.at(indexPath.row);
        if (model.isDeleted)
            continue;
        std::unique_ptr<MessageTableCell> fresh = R::nib::messageTableCell(nullptr);
        ASSERT_TRUE(fresh);
        fresh->setParent(table().viewport());
        fresh->hide();
        fresh->configure(model);
        const QRect rect = table().rectForRow(indexPath);
        EXPECT_EQ(rect.height(), preferredHeight(*fresh, rect.width())) << model.text.toStdString();
        EXPECT_EQ(table().cellForRow(indexPath)->height(), rect.height()) << model.text.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

} // namespace
