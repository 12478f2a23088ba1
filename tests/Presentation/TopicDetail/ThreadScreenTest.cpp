/*
 * Drives the thread screen, TopicDetailVC, in a test host against RecordingThreadOutput. That fake
 * core holds the view model and logs each call the screen makes as a string. Tests build rows with
 * the real MessagesDataComposer and assign them to the view model. They run the scheduler so the
 * screen picks up the change on a later turn, then send real mouse, wheel and key events and
 * compare the logged calls. The fixture's clock and time zone are fixed, so composed rows and
 * dates come out the same on every run.
 */
#include "Common/Dates.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Ui/MenuStyle.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Presentation/Common/ActivityIndicatorPresenter.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Messages/MessagesDataComposer.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/TopicDetail/FilterMessagesButton.h"
#include "Presentation/TopicDetail/TopicDetailStaticData.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Presentation/TopicDetail/TopicExpandedViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include "support/PointerEvents.h"
#include "support/Screenshots.h"
#include "support/TabStops.h"
#include "support/TextInputEvents.h"
#include "support/ThreadTestSupport.h"
#include "support/UiTestEnvironment.h"
#include "support/WholeText.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;
using ::testing::ElementsAre;

namespace {

// kOwnAuthor matches the account holder's id set in the fixture, so the composer treats these
// messages as the current user's. kOtherAuthor also wrote the topic.
constexpr qint64 kOwnAuthor = 100;
constexpr qint64 kOtherAuthor = 200;

/// The thread's core as far as the screen sees it: a view model the test writes, and every call
/// the screen makes, in order.
class RecordingThreadOutput final : public TopicDetailViewOutput {
public:
    // Hands the screen the model the test writes, so tests drive the screen by assigning its
    // properties.
    TopicDetailViewModel& viewModel() override { return model; }
    int limitMessages() const override { return limit; }
    void setLimitMessages(int value) override { limit = value; }
    void viewDidLoad() override { calls.push_back("viewDidLoad"); }
    void sendMessageButtonTapped() override { calls.push_back("send"); }
    // Paging and gap requests log the row index, e.g. "more 49" or "gap 64".
    void needLoadMoreMessages(int index) override { calls.push_back("more " + std::to_string(index)); }
    void validatePreviousMessage(int index) override { calls.push_back("gap " + std::to_string(index)); }
    void needRefreshMessages(FilterMessagesType filter, bool isPool) override
    {
        // Logs the filter's raw value and adds " pulled" when isPool is set; top pulled by the
        // user logs "refresh 1 pulled".
        calls.push_back("refresh " + std::to_string(rawValue(filter)) + (isPool ? " pulled" : ""));
    }
    void likeButtonTapped(qint64 id, bool isLiked) override
    {
        calls.push_back("like " + std::to_string(id) + (isLiked ? " on" : " off"));
    }
    void commentButtonDidTapped(qint64 id) override { calls.push_back("comment " + std::to_string(id)); }
    void didTappedMessageAction(ContextMenuActionType action, qint64 messageId) override
    {
        // Menu actions are logged by their localized title and message id, so tests build
        // expectations with title(action).
        calls.push_back(title(action).toStdString() + " " + std::to_string(messageId));
    }

    // Returns the log and leaves it empty, so each check sees only the calls made since the
    // previous take.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    // The topic title carries markup, so the header can be checked for showing it as plain text.
    TopicDetailViewModel model { topic() };
    int limit = 30;
    std::vector<std::string> calls;

private:
    static APITopic topic()
    {
        APITopic topic;
        topic.id = 1;
        topic.authorId = kOtherAuthor;
        topic.title = QStringLiteral("<i>Topic</i> title");
        topic.authorName = QStringLiteral("Ann");
        topic.createdAt = kThreadNow;
        return topic;
    }
};

class ThreadScreenTest : public UiTest {
public:
    ThreadScreenTest()
    {
        // Must be set before the screen is built, because the composer reads the holder to mark
        // the current user's messages.
        holder.id = kOwnAuthor;
        host->resize(420, 760);
        // Presenting without animation and draining the scheduler lets viewDidLoad and the first
        // bindings run before any test body.
        screen = std::make_shared<TopicDetailVC>(output, R::nib::topicDetailView->name(), menuService);
        hostScreen().present(screen, false);
        scheduler.runUntilIdle();
    }

    /// Rows as the thread's data composer makes them for the topic by `kOtherAuthor`.
    QList<MessageTableCellModel> rows(const QList<APIMessage>& messages) const
    {
        // Uses kOtherAuthor as the topic's author, the same as the topic the fake core holds.
        return composer.mapToTableCellModels(messages, kOtherAuthor, false);
    }
    QList<MessageTableCellModel> rows(int count) const
    {
        QList<APIMessage> messages;
        for (int id = 1; id <= count; ++id)
            messages.append(threadMessage(id, id % 2 ? kOwnAuthor : kOtherAuthor));
        return rows(messages);
    }
    void show(const QList<MessageTableCellModel>& models)
    {
        // The assignment alone does not update the table; the scheduler turn delivers it to the
        // screen.
        output->model.messagesCellModels = models;
        scheduler.runUntilIdle();
    }

    TableView& table() const { return *screen->tableView(); }
    PlaceholderTextView& input() const { return *screen->inputTextView(); }
    QWidget& sendContainer() const { return *screen->sendButtonContainerStackView(); }

    QMenu* rightClick(int row)
    {
        // Layout must be current for rectForRow to be valid. The row's centre is in content
        // coordinates, so the scroll offset is subtracted to get a viewport point.
        table().layoutIfNeeded();
        const QPoint point = table().rectForRow(IndexPath { 0, row }).center() - table().contentOffset();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, table().viewport()->mapToGlobal(point));
        QApplication::sendEvent(table().viewport(), &event);
        // Returns the menu the screen opened for that event, or null if it opened none.
        return screen->activeContextMenu();
    }

    void drag(int distance)
    {
        QWidget& viewport = *table().viewport();
        // A drag up starts low at y=300 and a drag down starts high at y=50, so the whole move
        // stays inside the viewport.
        const QPoint start(200, distance < 0 ? 300 : 50);
        auto send = [&viewport](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport.mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(&viewport, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Four equal moves, each followed by a scheduler drain, so the screen sees a drag in
        // progress; drag(-600) moves 150 px per step.
        for (int step = 1; step <= 4; ++step) {
            send(QEvent::MouseMove, start + QPoint(0, distance * step / 4), Qt::NoButton, Qt::LeftButton);
            scheduler.runUntilIdle();
        }
        send(QEvent::MouseButtonRelease, start + QPoint(0, distance), Qt::LeftButton, Qt::NoButton);
        scheduler.runUntilIdle();
    }

    FilterMessagesButton& chip(FilterMessagesType type) const
    {
        for (FilterMessagesButton* button : screen->topicExpandedView()->filterButtons()) {
            if (button->type() == type)
                return *button;
        }
        // Throws rather than returning a bogus reference, so a missing chip fails the test loudly.
        throw std::logic_error("no chip");
    }
    // Reports selection in filterButtons order, which the tests expect to be my, top, newest.
    std::vector<bool> selectedChips() const
    {
        std::vector<bool> selected;
        for (FilterMessagesButton* button : screen->topicExpandedView()->filterButtons())
            selected.push_back(button->isSelected());
        return selected;
    }

    // A fixed clock in UTC keeps composed date strings and the topic's creation date the same on
    // every run.
    FakeClock clock { kThreadNow };
    Dates dates { clock, QTimeZone::utc() };
    TestAccountHolder holder;
    MessagesDataComposer composer { clock, dates, holder };
    std::shared_ptr<RecordingThreadOutput> output = std::make_shared<RecordingThreadOutput>();
    std::shared_ptr<MessageContextMenuService> menuService = std::make_shared<MessageContextMenuService>();
    std::shared_ptr<TopicDetailVC> screen;
};

TEST_F(ThreadScreenTest, RowsShowTheComposersModelsAsPlainTextAndDeletedMessagesTakeNoRoom)
{
    APIMessage linked = threadMessage(2, kOtherAuthor);
    linked.content = QStringLiteral("<b>not bold</b> <a href=\"https://localhost/x\">link</a>");
    APIMessage deleted = threadMessage(3, kOwnAuthor);
    deleted.deleted = true;
    const QList<MessageTableCellModel> models = rows({ threadMessage(1, kOwnAuthor), linked, deleted, threadMessage(4) });
    show(models);

    // Presenting the screen must have called viewDidLoad before anything else.
    ASSERT_FALSE(output->calls.empty());
    EXPECT_EQ(output->calls.front(), "viewDidLoad");
    EXPECT_EQ(screen->shownRows(), models);
    // Rows 0, 1 and 3 are live messages. Their text must be plain and non-interactive, so the HTML
    // and link in message 2 show as written and cannot be clicked.
    for (int row : { 0, 1, 3 }) {
        auto* cell = qobject_cast<MessageTableCell*>(table().cellForRow(IndexPath { 0, row }));
        ASSERT_NE(cell, nullptr) << row;
        auto* text = cell->findChild<QLabel*>(QStringLiteral("messageTextView"));
        EXPECT_EQ(text->text(), models.at(row).text) << row;
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction);
        EXPECT_EQ(cell->findChild<QLabel*>(QStringLiteral("authorNameLabel"))->text(), models.at(row).authorName);
        EXPECT_GT(table().rectForRow(IndexPath { 0, row }).height(), 0);
    }
    // The deleted message keeps its index in the list but gets zero height and no cell.
    EXPECT_EQ(table().rectForRow(IndexPath { 0, 2 }).height(), 0);
    EXPECT_EQ(qobject_cast<MessageTableCell*>(table().cellForRow(IndexPath { 0, 2 })), nullptr);

    // The header shows the topic, its outside text plain too.
    auto* title = screen->topicExpandedView()->findChild<QLabel*>(QStringLiteral("titleLabel"));
    EXPECT_EQ(title->text(), QStringLiteral("<i>Topic</i> title"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->topicExpandedView()->findChild<QLabel*>(QStringLiteral("authorNameLabel"))->text(), "Ann");

    // A row's like and comment buttons speak for its message.
    auto* cell = qobject_cast<MessageTableCell*>(table().cellForRow(IndexPath { 0, 1 }));
    // Clears the setup calls so only the two clicks are compared.
    output->take();
    cell->findChild<QAbstractButton*>(QStringLiteral("likeButton"))->click();
    cell->findChild<QAbstractButton*>(QStringLiteral("commentsButton"))->click();
    EXPECT_THAT(output->take(), ElementsAre("like 2 on", "comment 2"));
}

// Own messages offer Edit and Delete whether reported or not. Another user's message offers Report
// only until it has been reported.
TEST_F(ThreadScreenTest, EachRowsMenuOffersWhatTheUserMayDoWithItsMessage)
{
    APIMessage reported = threadMessage(3, kOtherAuthor);
    reported.reported = true;
    APIMessage ownReported = threadMessage(4, kOwnAuthor);
    ownReported.reported = true;
    show(rows({ threadMessage(1, kOwnAuthor), threadMessage(2, kOtherAuthor), reported, ownReported }));
    const QString edit = title(ContextMenuActionType::edit);
    const QString copy = title(ContextMenuActionType::copy);
    const QString comment = title(ContextMenuActionType::comment);
    const QString remove = title(ContextMenuActionType::delete_);
    const QString report = title(ContextMenuActionType::report);
    const struct {
        const char* name;
        int row;
        QStringList entries;
    } cases[] {
        { "own", 0, { edit, copy, comment, remove } },
        { "another user's", 1, { copy, comment, report } },
        { "another user's, reported", 2, { copy, comment } },
        { "own, reported", 3, { edit, copy, comment, remove } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu* menu = rightClick(c.row);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries.append(action->text());
            // Only the Delete entry carries the destructive style property.
            EXPECT_EQ(action->property(MenuStyle::destructiveProperty()).toBool(), action->text() == remove);
        }
        EXPECT_EQ(entries, c.entries);
        output->take();
        // Triggering the last entry must log its title with the message id of the row that was
        // clicked.
        menu->actions().last()->trigger();
        EXPECT_THAT(output->take(),
                    ElementsAre(c.entries.last().toStdString() + " " + std::to_string(screen->shownRows().at(c.row).id)));
        // Closes the menu before the next case opens another.
        menu->close();
    }
}

TEST_F(ThreadScreenTest, TheKeysOpenTheCurrentMessagesRepliesLikeItAndOpenItsMenuAtTheRow)
{
    show(rows(3));
    // The window must be active for focus and key clicks to reach the table.
    QApplication::setActiveWindow(table().window());
    table().setFocus(Qt::TabFocusReason);
    // Down moves the current row from 0 to 1, which is message 2 from another user.
    QTest::keyClick(&table(), Qt::Key_Down);
    ASSERT_EQ(table().currentRow(), (IndexPath { 0, 1 }));
    saveScreenshot(*screen->view(), QStringLiteral("TopicDetailView-CurrentRow"));
    output->take();

    // Return on the current row asks for that message's comments.
    QTest::keyClick(&table(), Qt::Key_Return);
    EXPECT_THAT(output->take(), ElementsAre("comment 2"));

    // Space presses the like button the row's Tab stop leaves out; the row shows no like yet.
    QTest::keyClick(&table(), Qt::Key_Space);
    EXPECT_THAT(output->take(), ElementsAre("like 2 on"));

    // Parks the cursor far from the row, so the menu's placement shows it follows the current row,
    // not the mouse.
    QCursor::setPos(host->mapToGlobal(QPoint(5, 5)));
    QTest::keyClick(&table(), Qt::Key_Menu);
    QMenu* menu = screen->activeContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, (QStringList { title(ContextMenuActionType::copy), title(ContextMenuActionType::comment),
                                      title(ContextMenuActionType::report) }));
    const TableViewCell& row = *table().cellForRow(IndexPath { 0, 1 });
    EXPECT_TRUE(menu->geometry().intersects(QRect(row.mapToGlobal(QPoint()), row.size()))) << "at the row";

    // Escape closes the menu without logging a call and leaves the current row where it was.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(screen->activeContextMenu() && screen->activeContextMenu()->isVisible());
    EXPECT_TRUE(output->take().empty());
    EXPECT_EQ(table().currentRow(), (IndexPath { 0, 1 }));

    // The list is one stop for Tab: its rows' like and comment buttons take no focus of their own.
    EXPECT_THAT(tabStopsInside(table()), ::testing::IsEmpty());
}

// Tests that menus and row heights use the rows the screen is showing, not a newer list the core
// has set but the screen has not yet taken.
TEST_F(ThreadScreenTest, MenusAndRowHeightsFollowTheShownRowsNotANewerList)
{
    APIMessage deleted = threadMessage(1, kOwnAuthor);
    deleted.deleted = true;
    show(rows({ threadMessage(1, kOwnAuthor), threadMessage(2, kOtherAuthor) }));

    // The core has a newer list, which the screen takes on a later turn.
    output->model.messagesCellModels = rows({ deleted, threadMessage(5, kOwnAuthor), threadMessage(6, kOtherAuthor) });
    // No scheduler turn yet, so row 0 still shows the live message 1 at full height.
    EXPECT_GT(table().rectForRow(IndexPath { 0, 0 }).height(), 0);
    QMenu* menu = rightClick(1);
    ASSERT_NE(menu, nullptr);
    output->take();
    menu->actions().first()->trigger();
    // The menu on row 1 acts on message 2 from the shown rows, not message 5 from the newer list.
    EXPECT_THAT(output->take(), ElementsAre(title(ContextMenuActionType::copy).toStdString() + " 2"));
    menu->close();

    // After the turn the new list is shown, and its deleted first row collapses to zero height.
    scheduler.runUntilIdle();
    EXPECT_EQ(table().rectForRow(IndexPath { 0, 0 }).height(), 0);
    EXPECT_EQ(screen->shownRows().size(), 3);
}

TEST_F(ThreadScreenTest, RowsAboutToShowAskForPagesAndGapChecks)
{
    show(rows(50));
    // A detached cell is enough, because willDisplay is called directly rather than through
    // scrolling.
    TableViewCell cell;
    // Expectations with 50 rows shown. Under notSelected, row 13 asks nothing, row 14 checks row
    // 29 ahead, and from row 31 the row itself is checked as well. The last row also asks for a
    // page. top asks nothing at row 0. newest pages at row 0 instead of at the last row.
    const struct {
        FilterMessagesType filter;
        int row;
        std::vector<std::string> calls;
    } cases[] {
        { FilterMessagesType::notSelected, 0, {} },
        { FilterMessagesType::notSelected, 13, {} },
        { FilterMessagesType::notSelected, 14, { "gap 29" } },
        { FilterMessagesType::notSelected, 30, { "gap 45" } },
        { FilterMessagesType::notSelected, 31, { "gap 31", "gap 46" } },
        { FilterMessagesType::notSelected, 49, { "more 49", "gap 49", "gap 64" } },
        { FilterMessagesType::my, 49, { "more 49", "gap 49", "gap 64" } },
        { FilterMessagesType::top, 0, {} },
        { FilterMessagesType::newest, 0, { "more 0" } },
        { FilterMessagesType::newest, 49, { "gap 49", "gap 64" } },
    };
    for (const auto& c : cases) {
        // No scheduler turn runs between setting the filter and the call, yet each filter gives
        // its own result.
        output->model.currentFilter = c.filter;
        output->take();
        screen->willDisplay(table(), cell, IndexPath { 0, c.row });
        EXPECT_EQ(output->take(), c.calls) << "filter " << rawValue(c.filter) << " row " << c.row;
    }
}

TEST_F(ThreadScreenTest, GoingOnAtTheEndWhereTheListGrowsAsksForMoreWhileItsEdgeRowIsInView)
{
    show(rows(30));
    using Calls = std::vector<std::string>;
    // The list already shows the key's end, so no row coming into view asks for anything.
    const auto press = [&](Qt::Key key) {
        // Home jumps to row 0 and every other key to the last row, without animation, before the
        // key is sent.
        table().scrollToRow(IndexPath { 0, key == Qt::Key_Home ? 0 : table().numberOfRows(0) - 1 },
                            TableView::ScrollPosition::none, false);
        output->take();
        QTest::keyClick(&table(), key);
        return output->take();
    };
    const struct {
        FilterMessagesType filter;
        Qt::Key key;
        Calls calls;
        // The row pagingEdgeRowInView should report after the key: the edge row at the end where
        // the filter pages, or nullopt if the key went to the other end.
        std::optional<int> edgeRowInView;
    } cases[] {
        { FilterMessagesType::notSelected, Qt::Key_End, { "more 29" }, 29 },
        { FilterMessagesType::notSelected, Qt::Key_Home, {}, std::nullopt },
        { FilterMessagesType::my, Qt::Key_End, { "more 29" }, 29 },
        { FilterMessagesType::newest, Qt::Key_Home, { "more 0" }, 0 },
        // Older messages, below the oldest row, which no row of the first page checks itself.
        { FilterMessagesType::newest, Qt::Key_End, { "gap 29" }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.filter));
        output->model.currentFilter = c.filter;
        // Lets the new filter reach the screen before the key is pressed.
        scheduler.runUntilIdle();
        EXPECT_EQ(press(c.key), c.calls) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(screen->pagingEdgeRowInView(), c.edgeRowInView);
    }
    // A fill is not gated, and its rows take a moment: once per oldest row.
    EXPECT_EQ(press(Qt::Key_End), Calls {});
    // Growing the list to 31 rows gives a new oldest row, which End checks once as "gap 30". Down
    // at the end then adds nothing.
    show(rows(31));
    EXPECT_EQ(press(Qt::Key_End), Calls { "gap 30" });
    EXPECT_EQ(press(Qt::Key_Down), Calls {});

    // The wheel turned on at the bottom, under a filter that pages there.
    output->model.currentFilter = FilterMessagesType::notSelected;
    scheduler.runUntilIdle();
    output->take();
    // One wheel notch down over the list at its bottom, under notSelected, asks for the next page
    // after row 30.
    test::wheelAt(table(), QPoint(100, 300), -1);
    EXPECT_EQ(output->take(), Calls { "more 30" });

    // A list under another screen has nothing in view.
    table().hide();
    EXPECT_EQ(screen->pagingEdgeRowInView(), std::nullopt);
}

TEST_F(ThreadScreenTest, TheInputKeepsToItsLimitAndOffersSendingOnlyWithText)
{
    // With empty input, the send button's container is hidden and the input has its minimum
    // height.
    EXPECT_TRUE(sendContainer().isHidden());
    EXPECT_EQ(input().placeholder(), localizedString(Localizations::TopicDetail::vimbleTopicHintSend));
    EXPECT_EQ(input().height(), TopicDetailVC::Constants::inputTextViewMinHeight);
    input().setFocus();

    type(input(), QStringLiteral("hello"));
    // Typing updates the model's inputText at once, but the send container only appears after a
    // scheduler turn.
    EXPECT_EQ(*output->model.inputText, QStringLiteral("hello"));
    scheduler.runUntilIdle();
    EXPECT_FALSE(sendContainer().isHidden());

    // Enter breaks the line; Ctrl+Enter sends.
    output->take();
    press(input(), Qt::Key_Return);
    EXPECT_EQ(input().text(), QStringLiteral("hello\n"));
    press(input(), Qt::Key_Return, Qt::ControlModifier);
    // Keypad Enter with Ctrl sends too, so both calls appear in the log.
    press(input(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_THAT(output->take(), ElementsAre("send", "send"));
    // Sending does not clear the input; clearing is left to the core.
    EXPECT_EQ(input().text(), QStringLiteral("hello\n"));

    // Whatever comes in, at most the limit stays; the input grows up to its largest height.
    pressSequence(input(), QKeySequence::SelectAll);
    // Typing maxSymbols + 100 characters over the selection keeps exactly maxSymbols, in the
    // widget and in the model.
    type(input(), QString(TopicDetailStaticData::maxSymbols + 100, u'w'));
    EXPECT_EQ(input().text().size(), TopicDetailStaticData::maxSymbols);
    EXPECT_EQ(output->model.inputText->size(), TopicDetailStaticData::maxSymbols);
    scheduler.runUntilIdle();
    // The input stops growing at its maximum height and scrolls instead.
    EXPECT_EQ(input().height(), TopicDetailVC::Constants::inputTextViewMaxHeight);
    EXPECT_TRUE(input().isScrollEnabled());

    // Emptied, the input offers nothing to send, and the shortcut sends nothing.
    pressSequence(input(), QKeySequence::SelectAll);
    press(input(), Qt::Key_Backspace);
    scheduler.runUntilIdle();
    EXPECT_TRUE(output->model.inputText->isEmpty());
    EXPECT_TRUE(sendContainer().isHidden());
    EXPECT_EQ(input().height(), TopicDetailVC::Constants::inputTextViewMinHeight);
    EXPECT_FALSE(input().isScrollEnabled());
    // With empty text, Ctrl+Return sends nothing.
    press(input(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(output->take().empty());

    // A direct click on the button still forwards a send.
    screen->sendMessageButton()->click();
    EXPECT_THAT(output->take(), ElementsAre("send"));
}

TEST_F(ThreadScreenTest, OnlyTheCoresOwnChangesReachTheInput)
{
    input().setFocus();
    type(input(), QStringLiteral("ab"));
    type(input(), QStringLiteral("c"));
    input().setSelectedRange({ 1, 0 });
    // The spy starts after typing, so it sees only what the scheduler turn below causes.
    QSignalSpy changes(&input(), &QPlainTextEdit::textChanged);
    // The turn delivers the model's echo of the typed text. The widget must ignore it, or the
    // caret would jump and textChanged would fire.
    scheduler.runUntilIdle();
    // The typing coming back leaves the text and the caret alone.
    EXPECT_EQ(input().text(), QStringLiteral("abc"));
    EXPECT_EQ(input().selectedRange(), (TextRange { 1, 0 }));
    EXPECT_EQ(changes.count(), 0);

    // An edit begun by the core puts the message's text in, telling nobody.
    output->model.inputText = QStringLiteral("message 3");
    scheduler.runUntilIdle();
    EXPECT_EQ(input().text(), QStringLiteral("message 3"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(sendContainer().isHidden());

    // Typing between the core's change and its delivery wins.
    output->model.inputText = QString();
    type(input(), QStringLiteral("!"));
    scheduler.runUntilIdle();
    EXPECT_EQ(input().text(), QStringLiteral("message 3!"));
    EXPECT_EQ(*output->model.inputText, QStringLiteral("message 3!"));
}

TEST_F(ThreadScreenTest, EditModeShowsItsPanelAndCancellingGoesBackToANewMessage)
{
    show(rows(3));
    EXPECT_FALSE(screen->editMessageView()->isVisible());
    output->model.inputText = QStringLiteral("message 3");
    // Edit mode for message 2 with its text shows the edit panel and focuses the input.
    output->model.messageInputViewMode = MessageInputViewMode::edit(2);
    scheduler.runUntilIdle();
    EXPECT_TRUE(screen->editMessageView()->isVisible());
    EXPECT_TRUE(input().isFirstResponder()) << "the edited text is ready to be changed";
    EXPECT_EQ(input().text(), QStringLiteral("message 3"));
    auto* scrollToEdited = screen->editMessageView()->findChild<QAbstractButton*>(QStringLiteral("scrollToEditMessageButton"));
    EXPECT_EQ(scrollToEdited->text(), localizedString(Localizations::TopicDetail::vimbleTopicEditMessageLabel));
    scrollToEdited->click();

    // Cancel puts the model back into new-message mode at once. After a turn the panel hides, the
    // text is cleared in the widget and the model, and the input loses focus.
    screen->editMessageView()->findChild<QAbstractButton*>(QStringLiteral("cancelEditMessageButton"))->click();
    EXPECT_TRUE(output->model.messageInputViewMode->isNew());
    scheduler.runUntilIdle();
    EXPECT_FALSE(screen->editMessageView()->isVisible());
    EXPECT_TRUE(input().text().isEmpty());
    EXPECT_TRUE(output->model.inputText->isEmpty());
    EXPECT_FALSE(input().isFirstResponder());
}

TEST_F(ThreadScreenTest, TheHeaderFollowsDragsSnapsWhenTheyEndAndOpensForTheFirstRow)
{
    show(rows(40));
    using Constants = TopicDetailVC::Constants;
    auto headerHeight = [this] { return screen->topicExpandedView()->height(); };
    // With the list at the top, the header starts at its maximum height.
    EXPECT_EQ(screen->topicExpandedHeight(), Constants::maxExpandedViewHeight);
    EXPECT_EQ(headerHeight(), Constants::maxExpandedViewHeight);

    // Up: the header shrinks with the drag and collapses when it ends.
    QWidget& viewport = *table().viewport();
    const QPoint start(200, 300);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&viewport, &press);
    // Three moves of 100 px each upward, with a scheduler drain after each.
    for (int step = 1; step <= 3; ++step) {
        const QPoint at = start - QPoint(0, 100 * step);
        QMouseEvent move(QEvent::MouseMove, at, viewport.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &move);
        scheduler.runUntilIdle();
    }
    // Every step takes a twentieth of the whole drag so far: 5, 10, 15.
    EXPECT_EQ(screen->topicExpandedHeight(), Constants::maxExpandedViewHeight - 30);
    EXPECT_EQ(headerHeight(), Constants::maxExpandedViewHeight - 30);
    const QPoint end = start - QPoint(0, 300);
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport.mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Releasing ends the drag, and the header snaps fully collapsed.
    QApplication::sendEvent(&viewport, &release);
    scheduler.runUntilIdle();
    EXPECT_EQ(headerHeight(), Constants::minExpandedViewHeight);

    // Down: it opens again.
    drag(120);
    EXPECT_EQ(headerHeight(), Constants::maxExpandedViewHeight);

    // Ctrl+Home, the desktop's tap on the status bar, opens it and brings the first row back.
    drag(-600);
    ASSERT_EQ(headerHeight(), Constants::minExpandedViewHeight);
    ASSERT_NE(table().indexPathForRow(QPoint(10, 30)), (IndexPath { 0, 0 }));
    table().setFocus();
    // Ctrl+Home reopens the header and scrolls back, so row 0 sits at the top again.
    vimble::test::press(table(), Qt::Key_Home, Qt::ControlModifier);
    scheduler.runUntilIdle();
    EXPECT_EQ(headerHeight(), Constants::maxExpandedViewHeight);
    EXPECT_EQ(table().indexPathForRow(QPoint(10, 30)), (IndexPath { 0, 0 }));

    // The core's scroll after a send does the same.
    drag(-600);
    // scrollToTopMessage has the same effect as Ctrl+Home.
    screen->scrollToTopMessage();
    scheduler.runUntilIdle();
    EXPECT_EQ(headerHeight(), Constants::maxExpandedViewHeight);
    EXPECT_EQ(table().indexPathForRow(QPoint(10, 30)), (IndexPath { 0, 0 }));
}

TEST_F(ThreadScreenTest, OnAShortListOnlyTheEndOfADragMovesTheHeader)
{
    show(rows(1));
    // One row cannot scroll, so the header does not follow the drag, yet the release still
    // collapses it.
    drag(-40);
    EXPECT_EQ(screen->topicExpandedView()->height(), TopicDetailVC::Constants::minExpandedViewHeight);
    EXPECT_FALSE(screen->canAnimateHeader(table()));
}

TEST_F(ThreadScreenTest, FilterChipsChooseAFilterAndTheChosenOneGoesBackToNone)
{
    show(rows(3));
    EXPECT_EQ(selectedChips(), (std::vector<bool> { false, false, false }));
    EXPECT_EQ(chip(FilterMessagesType::my).title(), localizedString(Localizations::TopicDetail::vimbleTopicFilterMy));

    // A click sets the model's filter at once; the chips only show it after a scheduler turn.
    QTest::mouseClick(&chip(FilterMessagesType::top), Qt::LeftButton);
    EXPECT_EQ(*output->model.currentFilter, FilterMessagesType::top);
    scheduler.runUntilIdle();
    EXPECT_EQ(selectedChips(), (std::vector<bool> { false, true, false }));
    // The table fades out until rows for the new filter arrive, then shows again at full opacity.
    EXPECT_EQ(ViewAlpha::alpha(table()), 0.0) << "the old filter's rows go until the new ones come";
    show(rows(2));
    EXPECT_EQ(ViewAlpha::alpha(table()), 1.0);

    QTest::mouseClick(&chip(FilterMessagesType::my), Qt::LeftButton);
    scheduler.runUntilIdle();
    EXPECT_EQ(*output->model.currentFilter, FilterMessagesType::my);
    EXPECT_EQ(selectedChips(), (std::vector<bool> { true, false, false }));

    // Clicking the selected chip again goes back to notSelected and fades the list until new rows
    // or a stub arrive.
    QTest::mouseClick(&chip(FilterMessagesType::my), Qt::LeftButton);
    scheduler.runUntilIdle();
    EXPECT_EQ(*output->model.currentFilter, FilterMessagesType::notSelected);
    EXPECT_EQ(selectedChips(), (std::vector<bool> { false, false, false }));
    EXPECT_EQ(ViewAlpha::alpha(table()), 0.0);
    screen->updateView(StubType::noAllMessages);
    EXPECT_EQ(ViewAlpha::alpha(table()), 1.0) << "a stub brings the list back too";

    // A filter the core sets (after a send) marks its chip too.
    output->model.currentFilter = FilterMessagesType::newest;
    scheduler.runUntilIdle();
    EXPECT_EQ(selectedChips(), (std::vector<bool> { false, false, true }));
}

// Tests that pressing a chip and releasing the mouse outside it changes nothing, for an unselected
// chip under no filter and for the chip of the filter in force.
TEST_F(ThreadScreenTest, AChipPressedAndReleasedOutsideItselfChoosesNothingAndLooksAsBefore)
{
    show(rows(3));
    const struct {
        const char* label;
        FilterMessagesType inForce;
        FilterMessagesType pressed;
    } cases[] = {
        { "an unselected chip", FilterMessagesType::notSelected, FilterMessagesType::top },
        { "the selected chip", FilterMessagesType::my, FilterMessagesType::my },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        output->model.currentFilter = c.inForce;
        scheduler.runUntilIdle();
        FilterMessagesButton& button = chip(c.pressed);
        const std::vector<bool> selected = selectedChips();
        // The chip's rendered image before the press, compared after release to prove its look is
        // restored.
        const QImage look = button.grab().toImage();

        QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
        // The press shows the flipped look at once.
        EXPECT_NE(button.grab().toImage(), look) << "a press shows the flip at once";
        const QPoint outside(button.width() + 20, button.height() / 2);
        // Moving out and releasing outside the chip must leave the filter, the selection and the
        // look as they were.
        QTest::mouseMove(&button, outside);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, outside);
        scheduler.runUntilIdle();
        EXPECT_EQ(*output->model.currentFilter, c.inForce);
        EXPECT_EQ(selectedChips(), selected);
        EXPECT_EQ(button.grab().toImage(), look);
    }

    // A click inside still chooses.
    QTest::mouseClick(&chip(FilterMessagesType::top), Qt::LeftButton);
    scheduler.runUntilIdle();
    EXPECT_EQ(*output->model.currentFilter, FilterMessagesType::top);
    EXPECT_EQ(selectedChips(), (std::vector<bool> { false, true, false }));
}

TEST_F(ThreadScreenTest, HeaderFadesItsLinesByHeight)
{
    const struct {
        qreal height;
        qreal filters;
        qreal description;
    } cases[] {
        { 229, 1.0, 1.0 }, { 200, 0.786, 0.611 }, { 180, 0.707, 0.0 }, { 120, 0.0, 0.0 }, { 92, 0.0, 0.0 },
        { 250, 0.983, 0.764 },
    };
    // Rows give the expected alpha for the filters line and the description line at each header
    // height. Both are full at 229 and the description is gone by 180. The filters line is gone by
    // 120, and 250 gives the filters slightly less than full.
    TopicExpandedView& header = *screen->topicExpandedView();
    auto* filters = header.findChild<QWidget*>(QStringLiteral("filtersStackView"));
    auto* description = header.findChild<QWidget*>(QStringLiteral("descriptionStackView"));
    // The static alpha functions and the views must agree once setCurrentHeight has been applied
    // by a turn. At alpha 0 the filters are hidden, so they take no clicks.
    for (const auto& c : cases) {
        EXPECT_NEAR(TopicExpandedView::filtersAlpha(c.height), c.filters, 0.001) << c.height;
        EXPECT_NEAR(TopicExpandedView::descriptionAlpha(c.height), c.description, 0.001) << c.height;
        header.setCurrentHeight(c.height);
        scheduler.runUntilIdle();
        EXPECT_NEAR(ViewAlpha::alpha(*filters), c.filters, 0.001) << c.height;
        EXPECT_EQ(filters->isVisible(), c.filters > 0) << "faded out, the filters take no clicks";
        EXPECT_NEAR(ViewAlpha::alpha(*description), c.description, 0.001) << c.height;
    }
    // The title moves inwards as the header shrinks; a height of 0 changes nothing.
    auto* title = header.findChild<QLabel*>(QStringLiteral("titleLabel"));
    // At the collapsed height of 92 the title has equal left and right insets.
    header.setCurrentHeight(92);
    scheduler.runUntilIdle();
    const int inset = title->contentsMargins().left();
    EXPECT_GT(inset, 0);
    EXPECT_EQ(title->contentsMargins().right(), inset);
    // A height of 0 keeps the last inset and leaves the filters hidden.
    header.setCurrentHeight(0);
    scheduler.runUntilIdle();
    EXPECT_EQ(title->contentsMargins().left(), inset);
    EXPECT_EQ(ViewAlpha::alpha(*filters), 0.0);
}

TEST_F(ThreadScreenTest, ATitleWordWiderThanTheHeaderBreaksAtItsEdge)
{
    TopicExpandedView& header = *screen->topicExpandedView();
    // As long as a title may be: 100 characters.
    header.configure(TopicExpandedViewModel { QStringLiteral("Ann"), QStringLiteral("now"),
                                              vimble::test::longToken().left(100), {} },
                     {});
    // Lets the layout settle before the label is measured.
    QCoreApplication::processEvents();
    auto* title = header.findChild<QLabel*>(QStringLiteral("titleLabel"));
    EXPECT_TRUE(vimble::test::showsWholeText(*title, header));
}

TEST_F(ThreadScreenTest, StubsSpinnerAndRefreshLiveInTheList)
{
    // The noConnection stub is placed inside the table, built with false and showing no retry
    // button. hidePlaceholder removes it after a turn.
    screen->updateView(StubType::noConnection);
    auto* stub = table().findChild<StubView*>();
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->parentWidget(), &table());
    EXPECT_EQ(stub->stubModel(), StubModel(StubType::noConnection, false));
    EXPECT_TRUE(stub->retryButton()->isHidden());
    screen->hidePlaceholder();
    scheduler.runUntilIdle();
    EXPECT_EQ(table().findChild<StubView*>(), nullptr);

    // The spinner overlay lives in the table's background view and is found by its restoration
    // identifier.
    screen->startSpinner();
    const QString overlay = ActivityIndicatorPresenter::restorationIdentifier();
    EXPECT_NE(table().backgroundView()->findChild<QWidget*>(overlay), nullptr);
    screen->stopSpinner();
    scheduler.runUntilIdle();
    EXPECT_EQ(table().backgroundView()->findChild<QWidget*>(overlay), nullptr);

    // F5 on the table under top logs a pulled refresh for raw value 1. The refresh control then
    // spins until stopRefreshing is called.
    output->model.currentFilter = FilterMessagesType::top;
    output->take();
    table().setFocus();
    vimble::test::press(table(), Qt::Key_F5);
    EXPECT_THAT(output->take(), ElementsAre("refresh 1 pulled"));
    EXPECT_TRUE(screen->refreshControl()->isRefreshing());
    screen->stopRefreshing();
    EXPECT_FALSE(screen->refreshControl()->isRefreshing());
}

TEST_F(ThreadScreenTest, TheWheelOverTheStubAndF5FromTheInputRefreshTheList)
{
    screen->updateView(StubType::noConnection);
    scheduler.runUntilIdle();
    auto* stub = table().findChild<StubView*>();
    ASSERT_NE(stub, nullptr);
    output->model.currentFilter = FilterMessagesType::top;
    output->take();

    QLabel& text = *stub->descriptionLabel();
    const QPoint onText = text.mapTo(&table(), text.rect().center());
    // wheelAt returns the widget under the point, which proves the wheel lands on the stub's
    // description label.
    EXPECT_EQ(vimble::test::wheelAt(table(), onText, 1), &text);
    // Two notches upward over the stub's text produce one refresh call in total.
    vimble::test::wheelAt(table(), onText, 1);
    EXPECT_THAT(output->take(), ElementsAre("refresh 1 pulled"));
    screen->stopRefreshing();

    // The window must be active for F5 to reach the input. F5 pressed there refreshes the list and
    // starts the refresh control.
    QApplication::setActiveWindow(screen->view()->window());
    input().setFocus();
    QTest::keyClick(&input(), Qt::Key_F5);
    EXPECT_THAT(output->take(), ElementsAre("refresh 1 pulled"));
    EXPECT_TRUE(screen->refreshControl()->isRefreshing());
}

} // namespace
