/*
 * Drives the replies screen against a recording core that logs every request the view makes: load,
 * pages, gap checks, refreshes, sends and menu choices. Each test builds the screen in a
 * fixed-size host, sets fields on the core's view model and runs the scheduler so the view catches
 * up. It then checks the table, input, edit bar and menus, or feeds in keys, wheel turns and
 * clicks and compares the logged events. One test checks the navigation header on its own.
 */
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/RefreshControl.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Replies/RepliesNavigationView.h"
#include "Presentation/Replies/RepliesNavigationViewModel.h"
#include "Presentation/Replies/RepliesStaticData.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Presentation/Replies/RepliesViewOutput.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/PointerEvents.h"
#include "support/Screenshots.h"
#include "support/TextInputEvents.h"
#include "support/UiTestEnvironment.h"

#include <QLabel>
#include <QApplication>
#include <QTest>
#include <QMenu>

using namespace vimble;
using namespace vimble::testing;
using namespace vimble::test;

namespace {

/// The replies core as the view sees it, recording what the view asks of it.
class RecordingRepliesCore final : public RepliesViewOutput {
public:
    // The row is kept along with the id because the parent and a reply can share an id.
    struct MenuChoice {
        ContextMenuActionType action;
        qint64 id;
        int row;
        bool operator==(const MenuChoice&) const = default;
    };

    // Tests write this model's fields to drive the view, and read back what the view wrote, such
    // as inputText.
    RepliesViewModel& viewModel() override { return model; }
    int limitReplies() const override { return 30; }
    void setLimitReplies(int) override { }
    // Each request becomes a string such as "more 29", "4 before" or "pull", and tests compare the
    // whole list in order.
    void viewDidLoad() override { events.push_back("viewDidLoad"); }
    void sendMessageButtonTapped() override { ++sends; }
    void needLoadMoreMessages(int index) override { events.push_back("more " + std::to_string(index)); }
    void validatePreviousMessage(int currentIndex, MessagePaginationDirection direction) override
    {
        events.push_back(std::to_string(currentIndex)
                         + (direction == MessagePaginationDirection::before ? " before" : " after"));
    }
    // Ids missing from previousIds have no known predecessor.
    std::optional<qint64> previousReplyId(qint64 replyId) const override
    {
        return previousIds.contains(replyId) ? std::optional<qint64>(previousIds.value(replyId)) : std::nullopt;
    }
    void needRefreshMessages(bool isPool) override { events.push_back(isPool ? "pull" : "refresh"); }
    void didTappedMessageAction(ContextMenuActionType action, qint64 messageId, int row) override
    {
        choices.push_back({ action, messageId, row });
    }

    // The topic's author is 42 and the parent message is empty.
    RepliesViewModel model { topic(), APIMessage {} };
    std::vector<std::string> events;
    QHash<qint64, qint64> previousIds;
    std::vector<MenuChoice> choices;
    int sends = 0;

private:
    static APITopic topic()
    {
        APITopic topic;
        topic.id = 1;
        topic.authorId = 42;
        topic.title = QStringLiteral("Topic");
        return topic;
    }
};

// Each row has fixed author and date text, the text "reply <id>" that later tests look for, and
// hidden actions.
MessageTableCellModel replyRow(qint64 id, bool own = false, bool reported = false, bool deleted = false)
{
    MessageTableCellModel row;
    row.id = id;
    row.authorName = QStringLiteral("Author");
    row.text = QStringLiteral("reply %1").arg(id);
    row.dateTime = QStringLiteral("12:30");
    row.isCurrentUserMessage = own;
    row.isReported = reported;
    row.isDeleted = deleted;
    row.isHiddenActions = true;
    return row;
}

// Ids run from 1 to count, so row n holds id n + 1.
QList<MessageTableCellModel> rows(int count)
{
    QList<MessageTableCellModel> list;
    for (int id = 0; id < count; ++id)
        list.append(replyRow(id + 1));
    return list;
}

// Icons are compared by their 24 by 24 renderings.
QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(24, 24)).toImage();
}

class RepliesViewTest : public UiTest {
protected:
    // The screen's view is placed in the host at 375 by 667 and the scheduler is drained, so
    // viewDidLoad has reached the core before each test.
    RepliesViewTest()
    {
        screen = std::make_shared<RepliesVC>(core, R::nib::repliesView->name(), menus);
        QWidget* view = screen->view();
        view->setParent(host.get());
        view->setGeometry(0, 0, 375, 667);
        view->show();
        scheduler.runUntilIdle();
    }
    ~RepliesViewTest() override { screen.reset(); }

    // Setting cellModels is not enough on its own: the view picks the rows up when the scheduler
    // runs, and the layout pass gives the rows their geometry.
    void show(const QList<MessageTableCellModel>& list)
    {
        core->model.cellModels = list;
        scheduler.runUntilIdle();
        screen->tableView()->layoutIfNeeded();
    }
    /// What the user sees in the input, after the view caught up with the model.
    QString shownInput()
    {
        scheduler.runUntilIdle();
        return screen->inputTextView()->text();
    }
    // An entry counts when its title matches a type's title. With no menu the list stays empty.
    std::vector<ContextMenuActionType> menuEntries(int row)
    {
        std::vector<ContextMenuActionType> entries;
        const std::optional<Menu> menu = screen->contextMenu(row);
        if (!menu)
            return entries;
        for (const MenuAction& action : menu->children()) {
            for (ContextMenuActionType type : ContextMenuActionTypeCases::allCases) {
                if (action.title() == title(type))
                    entries.push_back(type);
            }
        }
        return entries;
    }
    void saveScreen(const char* name) { saveScreenshot(*screen->view(), QString::fromLatin1(name)); }

    std::shared_ptr<RecordingRepliesCore> core = std::make_shared<RecordingRepliesCore>();
    std::shared_ptr<MessageContextMenuService> menus = std::make_shared<MessageContextMenuService>();
    std::shared_ptr<RepliesVC> screen;
};

// The gradient runs vertically from dark blue to blue. A topic image URL shows the substrate and
// fills the image aspect-fill, while no URL hides the substrate and clears the image.
TEST(RepliesNavigationViewTest, ShowsTheTopicsPhotoOverTheGradientAndASubstrateOnlyWithIt)
{
    RepliesNavigationView header;
    ASSERT_TRUE(header.gradientView() && header.backroundImageView() && header.substrateView());
    EXPECT_EQ(header.gradientView()->startColor(), R::color::vimbleColors::blueGradientDark());
    EXPECT_EQ(header.gradientView()->endColor(), R::color::vimbleColors::blue());
    EXPECT_EQ(header.gradientView()->startLocation(), 0.0);
    EXPECT_EQ(header.gradientView()->endLocation(), 1.0);
    EXPECT_FALSE(header.gradientView()->horizontalMode());

    header.configure(RepliesNavigationViewModel { QStringLiteral("https://localhost/topic.jpg") });
    EXPECT_FALSE(header.substrateView()->isHidden());
    EXPECT_EQ(header.backroundImageView()->contentMode(), ImageView::ContentMode::scaleAspectFill);
    header.configure(RepliesNavigationViewModel { std::nullopt });
    EXPECT_TRUE(header.substrateView()->isHidden());
    EXPECT_FALSE(header.backroundImageView()->image());
}

// One spinner sits in the table's background while the state is loading, and after success and a
// 1000-unit advance none remains. The edit bar starts hidden, and the input takes its placeholder
// and symbol limit from the static data.
TEST_F(RepliesViewTest, LoadingStartsTheCoreAndTheSpinnerFollowsTheState)
{
    EXPECT_EQ(core->events.front(), "viewDidLoad");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
    auto spinners = [this] {
        return screen->tableView()->backgroundView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    };
    EXPECT_EQ(spinners(), 1) << "loading";
    core->model.state = RepliesViewModel::ViewState::success;
    scheduler.runUntilIdle();
    scheduler.advance(Scheduler::Duration(1000));
    EXPECT_EQ(spinners(), 0);

    screen->refreshControl()->beginRefreshing();
    screen->stopRefreshing();
    EXPECT_FALSE(screen->refreshControl()->isRefreshing());
    EXPECT_EQ(screen->editMessageView()->isHidden(), true);
    EXPECT_EQ(screen->inputTextView()->placeholder(), localizedString(Localizations::TopicDetail::vimbleTopicHintSend));
    EXPECT_EQ(screen->inputTextView()->maxSymbols(), RepliesStaticData::maxSymbols);
}

// Row 2 is deleted and gets zero height. Other rows, and a row past the end, get automatic height.
TEST_F(RepliesViewTest, RowsComeFromTheTableItemsAndDeletedRepliesTakeNoSpace)
{
    MessageTableCellModel coloured = replyRow(1);
    coloured.userAvatarModel.color = QColor(Qt::red);
    show({ replyRow(500), coloured, replyRow(2, true, false, true), replyRow(3) });
    TableView& table = *screen->tableView();
    // The avatar keeps its colour inside the table, whose rows otherwise fill with the base colour.
    QWidget* avatar = table.cellForRow({ 0, 1 })->findChild<QWidget*>(QStringLiteral("avatarContentView"));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(QColor(avatar->grab().toImage().pixel(avatar->width() / 2, avatar->height() - 2)), QColor(Qt::red));
    EXPECT_EQ(table.numberOfRows(0), 4);
    EXPECT_EQ(screen->heightForRow(table, { 0, 2 }), 0);
    EXPECT_EQ(screen->heightForRow(table, { 0, 1 }), TableView::automaticDimension);
    EXPECT_EQ(screen->heightForRow(table, { 0, 9 }), TableView::automaticDimension);
    EXPECT_EQ(table.rectForRow({ 0, 2 }).height(), 0);

    // The model already holds fewer rows than the table shows: each row is still its own item.
    core->model.cellModels = { replyRow(500) };
    table.reloadData();
    table.layoutIfNeeded();
    for (int row : { 0, 1, 3 }) {
        auto* cell = qobject_cast<MessageTableCell*>(table.cellForRow({ 0, row }));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->findChild<QLabel*>(QStringLiteral("messageTextView"))->text(),
                  row == 0 ? QStringLiteral("reply 500") : QStringLiteral("reply %1").arg(row));
    }
    // Row 2 is deleted, so it gets no message cell.
    EXPECT_FALSE(qobject_cast<MessageTableCell*>(table.cellForRow({ 0, 2 })));
    // Only once the scheduler runs does the table drop to the model's one row.
    scheduler.runUntilIdle();
    EXPECT_EQ(table.numberOfRows(0), 1);
}

// Displaying a row can ask for more and for gap checks on that row and on rows 15 away in either
// direction, in the order listed. Not every row asks: row 10 of 60 asks nothing, and only the last
// row of 30 asks for more.
TEST_F(RepliesViewTest, RowsComingIntoViewAskForPagesAndGapChecks)
{
    struct Case {
        int rowCount;
        int row;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { 1, 0, {} },
        { 60, 10, {} },
        { 60, 14, { "29 after" } },
        { 30, 29, { "more 29", "44 after" } },
        { 60, 30, { "30 before", "45 after" } },
        { 60, 45, { "45 before", "60 after", "30 before" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        show(rows(c.rowCount));
        core->events.clear();
        // A blank cell is enough here, since only the index path decides what is asked.
        TableViewCell cell;
        screen->willDisplay(*screen->tableView(), cell, { 0, c.row });
        EXPECT_EQ(core->events, c.events);
    }
}

// pagingEdgeRowInView names the last row only when that row is in view and more than the parent
// row is shown.
TEST_F(RepliesViewTest, GoingOnAtTheBottomAsksForMoreWhileTheLastRowIsInView)
{
    TableView& table = *screen->tableView();
    show(rows(1));
    QTest::keyClick(&table, Qt::Key_End);
    EXPECT_EQ(screen->pagingEdgeRowInView(), std::nullopt) << "the replied message alone pages nothing";
    show(rows(40));
    EXPECT_EQ(screen->pagingEdgeRowInView(), std::nullopt);

    // The first End brings the last row into view, which asks as it comes; each End after it asks
    // again, as does the wheel turned on there. Home at the top asks nothing.
    QTest::keyClick(&table, Qt::Key_End);
    EXPECT_EQ(screen->pagingEdgeRowInView(), 39);
    core->events.clear();
    QTest::keyClick(&table, Qt::Key_End);
    // Turning the wheel on at the bottom asks in the same way as a further End.
    test::wheelAt(table, QPoint(100, 200), -1);
    QTest::keyClick(&table, Qt::Key_Home);
    EXPECT_EQ(core->events, (std::vector<std::string> { "more 39", "more 39" }));
}

TEST_F(RepliesViewTest, TheKeysStopAtRepliesStillToComeAndAskForThem)
{
    // Row 0 shows the replied message, rows 1 to 7 replies 2 to 8, each the one after the reply
    // above it but reply 5, whose predecessor has not loaded yet.
    for (qint64 id = 2; id <= 8; ++id)
        core->previousIds.insert(id, id == 2 ? 0 : id == 5 ? 40 : id - 1);
    // rows(8) holds ids 1 to 8, so row n shows reply n + 1 and row 4 shows reply 5.
    show(rows(8));
    TableView& table = *screen->tableView();
    table.setFocus(Qt::TabFocusReason);
    using Events = std::vector<std::string>;
    const struct {
        Qt::Key key;
        int row;
        Events events;
    } presses[] {
        { Qt::Key_Home, 0, {} },      { Qt::Key_Down, 1, {} },          { Qt::Key_PageDown, 3, { "4 after" } },
        { Qt::Key_Down, 3, { "4 after" } }, { Qt::Key_End, 7, { "more 7" } }, { Qt::Key_PageUp, 4, { "4 before" } },
        { Qt::Key_Up, 4, { "4 before" } },
    };
    // Each move stops short of a row whose reply's predecessor is unknown and asks for it. From
    // above it stops one row earlier with an after check on that row, and from below it stops on
    // the row with a before check. Pressing the same key again leaves the cursor in place and asks
    // again.
    for (const auto& press : presses) {
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        core->events.clear();
        QTest::keyClick(&table, press.key);
        EXPECT_EQ(table.currentRow(), (IndexPath { 0, press.row }));
        EXPECT_EQ(core->events, press.events);
    }

    // Above the first reply only the reply itself has anything to page from.
    core->previousIds.insert(2, 40);
    QTest::keyClick(&table, Qt::Key_Home);
    core->events.clear();
    // Down from the parent row would enter reply 2, whose predecessor 40 is missing, so the cursor
    // stays on row 0 and asks before row 1.
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentRow(), (IndexPath { 0, 0 }));
    EXPECT_EQ(core->events, Events { "1 before" });
}

// Own rows offer edit and copy, and own replies also delete. Others' rows offer copy and report,
// losing report once reported. Deleted rows and rows past the end offer nothing, and the parent
// row never offers delete.
TEST_F(RepliesViewTest, MenusOfferWhatTheRowAllowsAndReportTheRowWithTheId)
{
    using A = ContextMenuActionType;
    struct Case {
        const char* label;
        int row;
        std::vector<A> entries;
    };
    show({ replyRow(7, true), replyRow(7, true), replyRow(8), replyRow(9, false, true), replyRow(10, true, false, true) });
    const Case cases[] = {
        { "own parent", 0, { A::edit, A::copy } },
        { "own reply", 1, { A::edit, A::copy, A::delete_ } },
        { "another's reply", 2, { A::copy, A::report } },
        { "another's reported reply", 3, { A::copy } },
        { "deleted reply", 4, {} },
        { "no row", 9, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(menuEntries(c.row), c.entries);
    }
    show({ replyRow(7), replyRow(8) });
    EXPECT_EQ(menuEntries(0), (std::vector<A> { A::copy, A::report })) << "another's parent";

    // The parent and a reply share id 7: the chosen entry names the row it was opened on.
    show({ replyRow(7, true), replyRow(7, true) });
    // Action 1 is copy on both own rows, so the two choices differ only by row.
    for (int row : { 1, 0 }) {
        TableView& table = *screen->tableView();
        screen->contextMenuRequested(table, { 0, row }, table.mapToGlobal(QPoint(10, 10)));
        QMenu* popup = table.findChild<QMenu*>();
        ASSERT_TRUE(popup);
        popup->actions().at(1)->trigger();
        popup->close();
        // Each popup is deleted so that the next findChild finds the new one.
        delete popup;
    }
    EXPECT_EQ(core->choices, (std::vector<RecordingRepliesCore::MenuChoice> { { A::copy, 7, 1 }, { A::copy, 7, 0 } }));
    saveScreen("RepliesView-Rows");
}

// Typing reaches the model while the view keeps its own document, so undo and the caret survive.
// Only a change made by the core rewrites the text.
TEST_F(RepliesViewTest, TheInputShowsTheSendButtonWithTextAndKeepsTheUsersOwnTyping)
{
    PlaceholderTextView& input = *screen->inputTextView();
    EXPECT_TRUE(screen->sendButtonContainerStackView()->isHidden());
    input.setFocus();
    type(input, QStringLiteral("h"));
    type(input, QStringLiteral("i"));
    EXPECT_EQ(*core->model.inputText, QStringLiteral("hi"));
    EXPECT_EQ(shownInput(), QStringLiteral("hi"));
    EXPECT_FALSE(screen->sendButtonContainerStackView()->isHidden());
    // The typing was never written back: its undo history and caret stay.
    EXPECT_TRUE(input.document()->isUndoAvailable());
    EXPECT_EQ(input.textCursor().position(), 2);

    // The core's own change, the input emptied after a send, is shown.
    core->model.inputText = QString();
    EXPECT_EQ(shownInput(), QString());
    EXPECT_TRUE(screen->sendButtonContainerStackView()->isHidden());
}

// Ctrl+Return and Ctrl+Enter send only when text has shown the send button and the button is not
// loading. Sending inserts no line break, and a loading button ignores clicks too.
TEST_F(RepliesViewTest, CtrlEnterSendsOnlyWhileTheSendButtonShowsAndIsFree)
{
    PlaceholderTextView& input = *screen->inputTextView();
    input.setFocus();
    press(input, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(core->sends, 0) << "nothing typed";
    type(input, QStringLiteral("x"));
    scheduler.runUntilIdle();
    press(input, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(core->sends, 1);
    EXPECT_EQ(input.text(), QStringLiteral("x")) << "no line break typed";
    screen->updateButton(ShakeButtonState::loading, {});
    press(input, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_EQ(core->sends, 1) << "busy";
    QTest::mouseClick(screen->sendMessageButton(), Qt::LeftButton);
    EXPECT_EQ(core->sends, 1) << "the busy button takes no click";
}

// edit takes a row index, here row 2, and the view shows the bar, the approve icon and focus.
// Cancelling empties the input, returns to new mode and restores the send icon.
TEST_F(RepliesViewTest, EditModeShowsTheBarAndTheApproveImageAndCancelEmptiesTheInput)
{
    show({ replyRow(500), replyRow(1, true), replyRow(2, true) });
    // The host window is made active so that the input can take focus.
    QApplication::setActiveWindow(host.get());
    core->model.inputText = QStringLiteral("reply 2");
    core->model.messageInputViewMode = MessageInputViewMode::edit(2);
    EXPECT_EQ(shownInput(), QStringLiteral("reply 2"));
    EXPECT_FALSE(screen->editMessageView()->isHidden());
    EXPECT_EQ(screen->editMessageIndex(), 2);
    EXPECT_EQ(picture(screen->sendMessageButton()->image()), picture(R::image::approve().value_or(QIcon())));
    EXPECT_TRUE(screen->inputTextView()->hasFocus());
    EXPECT_EQ(screen->view()->findChild<QAbstractButton*>(QStringLiteral("scrollToEditMessageButton"))->text(),
              localizedString(Localizations::TopicDetail::vimbleTopicEditMessageLabel));
    saveScreen("RepliesView-Editing");

    screen->cancelEditMessageButtonTapped();
    EXPECT_EQ(shownInput(), QString());
    EXPECT_TRUE(core->model.messageInputViewMode->isNew());
    EXPECT_TRUE(core->model.inputText->isEmpty());
    EXPECT_TRUE(screen->editMessageView()->isHidden());
    EXPECT_FALSE(screen->editMessageIndex().has_value());
    EXPECT_EQ(picture(screen->sendMessageButton()->image()), picture(R::image::send().value_or(QIcon())));

    // A new-mode value while the user composes leaves the text alone.
    type(*screen->inputTextView(), QStringLiteral("draft"));
    core->model.messageInputViewMode = MessageInputViewMode::new_();
    EXPECT_EQ(shownInput(), QStringLiteral("draft"));
}

// Twelve typed lines pin the input at its maximum height and turn scrolling on. Replacing them
// with one character returns it to the minimum height without scrolling.
TEST_F(RepliesViewTest, TheInputGrowsWithItsTextBetweenItsBounds)
{
    PlaceholderTextView& input = *screen->inputTextView();
    input.setFocus();
    EXPECT_EQ(input.height(), RepliesVC::Constants::inputTextViewMinHeight);
    for (int line = 0; line < 12; ++line) {
        type(input, QStringLiteral("line"));
        press(input, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\n"));
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(input.maximumHeight(), RepliesVC::Constants::inputTextViewMaxHeight);
    EXPECT_EQ(input.minimumHeight(), RepliesVC::Constants::inputTextViewMaxHeight);
    EXPECT_TRUE(input.isScrollEnabled());
    input.selectAll();
    type(input, QStringLiteral("x"));
    scheduler.runUntilIdle();
    EXPECT_EQ(input.minimumHeight(), RepliesVC::Constants::inputTextViewMinHeight);
    EXPECT_FALSE(input.isScrollEnabled());
}

// Twenty rows inserted at index 1 push the reply edited on row 1 to row 21, while the parent stays
// on row 0. After scrolling to the bottom, the edit bar's button must bring that row into view.
TEST_F(RepliesViewTest, TheEditBarScrollsToTheEditedMessageWhereverRowsMovedIt)
{
    // The parent and a reply share id 7, and rows come in above the edited reply after the edit
    // began: the parent stays on row 0, a reply is found by its id.
    struct Case {
        const char* label;
        int editedRow;
        int expectedRow;
    };
    const Case cases[] = {
        { "the parent", 0, 0 },
        { "a reply", 1, 21 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QList<MessageTableCellModel> list = rows(40);
        list[0].id = 7;
        list[1].id = 7;
        show(list);
        core->model.messageInputViewMode = MessageInputViewMode::edit(c.editedRow);
        scheduler.runUntilIdle();
        for (int id = 100; id < 120; ++id)
            list.insert(1, replyRow(id));
        show(list);
        screen->tableView()->scrollToRow({ 0, 39 }, TableView::ScrollPosition::bottom, false);
        screen->scrollToEditMessageButtonTapped();
        scheduler.runUntilIdle();
        screen->tableView()->layoutIfNeeded();
        EXPECT_TRUE(screen->tableView()->indexPathsForVisibleRows().contains(IndexPath { 0, c.expectedRow }));
        screen->cancelEditMessageButtonTapped();
        scheduler.runUntilIdle();
    }
}

// Text the core sets is sized like typing: twelve lines give the maximum height with scrolling,
// and emptying gives the minimum.
TEST_F(RepliesViewTest, TextTheCorePutsInIsFittedLikeTyping)
{
    PlaceholderTextView& input = *screen->inputTextView();
    QString longText;
    for (int line = 0; line < 12; ++line)
        longText += QStringLiteral("line\n");
    core->model.inputText = longText;
    EXPECT_EQ(shownInput(), longText);
    EXPECT_EQ(input.minimumHeight(), RepliesVC::Constants::inputTextViewMaxHeight) << "an edit's whole height";
    EXPECT_TRUE(input.isScrollEnabled());
    core->model.inputText = QString();
    EXPECT_EQ(shownInput(), QString());
    EXPECT_EQ(input.minimumHeight(), RepliesVC::Constants::inputTextViewMinHeight) << "emptied after a send";
    EXPECT_FALSE(input.isScrollEnabled());
}

// Row 20 is scrolled to the top, and the first row wholly on screen is found again by id after the
// change. It must keep its distance from the top of the view, both when ten rows go in above it at
// index 5 and when the parent grows by lines.
TEST_F(RepliesViewTest, RowsArrivingAboveOrChangingThereLeaveTheRowsBeingReadInPlace)
{
    struct Case {
        const char* label;
        std::function<void(QList<MessageTableCellModel>&)> change;
    };
    const Case cases[] = {
        { "a gap above filled", [](QList<MessageTableCellModel>& list) {
             for (int id = 100; id < 110; ++id)
                 list.insert(5, replyRow(id));
         } },
        { "the parent redrawn with its new count", [](QList<MessageTableCellModel>& list) {
             list[0].commentsCount = 41;
             list[0].text = QStringLiteral("a parent\nthat grew\nby lines");
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QList<MessageTableCellModel> list = rows(40);
        show(list);
        TableView& table = *screen->tableView();
        table.scrollToRow({ 0, 20 }, TableView::ScrollPosition::top, false);
        table.layoutIfNeeded();
        // A row's top relative to the visible area, negative when the row starts above it.
        auto shownTop = [&table](int row) { return table.rectForRow({ 0, row }).top() - table.contentOffset().y(); };
        // The first row wholly on screen is the one being read.
        const QList<IndexPath> visible = table.indexPathsForVisibleRows();
        const auto read = std::find_if(visible.begin(), visible.end(), [&](const IndexPath& at) { return shownTop(at.row) >= 0; });
        ASSERT_NE(read, visible.end());
        const qint64 readId = list.at(read->row).id;
        const int readTop = shownTop(read->row);

        c.change(list);
        show(list);
        const auto moved = std::find_if(list.begin(), list.end(),
                                        [&](const MessageTableCellModel& model) { return model.id == readId; });
        EXPECT_EQ(shownTop(int(moved - list.begin())), readTop);
    }
}

// The error stub covers the table, and two upward wheel turns over its label, which receives them,
// make one pull. F5 in the input also pulls and starts the refresh control.
TEST_F(RepliesViewTest, TheWheelOverAStubAndF5FromTheInputRefreshTheReplies)
{
    TableView& table = *screen->tableView();
    screen->updateView(StubType::somethingWasWrong);
    scheduler.runUntilIdle();
    auto* stub = table.findChild<StubView*>();
    ASSERT_NE(stub, nullptr) << "the stub lies in the list";
    EXPECT_EQ(stub->geometry(), table.rect());
    core->events.clear();

    QLabel& text = *stub->descriptionLabel();
    const QPoint onText = text.mapTo(&table, text.rect().center());
    EXPECT_EQ(wheelAt(table, onText, 1), &text);
    wheelAt(table, onText, 1);
    EXPECT_EQ(core->events, std::vector<std::string> { "pull" });
    screen->stopRefreshing();
    screen->hidePlaceholder();
    EXPECT_EQ(table.findChild<StubView*>(), nullptr);

    QApplication::setActiveWindow(host.get());
    screen->inputTextView()->setFocus();
    QTest::keyClick(screen->inputTextView(), Qt::Key_F5);
    EXPECT_EQ(core->events, (std::vector<std::string> { "pull", "pull" }));
    EXPECT_TRUE(screen->refreshControl()->isRefreshing());
}

} // namespace
