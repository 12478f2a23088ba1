/*
 * Checks what RepliesCore does when the user sends, edits, deletes, copies or reports a reply or
 * the parent message, using the replies fixture's fake API, store, scheduler, navigation, view and
 * thread output. Each test starts from an opened screen. API requests are captured as RepliesCall
 * records and answered or failed by hand, so the test sets the order of answers, store deliveries
 * and scheduler steps. Row 0 shows the parent and row n shows the nth reply, which is why every
 * action names both an id and a row.
 */
#include "Resources/Localizations.h"

#include "RepliesCoreFixture.h"

using namespace vimble;
using namespace vimble::test;
using Kind = RepliesCall::Kind;
using Strings = std::vector<std::string>;
using Action = ContextMenuActionType;

namespace {

// Builds the back title the navigation shows for a count: the number, a space, then the localized
// label, so 3 gives "3 " followed by the label.
QString backTitle(qint64 count)
{
    return QString::number(count) + QLatin1Char(' ') + localizedString(Localizations::Replies::vimbleRepliesBackTitle);
}

// The alert text every refused or failed action expects.
QString generalError()
{
    return localizedString(Localizations::General::vimbleErrorGeneral);
}

/// An open replies screen under a parent by another user that counts three replies: 10 and 11 by
/// the account holder, 12 by the other user.
class RepliesActionsTest : public RepliesCoreTest {
protected:
    // Every test starts with a parent by the other user that counts three replies.
    void SetUp() override { openParent(parentRecord(kOther, 3)); }

    // Stores and opens the parent and answers the first page with the given replies, or the
    // default three. It then answers the last page with none and clears the recorded calls, so
    // each test sees only its own requests.
    void openParent(const APIMessage& parent, QList<APIReply> replies = {})
    {
        storeParent(parent);
        open(parent);
        if (replies.isEmpty())
            replies = replyRange(10, 2) + QList<APIReply> { replyRecord(12, kOther) };
        answerPage(api->last(Kind::first), replies);
        answerPage(api->last(Kind::last), {});
        api->calls.clear();
    }

    // A shown reply's row is its index among the shown ids plus one, since row 0 is the parent. An
    // id that is not shown gives -1 + 1, that is, row 0.
    int row(qint64 replyId) const { return int(shownIds().indexOf(replyId)) + 1; }
    // Reads the cell model at that reply's row, so the reply must be shown.
    const MessageTableCellModel& rowModel(qint64 replyId) const { return model().cellModels->at(row(replyId)); }
    RepliesViewModel& model() const { return core->viewModel(); }
};

TEST_F(RepliesActionsTest, SendStoresTheReplyCountsTheParentOnAndTellsTheThreadLater)
{
    // Opening sets the back title from the parent's count of three.
    EXPECT_EQ(navigation->backTitles, std::vector<QString> { backTitle(3) });
    model().inputText = QStringLiteral("hello");
    core->sendMessageButtonTapped();
    // The send button goes into loading as the create request leaves.
    EXPECT_EQ(view->buttonStates, std::vector<ShakeButtonState> { ShakeButtonState::loading });
    RepliesCall& create = api->last(Kind::create);
    EXPECT_EQ(create.integer("chatId"), kTopicId);
    EXPECT_EQ(create.integer("messageId"), kParentId);
    EXPECT_EQ(create.text("type"), QStringLiteral("text"));
    EXPECT_EQ(create.text("content"), QStringLiteral("hello"));

    // The answer is stored at once and counts the parent up from 3 to 4, both in the store and in
    // the core's copy.
    api->answer(create, replyRecord(13));
    EXPECT_TRUE(storedReply(13).has_value());
    EXPECT_EQ(storedParent()->repliesCount, 4);
    EXPECT_EQ(core->message().repliesCount, 4);
    EXPECT_TRUE(model().inputText->isEmpty());
    EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::success);
    EXPECT_EQ(sounds, 1) << "at once";

    // One tick before afterChangeDelay, the back title, the scroll and the thread's message have
    // not happened yet.
    scheduler.advance(RepliesCore::afterChangeDelay - Scheduler::Duration(1));
    EXPECT_EQ(navigation->backTitles.size(), 1u);
    EXPECT_EQ(view->scrollsToBottom, 0);
    EXPECT_TRUE(output->messages.empty());
    // At the delay the back title shows 4, the table scrolls to the bottom, and the thread gets
    // the parent with its new count.
    scheduler.advance(Scheduler::Duration(1));
    EXPECT_EQ(navigation->backTitles.back(), backTitle(4));
    EXPECT_EQ(view->scrollsToBottom, 1);
    ASSERT_EQ(output->messages.size(), 1u);
    EXPECT_EQ(output->messages.back().id, kParentId);
    EXPECT_EQ(output->messages.back().repliesCount, 4);

    // The store delivery adds reply 13 to the rows and keeps the count at 4.
    deliverStore();
    EXPECT_EQ(shownIds(), (QList<qint64> { 10, 11, 12, 13 }));
    EXPECT_EQ(core->message().repliesCount, 4);
}

TEST_F(RepliesActionsTest, WithoutAThreadToTellASendStillCompletes)
{
    // Even without a thread output, the delayed steps still run.
    output.reset();
    model().inputText = QStringLiteral("hello");
    core->sendMessageButtonTapped();
    api->answer(api->last(Kind::create), replyRecord(13));
    scheduler.advance(RepliesCore::afterChangeDelay);
    EXPECT_EQ(navigation->backTitles.back(), backTitle(4));
    EXPECT_EQ(view->scrollsToBottom, 1);
}

TEST_F(RepliesActionsTest, AFailedSendKeepsTheTextAndATapRepeatsIt)
{
    // An empty input sends nothing.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 0u) << "nothing to send";

    model().inputText = QStringLiteral("draft");
    core->sendMessageButtonTapped();
    // A second tap while the first request is open sends no second request.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 1u) << "one request at a time";
    // A failure with no connection shows the network alert and marks the button as failed. It
    // keeps the draft and leaves the parent's count at 3.
    api->fail(api->last(Kind::create), NetworkError::notConnected());
    EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::error);
    EXPECT_EQ(view->alerts, std::vector<QString> { localizedString(Localizations::General::vimbleErrorNoNetwork) });
    EXPECT_EQ(*model().inputText, QStringLiteral("draft"));
    EXPECT_EQ(storedParent()->repliesCount, 3);
    // A tap after the failure sends the same draft again.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 2u);
}

TEST_F(RepliesActionsTest, ASentReplyLeavesWhatTheUserBeganMeanwhileInTheInput)
{
    model().inputText = QStringLiteral("first");
    core->sendMessageButtonTapped();
    // Text typed while the request is open is not cleared by its answer.
    model().inputText = QStringLiteral("first and more");
    api->answer(api->last(Kind::create), replyRecord(13));
    EXPECT_EQ(*model().inputText, QStringLiteral("first and more"));
}

TEST_F(RepliesActionsTest, AnEditSavesTheReplyItBeganWithWhereverTheRowsMovedIt)
{
    // Editing reply 11 at row 2 fills the input with its text and records row 2 in the edit mode.
    core->didTappedMessageAction(Action::edit, 11, row(11));
    EXPECT_EQ(*model().inputText, QStringLiteral("reply 11"));
    ASSERT_TRUE(model().messageInputViewMode->isEdit());
    EXPECT_EQ(model().messageInputViewMode->messageIndex(), 2);

    // An older reply arrives: reply 11 moves down a row, and reply 10 takes its old row.
    storeReplies({ replyRecord(5, kOther, 0) });
    deliverStore();
    ASSERT_EQ(shownIds(), (QList<qint64> { 5, 10, 11, 12 }));

    model().inputText = QStringLiteral("changed");
    // The save names reply 11 by its id. Reply 11, now moved to row 3, is the one updated, and
    // reply 10 at row 2 stays untouched.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 0u) << "an edit is saved, not sent";
    RepliesCall& update = api->last(Kind::update);
    EXPECT_EQ(update.integer("replyId"), 11);
    EXPECT_EQ(update.integer("messageId"), kParentId);
    EXPECT_EQ(update.integer("chatId"), kTopicId);
    EXPECT_EQ(update.text("type"), QStringLiteral("text"));
    EXPECT_EQ(update.text("content"), QStringLiteral("changed"));

    // A true answer ends edit mode, clears the input, marks success and writes the new content to
    // the stored reply.
    api->answer(update, true);
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_TRUE(model().inputText->isEmpty());
    EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::success);
    EXPECT_EQ(storedReply(11)->content, QStringLiteral("changed"));
    EXPECT_EQ(storedReply(10)->content, QStringLiteral("reply 10"));
    deliverStore();
    EXPECT_EQ(rowModel(11).text, QStringLiteral("changed"));
    EXPECT_TRUE(output->messages.empty()) << "the thread hears only of its own message";
}

TEST_F(RepliesActionsTest, AnEditOfAReplyThatIsGoneLeavesEditModeWithAnAlert)
{
    // Reply 11 is deleted in the store while its edit is open.
    core->didTappedMessageAction(Action::edit, 11, row(11));
    APIReply deleted = replyRecord(11);
    deleted.deleted = true;
    storeReplies({ deleted });
    deliverStore();
    model().inputText = QStringLiteral("changed");
    // The save finds the reply gone, so it sends nothing, leaves edit mode and shows the general
    // error.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->calls.size(), 0u);
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_EQ(view->alerts, std::vector<QString> { generalError() });
}

TEST_F(RepliesActionsTest, AnEditOfTheParentGoesToTheMessagesAndTellsTheThread)
{
    // Reopens under a parent by the account holder, so the parent can be edited.
    core.reset();
    storage.clearAllEntities();
    openParent(parentRecord(kHolder, 3));
    // Row 0 with the parent's id edits the parent.
    core->didTappedMessageAction(Action::edit, kParentId, 0);
    EXPECT_EQ(*model().inputText, QStringLiteral("the parent"));
    EXPECT_EQ(model().messageInputViewMode->messageIndex(), 0);

    model().inputText = QStringLiteral("new parent");
    core->sendMessageButtonTapped();
    // The parent's edit goes out as a single updateMessage request and nothing else.
    EXPECT_EQ(api->kinds(), Strings { "updateMessage" });
    RepliesCall& update = api->last(Kind::updateMessage);
    EXPECT_EQ(update.integer("messageId"), kParentId);
    EXPECT_EQ(update.integer("chatId"), kTopicId);
    EXPECT_EQ(update.text("content"), QStringLiteral("new parent"));

    // The true answer updates row 0 before any store delivery, along with the core's copy, the
    // stored parent and the thread. The reply count stays 3.
    api->answer(update, true);
    EXPECT_EQ(model().cellModels->first().text, QStringLiteral("new parent")) << "at once";
    EXPECT_EQ(core->message().content, QStringLiteral("new parent"));
    EXPECT_EQ(storedParent()->content, QStringLiteral("new parent"));
    EXPECT_EQ(storedParent()->repliesCount, 3);
    ASSERT_EQ(output->messages.size(), 1u);
    EXPECT_EQ(output->messages.back().content, QStringLiteral("new parent"));
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    deliverStore();
    EXPECT_EQ(model().cellModels->first().text, QStringLiteral("new parent"));
}

TEST_F(RepliesActionsTest, RefusalsAndFailuresChangeNothingButShowAnAlert)
{
    // Reopens under the account holder's parent with reply 10 (own) and reply 12 (the other
    // user's), so editing, editing the parent, deleting and reporting are all allowed.
    core.reset();
    storage.clearAllEntities();
    openParent(parentRecord(kHolder, 3), { replyRecord(10), replyRecord(12, kOther) });
    struct Case {
        const char* label;
        std::function<void()> start;
        Kind kind;
        bool refused;  // answered with success false, else failed
        bool usesButton;
    };
    // Builds a case start that opens an edit of the given row, changes the text and taps send.
    auto edit = [this](qint64 id, int atRow) {
        return [this, id, atRow] {
            core->didTappedMessageAction(Action::edit, id, atRow);
            model().inputText = QStringLiteral("changed");
            core->sendMessageButtonTapped();
        };
    };
    const Case cases[] = {
        { "reply edit refused", edit(10, 1), Kind::update, true, true },
        { "parent edit refused", edit(kParentId, 0), Kind::updateMessage, true, true },
        { "reply edit failed", edit(10, 1), Kind::update, false, true },
        { "delete refused", [this] { core->didTappedMessageAction(Action::delete_, 10, 1); }, Kind::remove, true, false },
        { "delete failed", [this] { core->didTappedMessageAction(Action::delete_, 10, 1); }, Kind::remove, false, false },
        { "report refused", [this] { core->didTappedMessageAction(Action::report, 12, 2); }, Kind::report, true, false },
        { "report failed", [this] { core->didTappedMessageAction(Action::report, 12, 2); }, Kind::report, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        view->alerts.clear();
        view->buttonStates.clear();
        c.start();
        // The edit mode is copied before the answer, so the test can check the answer leaves it
        // alone.
        const MessageInputViewMode mode = *model().messageInputViewMode;
        // A refusal is an answer of false; otherwise the request fails with a network error.
        if (c.refused)
            api->answer(api->last(c.kind), false);
        else
            api->fail(api->last(c.kind), NetworkError::somethingWasWrong());
        EXPECT_EQ(view->alerts, std::vector<QString> { generalError() });
        if (c.usesButton) {
            EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::error);
            EXPECT_TRUE(model().messageInputViewMode->isEdit()) << "edit mode stays for another try";
            EXPECT_EQ(model().messageInputViewMode->messageIndex(), mode.messageIndex());
            EXPECT_EQ(*model().inputText, QStringLiteral("changed"));
        } else {
            EXPECT_TRUE(view->buttonStates.empty());
        }
        // In every case the stored reply, the parent and the report flags keep their values.
        EXPECT_EQ(storedReply(10)->content, QStringLiteral("reply 10"));
        EXPECT_FALSE(storedReply(10)->deleted);
        EXPECT_FALSE(storedReply(12)->reported.value_or(false));
        EXPECT_EQ(storedParent()->content, QStringLiteral("the parent"));
        EXPECT_EQ(storedParent()->repliesCount, 3);
        // Resets the input so the next case starts from a new reply.
        model().messageInputViewMode = MessageInputViewMode::new_();
        model().inputText = QString();
    }
}

TEST_F(RepliesActionsTest, QuickDeletesCountTheParentDownOncePerReply)
{
    core.reset();
    storage.clearAllEntities();
    // Reopens with five replies, 10 to 14, under a parent that counts five.
    openParent(parentRecord(kOther, 5), replyRange(10, 5));

    // After three deletions, tapping 10 again while its request is open sends nothing more, so
    // three remove requests go out.
    for (qint64 id : { 10, 11, 12 })
        core->didTappedMessageAction(Action::delete_, id, row(id));
    core->didTappedMessageAction(Action::delete_, 10, row(10));
    ASSERT_EQ(api->count(Kind::remove), 3u) << "one deletion per reply at a time";
    const RepliesCall& request = api->calls.front();
    EXPECT_EQ(request.integer("replyId"), 10);
    EXPECT_EQ(request.integer("messageId"), kParentId);
    EXPECT_EQ(request.integer("chatId"), kTopicId);

    // The store's copy of the parent after the first answer is on its way to the core when the
    // second answer comes: it arrives out of date.
    api->answer(api->calls[0], true);
    drainStore();
    // The second answer is posted to run while the store's copy from the first answer is still
    // queued. After both answers the core holds 3, not the stale count.
    scheduler.post([this] { api->answer(api->calls[1], true); });
    scheduler.runUntilIdle();
    EXPECT_EQ(core->message().repliesCount, 3);
    api->answer(api->calls[2], true);
    scheduler.runUntilIdle();
    // The third answer brings the count to 2 in the core and the store, and the later delivery
    // keeps it at 2.
    EXPECT_EQ(core->message().repliesCount, 2);
    EXPECT_EQ(storedParent()->repliesCount, 2);
    deliverStore();
    EXPECT_EQ(core->message().repliesCount, 2);

    // Deleted replies keep their rows, marked.
    EXPECT_EQ(shownIds(), (QList<qint64> { 10, 11, 12, 13, 14 }));
    EXPECT_TRUE(rowModel(11).isDeleted);
    EXPECT_TRUE(storedReply(12)->deleted);
    EXPECT_EQ(navigation->backTitles.back(), backTitle(2));
    EXPECT_TRUE(output->messages.empty()) << "the thread follows through the store";

    // Tapped again before the rows caught up: the second deletion of a deleted reply counts nothing.
    core->didTappedMessageAction(Action::delete_, 13, row(13));
    api->answer(api->calls.back(), true);
    core->didTappedMessageAction(Action::delete_, 13, row(13));
    // Both taps send a request, because the rows had not yet shown 13 as deleted. Even so, the
    // parent drops only once, from 2 to 1.
    ASSERT_EQ(api->count(Kind::remove), 5u);
    api->answer(api->calls.back(), true);
    EXPECT_EQ(storedParent()->repliesCount, 1);
}

TEST_F(RepliesActionsTest, ADeletionCountsTheParentDownThoughARefreshStoredTheReplyDeletedFirst)
{
    // The refresh reached the service just after the deletion, and its answer comes first.
    core.reset();
    storage.clearAllEntities();
    openParent(parentRecord(kOther, 5), replyRange(10, 5));
    core->didTappedMessageAction(Action::delete_, 10, row(10));
    // The refresh request goes out after the delete request.
    core->needRefreshMessages(true);
    APIReply gone = replyRecord(10);
    gone.deleted = true;
    // The refresh answer stores reply 10 as deleted before the delete's own answer arrives.
    answerPage(api->last(Kind::updates), { gone }, kRepliesNow.addSecs(60));
    ASSERT_TRUE(storedReply(10)->deleted);

    // The delete answer still counts the parent down once, from 5 to 4, and after the delay the
    // back title shows 4.
    api->answer(api->last(Kind::remove), true);
    scheduler.advance(RepliesCore::afterChangeDelay);
    EXPECT_EQ(core->message().repliesCount, 4);
    EXPECT_EQ(storedParent()->repliesCount, 4);
    EXPECT_EQ(navigation->backTitles.back(), backTitle(4));
}

TEST_F(RepliesActionsTest, AReadSentBeforeAnEditOrADeletionDoesNotUndoIt)
{
    // A refresh is on its way while reply 11 is edited and reply 10 deleted; its answer was made
    // before either and comes after both.
    core->needRefreshMessages(true);
    // The refresh request is kept so it can be answered last.
    RepliesCall& stale = api->last(Kind::updates);
    core->didTappedMessageAction(Action::edit, 11, row(11));
    model().inputText = QStringLiteral("changed");
    core->sendMessageButtonTapped();
    api->answer(api->last(Kind::update), true);
    core->didTappedMessageAction(Action::delete_, 10, row(10));
    api->answer(api->last(Kind::remove), true);

    APIReply elsewhere = replyRecord(12, kOther);
    elsewhere.content = QStringLiteral("edited by its author");
    // The old answer holds reply 11 unedited and reply 10 not deleted, and those parts are held
    // back. Reply 12's change in the same answer is written.
    answerPage(stale, replyRange(10, 2) + QList<APIReply> { elsewhere }, kRepliesNow.addSecs(60));
    deliverStore();
    EXPECT_EQ(storedReply(11)->content, QStringLiteral("changed"));
    EXPECT_EQ(rowModel(11).text, QStringLiteral("changed"));
    EXPECT_TRUE(storedReply(10)->deleted);
    EXPECT_TRUE(rowModel(10).isDeleted);
    EXPECT_EQ(rowModel(12).text, QStringLiteral("edited by its author")) << "the rest of the answer counts";
    EXPECT_EQ(cache.getRepliesFetchTime(kParentId), kRepliesNow)
        << "a held-back reply may have changed elsewhere too: the next refresh asks for it again";

    // A read sent after the edit holds the service's newer state, and is written.
    core->needRefreshMessages(true);
    APIReply again = replyRecord(11);
    again.content = QStringLiteral("changed on another device");
    answerPage(api->last(Kind::updates), { again }, kRepliesNow.addSecs(120));
    deliverStore();
    EXPECT_EQ(rowModel(11).text, QStringLiteral("changed on another device"));
    EXPECT_EQ(cache.getRepliesFetchTime(kParentId), kRepliesNow.addSecs(120));
}

TEST_F(RepliesActionsTest, CopyPutsExactlyTheRowsTextOnThePasteboard)
{
    // Row 0 copies the parent and row 3 copies reply 12, each row's text going to the pasteboard
    // as it stands.
    core->didTappedMessageAction(Action::copy, kParentId, 0);
    core->didTappedMessageAction(Action::copy, 12, row(12));
    EXPECT_EQ(pasteboard, (std::vector<QString> { QStringLiteral("the parent"), QStringLiteral("reply 12") }));
    EXPECT_TRUE(api->calls.empty());
    EXPECT_TRUE(model().messageInputViewMode->isNew());
}

TEST_F(RepliesActionsTest, ReportsSendTheRowsOwnIdAndMarkItReported)
{
    struct Case {
        const char* label;
        qint64 id;
        int row;
    };
    // Reply 12 sits at row 3 and the parent at row 0. Each report sends the row's own id, the same
    // content and no attachments.
    for (const Case& c : { Case { "reply", 12, 3 }, Case { "parent", kParentId, 0 } }) {
        SCOPED_TRACE(c.label);
        view->alerts.clear();
        core->didTappedMessageAction(Action::report, c.id, c.row);
        RepliesCall& report = api->last(Kind::report);
        EXPECT_EQ(report.integer("messageId"), c.id);
        EXPECT_EQ(report.integer("chatId"), kTopicId);
        EXPECT_EQ(report.text("content"), QStringLiteral("bad message"));
        EXPECT_EQ(report.body.value("attachments").toArray().size(), 0);
        api->answer(report, true);
        EXPECT_EQ(view->alerts,
                  std::vector<QString> { localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess) });
    }
    // Only the reported reply is marked, and reply 11 stays unreported.
    EXPECT_TRUE(storedReply(12)->reported.value_or(false));
    EXPECT_FALSE(storedReply(11)->reported.value_or(false));
    EXPECT_TRUE(storedParent()->reported);
    EXPECT_TRUE(core->message().reported);
}

TEST_F(RepliesActionsTest, AReportedParentStopsOfferingReportAtOnceHereAndInTheThread)
{
    ASSERT_FALSE(model().cellModels->first().isReported);
    core->didTappedMessageAction(Action::report, kParentId, 0);
    // The answer marks row 0 reported at once and passes the parent on to the thread.
    api->answer(api->last(Kind::report), true);
    EXPECT_TRUE(model().cellModels->first().isReported);
    ASSERT_EQ(output->messages.size(), 1u) << "a thread under my or top hears of it only so";
    EXPECT_TRUE(output->messages.back().reported);

    // A second report of the parent sends nothing.
    core->didTappedMessageAction(Action::report, kParentId, 0);
    EXPECT_EQ(api->count(Kind::report), 1u);
}

TEST_F(RepliesActionsTest, DeletingTheReplyBeingEditedEndsTheEdit)
{
    // Editing 11 and then deleting 10 keeps the edit open.
    core->didTappedMessageAction(Action::edit, 11, row(11));
    core->didTappedMessageAction(Action::delete_, 10, row(10));
    api->answer(api->last(Kind::remove), true);
    EXPECT_TRUE(model().messageInputViewMode->isEdit()) << "another reply was deleted";

    // Deleting the reply under edit leaves edit mode and clears the input.
    core->didTappedMessageAction(Action::delete_, 11, row(11));
    api->answer(api->last(Kind::remove), true);
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_TRUE(model().inputText->isEmpty());
    // What the user writes next is a new reply, not a save that fails.
    model().inputText = QStringLiteral("a new reply");
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->last(Kind::create).text("content"), QStringLiteral("a new reply"));
    EXPECT_TRUE(view->alerts.empty());
}

TEST_F(RepliesActionsTest, AReplyWhoseIdEqualsItsParentsIsNotTakenForTheParent)
{
    core.reset();
    storage.clearAllEntities();
    // This reply is given the parent's id, to check that the row, not the id, decides which
    // message an action means.
    APIReply twin = replyRecord(kParentId);
    twin.content = QStringLiteral("the twin reply");
    openParent(parentRecord(kOther, 1), { twin });
    ASSERT_EQ(shownIds(), QList<qint64> { kParentId });

    // Row 0 copies the parent, and row 1 copies the reply with the same id.
    core->didTappedMessageAction(Action::copy, kParentId, 0);
    core->didTappedMessageAction(Action::copy, kParentId, 1);
    EXPECT_EQ(pasteboard, (std::vector<QString> { QStringLiteral("the parent"), QStringLiteral("the twin reply") }));

    // The account holder wrote the reply, not the parent: the reply is the one edited.
    core->didTappedMessageAction(Action::edit, kParentId, 0);
    EXPECT_TRUE(model().messageInputViewMode->isNew()) << "the parent is not the user's";
    // Row 1 edits the account holder's reply, so the save goes out as a reply update.
    core->didTappedMessageAction(Action::edit, kParentId, 1);
    EXPECT_EQ(*model().inputText, QStringLiteral("the twin reply"));
    model().inputText = QStringLiteral("edited twin");
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->kinds(), Strings { "update" });
    api->answer(api->last(Kind::update), true);
    EXPECT_EQ(storedReply(kParentId)->content, QStringLiteral("edited twin"));
    EXPECT_EQ(storedParent()->content, QStringLiteral("the parent"));

    // Reporting row 0 marks only the parent.
    core->didTappedMessageAction(Action::report, kParentId, 0);
    api->answer(api->last(Kind::report), true);
    EXPECT_TRUE(storedParent()->reported);
    EXPECT_FALSE(storedReply(kParentId)->reported.value_or(false));
}

TEST_F(RepliesActionsTest, ALateSaveLeavesWhatTheUserBeganSinceAlone)
{
    struct Case {
        const char* label;
        std::function<void()> since;
        bool editing;
        QString text;
    };
    // Each case changes the input after the save is sent and before its answer arrives: a
    // different edit, a new reply, or more typing in the same edit.
    const Case cases[] = {
        { "another reply's edit",
          [this] {
              model().messageInputViewMode = MessageInputViewMode::new_();
              core->didTappedMessageAction(Action::edit, 11, row(11));
          },
          true, QStringLiteral("reply 11") },
        { "a new reply typed",
          [this] {
              model().messageInputViewMode = MessageInputViewMode::new_();
              model().inputText = QStringLiteral("something new");
          },
          false, QStringLiteral("something new") },
        { "the edit changed again", [this] { model().inputText = QStringLiteral("changed twice"); }, true,
          QStringLiteral("changed twice") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        core->didTappedMessageAction(Action::edit, 10, row(10));
        model().inputText = QStringLiteral("changed");
        core->sendMessageButtonTapped();
        RepliesCall& update = api->last(Kind::update);
        c.since();
        // The answer writes the stored reply but leaves the input and edit mode as the case left
        // them.
        api->answer(update, true);
        EXPECT_EQ(model().messageInputViewMode->isEdit(), c.editing);
        EXPECT_EQ(*model().inputText, c.text);
        EXPECT_EQ(storedReply(10)->content, QStringLiteral("changed"));
        // Resets the mode for the next case.
        model().messageInputViewMode = MessageInputViewMode::new_();
    }
}

TEST_F(RepliesActionsTest, ActionsTheUserMayNotTakeAreRefused)
{
    struct Case {
        const char* label;
        Action action;
        qint64 id;
        int row;
    };
    // Each case is an action the core refuses. They cover the other user's reply, reporting one's
    // own reply, the other user's parent and deleting the parent. They also cover commenting on a
    // reply, an id not shown at its row, and row 0 naming a reply.
    const Case cases[] = {
        { "edit another's reply", Action::edit, 12, 3 },
        { "delete another's reply", Action::delete_, 12, 3 },
        { "report one's own reply", Action::report, 10, 1 },
        { "edit another's parent", Action::edit, kParentId, 0 },
        { "delete the parent", Action::delete_, kParentId, 0 },
        { "comment on a reply", Action::comment, 10, 1 },
        { "a reply that is not shown", Action::delete_, 99, 4 },
        { "row 0 naming a reply", Action::copy, 10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A refused action sends nothing, opens no edit and copies nothing.
        core->didTappedMessageAction(c.action, c.id, c.row);
        EXPECT_TRUE(api->calls.empty());
        EXPECT_TRUE(model().messageInputViewMode->isNew());
        EXPECT_TRUE(pasteboard.empty());
    }

    // A reported reply is not reported again, nor is a deleted reply touched.
    APIReply reported = replyRecord(12, kOther);
    reported.reported = true;
    APIReply deleted = replyRecord(11);
    deleted.deleted = true;
    storeReplies({ reported, deleted });
    deliverStore();
    // Reporting a reported reply, and deleting or editing a deleted one, all send nothing.
    core->didTappedMessageAction(Action::report, 12, 3);
    core->didTappedMessageAction(Action::delete_, 11, 2);
    core->didTappedMessageAction(Action::edit, 11, 2);
    EXPECT_TRUE(api->calls.empty());
    EXPECT_TRUE(model().messageInputViewMode->isNew());
}

} // namespace
