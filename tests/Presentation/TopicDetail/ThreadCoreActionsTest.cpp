/*
 * Exercises the thread core's user actions (sending, editing, liking, deleting, reporting and
 * copying messages) against hand-driven fakes: `api` records each service call so a test can
 * answer or fail it when it chooses, `view` collects button states, alerts and scrolls, and
 * `scheduler` advances time. Because answers come only when a test gives them, tests can change
 * the input, filter or edit mode while a call is pending and then check what the answer does.
 * Results are checked in three places: the core's messages (`shown`), the cell models (`row`) and
 * the stored copy (`stored`).
 */
#include "Resources/Localizations.h"

#include "ThreadCoreFixture.h"

using namespace vimble;
using namespace vimble::test;
using Kind = ThreadCall::Kind;
using Strings = std::vector<std::string>;

namespace {

/// An open thread of messages 10 to 12 by the account holder and 13 by someone else.
class ThreadActionsTest : public ThreadCoreTest {
protected:
    // Answers the first-page read made by `open()` with three holder messages and one by `kOther`.
    // `ASSERT_EQ` stops the test here if the list differs, so every test can rely on ids 10 to 13
    // being shown in that order.
    void SetUp() override
    {
        open();
        answerPage(api->last(Kind::first), messageRange(10, 3) + messageRange(13, 1, kOther));
        ASSERT_EQ(shownIds(), (QList<qint64> { 10, 11, 12, 13 }));
    }

    // Finds a cell model by linear search. When the id is missing, it records a non-fatal failure
    // and returns a reference to a function-level static default model, so the caller can still
    // read fields and the test goes on.
    const MessageTableCellModel& row(qint64 id)
    {
        for (const MessageTableCellModel& model : *model().messagesCellModels) {
            if (model.id == id)
                return model;
        }
        ADD_FAILURE() << "no row " << id;
        static MessageTableCellModel none;
        return none;
    }
    // Returns a copy of the core's message with this id. On a miss it records a non-fatal failure
    // and returns a default-constructed message.
    APIMessage shown(qint64 id)
    {
        for (const APIMessage& message : core->messages()) {
            if (message.id == id)
                return message;
        }
        ADD_FAILURE() << "no message " << id;
        return {};
    }
};

// Runs twice. The second round checks that a send still restarts the thread when the filter is
// already newest, because the first round left it there.
TEST_F(ThreadActionsTest, SendStoresTheMessageRestartsNewestFirstAndScrollsToIt)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Recorded calls are counted first, so the checks below see only the calls this round
        // adds.
        const std::size_t before = api->calls.size();
        model().inputText = QStringLiteral("hello %1").arg(round);
        core->sendMessageButtonTapped();
        EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::loading);
        ThreadCall& create = api->last(Kind::create);
        EXPECT_EQ(create.body.value("content").toString(), QStringLiteral("hello %1").arg(round));
        EXPECT_EQ(create.body.value("type").toString(), QStringLiteral("text"));
        EXPECT_EQ(create.integer("id"), kTopicId);

        // Uses 20 in round 0 and 21 in round 1, so each round stores a distinct new message.
        const qint64 id = 20 + round;
        api->answer(create, threadMessage(id, kHolder, 13));
        EXPECT_TRUE(stored(id).has_value()) << "stored before the thread restarts";
        // Restarted newest first, also when newest was already in force.
        EXPECT_EQ(*model().currentFilter, FilterMessagesType::newest);
        // The index `before` holds this round's create call, so starting one past it leaves only
        // the restart's read.
        EXPECT_EQ(api->kinds(before + 1), Strings { "last" });
        EXPECT_TRUE(model().inputText->isEmpty());
        EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::success);
        EXPECT_EQ(sounds, round + 1);

        const int scrolls = view->scrollsToTop;
        // One tick short of the delay must not scroll. The next single tick must scroll exactly
        // once, which pins the scroll to that delay.
        scheduler.advance(TopicDetailCore::scrollAfterSendDelay - Scheduler::Duration(1));
        EXPECT_EQ(view->scrollsToTop, scrolls);
        scheduler.advance(Scheduler::Duration(1));
        EXPECT_EQ(view->scrollsToTop, scrolls + 1);
        // The restart's read comes back empty, yet the sent message is first, so the newest-first
        // list shows the stored message.
        answerPage(api->last(Kind::last), {});
        EXPECT_EQ(shownIds().first(), id);
    }
}

TEST_F(ThreadActionsTest, ASentMessageLeavesWhatTheUserBeganMeanwhile)
{
    // Each case names something the user does while the send is pending. It also gives the filter,
    // edit mode and input text expected once the send is answered.
    struct Case {
        const char* label;
        std::function<void()> meanwhile;
        FilterMessagesType filter;
        bool editing;
        QString text;
    };
    const Case cases[] = {
        { "more text typed", [this] { model().inputText = QStringLiteral("hello and more"); },
          FilterMessagesType::newest, false, QStringLiteral("hello and more") },
        { "an edit begun", [this] { core->didTappedMessageAction(ContextMenuActionType::edit, 12); },
          FilterMessagesType::notSelected, true, QStringLiteral("message 12") },
        { "another filter picked", [this] { model().currentFilter = FilterMessagesType::top; },
          FilterMessagesType::top, false, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts from notSelected with the latest first-page read answered empty, so a
        // restart would show up as a fresh newest-first read.
        model().currentFilter = FilterMessagesType::notSelected;
        answerPage(api->last(Kind::first), {});
        model().inputText = QStringLiteral("hello");
        core->sendMessageButtonTapped();
        ThreadCall& create = api->last(Kind::create);
        c.meanwhile();
        const std::size_t before = api->calls.size();
        const int scrolls = view->scrollsToTop;

        api->answer(create, threadMessage(20, kHolder, 13));
        EXPECT_EQ(*model().currentFilter, c.filter);
        EXPECT_EQ(model().messageInputViewMode->isEdit(), c.editing);
        EXPECT_EQ(*model().inputText, c.text);
        EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::success);
        EXPECT_TRUE(stored(20).has_value());
        // Only a filter still at newest restarts the thread and scrolls. In the "more text typed"
        // case the thread restarts, but the input keeps the text typed after the send.
        const bool restarted = c.filter == FilterMessagesType::newest;
        EXPECT_EQ(api->kinds(before), restarted ? Strings { "last" } : Strings {});
        scheduler.advance(TopicDetailCore::scrollAfterSendDelay);
        EXPECT_EQ(view->scrollsToTop, scrolls + (restarted ? 1 : 0));

        // Finishes the edit so that no save is left pending into the next case.
        if (c.editing) {
            // The edit begun meanwhile still saves its own message.
            core->sendMessageButtonTapped();
            EXPECT_EQ(api->last(Kind::update).integer("messageId"), 12);
            api->answer(api->last(Kind::update), true);
        }
        // Resets the mode and text so the next case begins with a new-message draft.
        model().messageInputViewMode = MessageInputViewMode::new_();
        model().inputText = QString();
    }
}

TEST_F(ThreadActionsTest, AnEmptyInputSendsNothingAndAFailedSendKeepsTheText)
{
    // The input is empty, so no create call is made.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 0u);

    model().inputText = QStringLiteral("draft");
    core->sendMessageButtonTapped();
    // The second tap comes while the first create is pending and adds no call.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 1u) << "one send at a time";
    api->fail(api->last(Kind::create), NetworkError::somethingWasWrong());
    EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::error);
    EXPECT_EQ(view->alerts.size(), 1u);
    EXPECT_EQ(*model().inputText, QStringLiteral("draft"));
    // A failed send leaves the filter where it was; no newest-first restart happens.
    EXPECT_EQ(*model().currentFilter, FilterMessagesType::notSelected);
    // After the failure, sending is allowed again, giving a second create.
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 2u);
}

// The edit follows the message id, not its row. Message 11 starts at index 1, and after message 5
// is inserted index 1 holds message 10, yet the save goes to 11 and 10 is left unchanged.
TEST_F(ThreadActionsTest, EditSavesTheMessageItBeganWithWhereverTheListMovedIt)
{
    core->didTappedMessageAction(ContextMenuActionType::edit, 11);
    EXPECT_EQ(*model().inputText, QStringLiteral("message 11"));
    ASSERT_TRUE(model().messageInputViewMode->isEdit());
    EXPECT_EQ(model().messageInputViewMode->messageIndex(), 1);

    // An older message arrives: message 11 moves down a row, and message 10 takes its old row.
    storeMessages({ threadMessage(5, kHolder, 0) });
    // Pushes the stored change into the shown list so the rows actually shift.
    deliverStore();
    ASSERT_EQ(shownIds(), (QList<qint64> { 5, 10, 11, 12, 13 }));

    model().inputText = QStringLiteral("changed");
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::create), 0u) << "an edit is saved, not sent";
    ThreadCall& update = api->last(Kind::update);
    EXPECT_EQ(update.integer("messageId"), 11);
    EXPECT_EQ(update.integer("chatId"), kTopicId);
    EXPECT_EQ(update.body.value("content").toString(), QStringLiteral("changed"));

    api->answer(update, true);
    // A successful save updates the core's message, its row and the stored copy.
    EXPECT_EQ(shown(11).content, QStringLiteral("changed"));
    EXPECT_EQ(row(11).text, QStringLiteral("changed"));
    EXPECT_EQ(stored(11)->content, QStringLiteral("changed"));
    EXPECT_EQ(shown(10).content, QStringLiteral("message 10"));
    EXPECT_EQ(stored(10)->content, QStringLiteral("message 10"));
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_TRUE(model().inputText->isEmpty());
    EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::success);
}

// Editing is offered only for the holder's own messages. Changing the filter ends an edit and
// clears its text, so a later send creates a message.
TEST_F(ThreadActionsTest, EditEndsWithAFilterChangeAndOnlyOwnMessagesAreEdited)
{
    core->didTappedMessageAction(ContextMenuActionType::edit, 13);
    EXPECT_TRUE(model().messageInputViewMode->isNew()) << "someone else's message";

    core->didTappedMessageAction(ContextMenuActionType::edit, 12);
    ASSERT_TRUE(model().messageInputViewMode->isEdit());
    model().currentFilter = FilterMessagesType::top;
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_TRUE(model().inputText->isEmpty());
    model().inputText = QStringLiteral("new one");
    core->sendMessageButtonTapped();
    EXPECT_EQ(api->count(Kind::update), 0u);
    EXPECT_EQ(api->count(Kind::create), 1u);
}

// Both a `false` answer and a network failure are failures. Edit mode and the text stay so the
// user can retry, one alert is added, and neither the store nor the shown message changes.
TEST_F(ThreadActionsTest, RefusedOrFailedEditKeepsEditModeAndTheText)
{
    for (bool refused : { true, false }) {
        SCOPED_TRACE(refused);
        // In the second iteration the edit is still open from the first, so this re-enters the
        // edit on the same message.
        core->didTappedMessageAction(ContextMenuActionType::edit, 12);
        model().inputText = QStringLiteral("second thoughts");
        const std::size_t alerts = view->alerts.size();
        core->sendMessageButtonTapped();
        ThreadCall& update = api->last(Kind::update);
        if (refused)
            api->answer(update, false);
        else
            api->fail(update, NetworkError::somethingWasWrong());
        EXPECT_TRUE(model().messageInputViewMode->isEdit());
        EXPECT_EQ(*model().inputText, QStringLiteral("second thoughts"));
        EXPECT_EQ(view->buttonStates.back(), ShakeButtonState::error);
        EXPECT_EQ(view->alerts.size(), alerts + 1);
        EXPECT_EQ(stored(12)->content, QStringLiteral("message 12"));
        EXPECT_EQ(shown(12).content, QStringLiteral("message 12"));
    }
}

// The save still changes message 12, but the edit mode has been replaced, so the new draft is not
// cleared.
TEST_F(ThreadActionsTest, AnEditCancelledMeanwhileLeavesTheNewDraftAlone)
{
    core->didTappedMessageAction(ContextMenuActionType::edit, 12);
    model().inputText = QStringLiteral("edited");
    core->sendMessageButtonTapped();
    // The user cancels the edit and starts a new message before the answer comes.
    model().messageInputViewMode = MessageInputViewMode::new_();
    model().inputText = QStringLiteral("a new draft");
    api->answer(api->last(Kind::update), true);
    EXPECT_EQ(*model().inputText, QStringLiteral("a new draft"));
    EXPECT_EQ(shown(12).content, QStringLiteral("edited"));
}

// Text typed during the save keeps the edit open for another save. Only the text that was sent is
// applied to the message.
TEST_F(ThreadActionsTest, AnEditChangedWhileItsSaveRanStaysForAnotherSave)
{
    core->didTappedMessageAction(ContextMenuActionType::edit, 12);
    model().inputText = QStringLiteral("edited");
    core->sendMessageButtonTapped();
    model().inputText = QStringLiteral("edited twice");
    api->answer(api->last(Kind::update), true);
    EXPECT_TRUE(model().messageInputViewMode->isEdit());
    EXPECT_EQ(*model().inputText, QStringLiteral("edited twice"));
    EXPECT_EQ(shown(12).content, QStringLiteral("edited"));
    EXPECT_EQ(stored(12)->content, QStringLiteral("edited"));

    // The second save targets the same message with the newer text. Once it is answered, the input
    // returns to new mode.
    core->sendMessageButtonTapped();
    ThreadCall& again = api->last(Kind::update);
    EXPECT_EQ(again.integer("messageId"), 12);
    EXPECT_EQ(again.body.value("content").toString(), QStringLiteral("edited twice"));
    api->answer(again, true);
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_TRUE(model().inputText->isEmpty());
}

// A like shows at once in the row and the store. While one message's like is pending, further taps
// on that message are ignored, but other messages can send their own.
TEST_F(ThreadActionsTest, LikeShowsAtOnceAndTheRunningLikeOfAMessageDecides)
{
    core->likeButtonTapped(11, true);
    EXPECT_EQ(row(11).isLiked, true);
    EXPECT_EQ(row(11).likesCount, 1);
    EXPECT_EQ(stored(11)->likesCount, 1);
    ThreadCall& like = api->last(Kind::like);
    EXPECT_EQ(like.integer("itemId"), 11);

    // A second tap on the same message while its like runs changes and sends nothing.
    core->likeButtonTapped(11, false);
    // The calls after the first one recorded (SetUp's read) are just this single like.
    EXPECT_EQ(api->kinds(1), Strings { "like" });
    EXPECT_FALSE(like.cancellable.isCancelled());
    EXPECT_EQ(row(11).isLiked, true);

    // Another message sends its own, leaving the first one running.
    core->likeButtonTapped(12, true);
    EXPECT_EQ(api->kinds(1), (Strings { "like", "like" }));
    EXPECT_FALSE(like.cancellable.isCancelled());

    api->answer(like, true);
    api->answer(api->last(Kind::like), true);
    // Answering the likes does not add to the counts already shown.
    EXPECT_EQ(row(11).likesCount, 1);
    EXPECT_EQ(row(12).likesCount, 1);
    EXPECT_TRUE(view->alerts.empty());
    // Once answered, the next tap sends again.
    core->likeButtonTapped(11, false);
    EXPECT_EQ(api->last(Kind::unlike).integer("itemId"), 11);
    EXPECT_EQ(row(11).likesCount, 0);
    EXPECT_EQ(row(11).isLiked, false);
}

// Both a refusal and a failure undo the like in the row and the store, raise one alert, and keep
// the text change that arrived during the call.
TEST_F(ThreadActionsTest, RefusedOrFailedLikeIsPutBack)
{
    for (bool refused : { true, false }) {
        SCOPED_TRACE(refused);
        core->likeButtonTapped(12, true);
        ThreadCall& like = api->last(Kind::like);
        // Meanwhile the message's text changes; putting the like back must keep it.
        core->needUpdateMessage([&] {
            APIMessage changed = shown(12);
            changed.content = QStringLiteral("changed meanwhile");
            return changed;
        }());
        const std::size_t alerts = view->alerts.size();
        if (refused)
            api->answer(like, false);
        else
            api->fail(like, NetworkError::somethingWasWrong());
        EXPECT_EQ(view->alerts.size(), alerts + 1);
        EXPECT_EQ(row(12).isLiked, false);
        EXPECT_EQ(row(12).likesCount, 0);
        EXPECT_EQ(row(12).text, QStringLiteral("changed meanwhile"));
        EXPECT_EQ(stored(12)->liked, false);
        EXPECT_EQ(stored(12)->likesCount, 0);
    }
    // Two likes from the loop plus this one give three, so an undone like does not block a retry.
    core->likeButtonTapped(12, true);
    EXPECT_EQ(api->count(Kind::like), 3u) << "a put-back like may be tried again";
}

// Message 10 starts with no likes. The unlike is still sent, but the shown count stays at 0.
TEST_F(ThreadActionsTest, UnlikeNeverTakesTheCountBelowZero)
{
    core->likeButtonTapped(10, false);
    EXPECT_EQ(api->count(Kind::unlike), 1u);
    EXPECT_EQ(row(10).likesCount, 0);
}

// Deletion is offered only for one's own messages and is not shown ahead of the answer. A `false`
// answer raises the generic error alert. After a confirmed delete the row stays in the list,
// marked deleted.
TEST_F(ThreadActionsTest, DeleteWaitsForTheServiceAndKeepsTheRowAsDeleted)
{
    core->didTappedMessageAction(ContextMenuActionType::delete_, 13);
    EXPECT_EQ(api->count(Kind::remove), 0u) << "someone else's message";

    core->didTappedMessageAction(ContextMenuActionType::delete_, 11);
    ThreadCall& remove = api->last(Kind::remove);
    EXPECT_EQ(remove.integer("messageId"), 11);
    EXPECT_FALSE(row(11).isDeleted);
    api->answer(remove, false);
    EXPECT_FALSE(row(11).isDeleted);
    EXPECT_FALSE(stored(11)->deleted);
    EXPECT_EQ(view->alerts, std::vector<QString> { NetworkError::somethingWasWrong().localizedText() })
        << "a refusal is a failure";

    core->didTappedMessageAction(ContextMenuActionType::delete_, 11);
    api->answer(api->last(Kind::remove), true);
    EXPECT_TRUE(row(11).isDeleted);
    EXPECT_TRUE(stored(11)->deleted);
    EXPECT_EQ(shownIds(), (QList<qint64> { 10, 11, 12, 13 }));
}

// Reporting is offered only for others' messages. A confirmed report sets the stored flag without
// restoring the content the author changed while the report was pending.
TEST_F(ThreadActionsTest, ReportMarksTheStoredMessageWithoutUndoingLaterChanges)
{
    core->didTappedMessageAction(ContextMenuActionType::report, 12);
    EXPECT_EQ(api->count(Kind::report), 0u) << "one's own message";

    // A refusal is a failure: nothing is marked, and the user hears of it.
    core->didTappedMessageAction(ContextMenuActionType::report, 13);
    api->answer(api->last(Kind::report), false);
    EXPECT_EQ(view->alerts, std::vector<QString> { NetworkError::somethingWasWrong().localizedText() });
    EXPECT_FALSE(stored(13)->reported);
    view->alerts.clear();

    core->didTappedMessageAction(ContextMenuActionType::report, 13);
    ThreadCall& report = api->last(Kind::report);
    EXPECT_EQ(report.integer("messageId"), 13);
    // The report carries the text "bad message" as its content.
    EXPECT_EQ(report.body.value("content").toString(), QStringLiteral("bad message"));
    // Its author edits it before the report is answered.
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    APIMessage edited = threadMessage(13, kOther);
    edited.content = QStringLiteral("edited by its author");
    // This refresh answer carries the author's edited version of 13, stamped a minute after
    // `kThreadNow`.
    answerPage(api->last(Kind::updates), {}, QList<APIMessage> { edited }, kThreadNow.addSecs(60));

    api->answer(report, true);
    ASSERT_EQ(view->alerts.size(), 1u);
    EXPECT_EQ(view->alerts.back(), localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess));
    EXPECT_TRUE(stored(13)->reported);
    EXPECT_EQ(stored(13)->content, QStringLiteral("edited by its author"));
    // The row shows the report only once the store's change is delivered to the list.
    deliverStore();
    EXPECT_TRUE(row(13).isReported);
}

// Under top, the row must be marked as reported when the report is answered, without waiting for
// the store. A second report on the same message is then not sent.
TEST_F(ThreadActionsTest, AConfirmedReportStopsOfferingReportAtOnceAlsoUnderTop)
{
    model().currentFilter = FilterMessagesType::top;
    answerPage(api->last(Kind::filtered), messageRange(10, 3) + messageRange(13, 1, kOther));
    ASSERT_TRUE(shownIds().contains(13));

    core->didTappedMessageAction(ContextMenuActionType::report, 13);
    api->answer(api->last(Kind::report), true);
    EXPECT_TRUE(row(13).isReported) << "the list under top never hears of the store's change";
    EXPECT_TRUE(shown(13).reported);
    EXPECT_TRUE(stored(13)->reported);
    deliverStore();
    EXPECT_TRUE(row(13).isReported);

    core->didTappedMessageAction(ContextMenuActionType::report, 13);
    EXPECT_EQ(api->count(Kind::report), 1u) << "a reported message is not reported again";
}

// The stale answer has older copies of 11, 12 and 13 plus a changed 10. Only 10 is applied, and
// the fetch time stays at `kThreadNow` so that the next refresh asks for the held-back messages
// again.
TEST_F(ThreadActionsTest, AReadSentBeforeAnEditALikeOrADeletionDoesNotUndoIt)
{
    // A refresh is on its way while 11 is edited, 13 liked and 12 deleted; its answer was made
    // before all three and comes after them.
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    ThreadCall& stale = api->last(Kind::updates);
    core->didTappedMessageAction(ContextMenuActionType::edit, 11);
    model().inputText = QStringLiteral("changed");
    core->sendMessageButtonTapped();
    api->answer(api->last(Kind::update), true);
    core->likeButtonTapped(13, true);
    api->answer(api->last(Kind::like), true);
    core->didTappedMessageAction(ContextMenuActionType::delete_, 12);
    api->answer(api->last(Kind::remove), true);

    APIMessage elsewhere = threadMessage(10, kHolder);
    elsewhere.content = QStringLiteral("changed on another device");
    answerPage(stale, {}, messageRange(11, 2) + messageRange(13, 1, kOther) + QList<APIMessage> { elsewhere },
               kThreadNow.addSecs(60));
    EXPECT_EQ(stored(11)->content, QStringLiteral("changed"));
    EXPECT_EQ(row(11).text, QStringLiteral("changed"));
    EXPECT_TRUE(stored(12)->deleted);
    EXPECT_TRUE(row(12).isDeleted);
    EXPECT_EQ(stored(13)->likesCount, 1);
    EXPECT_TRUE(row(13).isLiked);
    EXPECT_EQ(row(10).text, QStringLiteral("changed on another device")) << "the rest of the answer counts";
    EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), kThreadNow)
        << "a held-back message may have changed elsewhere too: the next refresh asks for it again";

    // A read sent after them holds the service's newer state, and is written.
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    APIMessage liked = threadMessage(13, kOther);
    liked.likesCount = 2;
    answerPage(api->last(Kind::updates), {}, QList<APIMessage> { liked }, kThreadNow.addSecs(120));
    EXPECT_EQ(row(13).likesCount, 2);
    EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), kThreadNow.addSecs(120));
}

TEST_F(ThreadActionsTest, ARefreshSentWhileALikeRunsDoesNotUndoIt)
{
    // The service answered the refresh before it took the like; the answer comes before or after
    // the like's own.
    for (bool refreshFirst : { true, false }) {
        SCOPED_TRACE(refreshFirst);
        // This copy from before the tap serves as the stale refresh answer. The second iteration
        // reverses the first because the first left 13 liked or unliked.
        const APIMessage before = shown(13);
        const bool liked = !before.liked;
        const qint64 count = before.likesCount;
        core->likeButtonTapped(13, liked);
        core->needRefreshMessages(FilterMessagesType::notSelected, true);
        ThreadCall& stale = api->last(Kind::updates);
        ThreadCall& like = api->last(liked ? Kind::like : Kind::unlike);
        if (refreshFirst)
            answerPage(stale, {}, QList<APIMessage> { before }, kThreadNow.addSecs(60));
        api->answer(like, true);
        if (!refreshFirst)
            answerPage(stale, {}, QList<APIMessage> { before }, kThreadNow.addSecs(60));
        deliverStore();
        EXPECT_EQ(stored(13)->liked, liked);
        // For example, a count of 0 before a like must end at 1, whichever answer arrives first.
        EXPECT_EQ(stored(13)->likesCount, liked ? count + 1 : count - 1);
        EXPECT_EQ(row(13).isLiked, liked);
        EXPECT_EQ(shown(13).likesCount, liked ? count + 1 : count - 1);
    }
}

// Deleting another message keeps the edit open. Deleting the message being edited returns the
// input to new mode with empty text.
TEST_F(ThreadActionsTest, DeletingTheMessageBeingEditedEndsTheEdit)
{
    core->didTappedMessageAction(ContextMenuActionType::edit, 11);
    ASSERT_TRUE(model().messageInputViewMode->isEdit());
    core->didTappedMessageAction(ContextMenuActionType::delete_, 12);
    api->answer(api->last(Kind::remove), true);
    EXPECT_TRUE(model().messageInputViewMode->isEdit()) << "another message was deleted";

    core->didTappedMessageAction(ContextMenuActionType::delete_, 11);
    api->answer(api->last(Kind::remove), true);
    EXPECT_TRUE(model().messageInputViewMode->isNew());
    EXPECT_TRUE(model().inputText->isEmpty());
}

TEST_F(ThreadActionsTest, CopyPutsTheTextOnThePasteboardAndRepliesGetTheMessage)
{
    // Copy puts the message text on the pasteboard and raises no alert.
    core->didTappedMessageAction(ContextMenuActionType::copy, 13);
    EXPECT_EQ(pasteboard, std::vector<QString> { QStringLiteral("message 13") });
    EXPECT_TRUE(view->alerts.empty());

    // Unknown ids do nothing at all.
    core->didTappedMessageAction(ContextMenuActionType::copy, 99);
    core->likeButtonTapped(99, true);
    EXPECT_EQ(pasteboard.size(), 1u);
    EXPECT_EQ(api->count(Kind::like), 0u);

    APIMessage fromReplies = shown(12);
    fromReplies.repliesCount = 4;
    // An update from replies changes the row's comment count to the message's reply count.
    core->needUpdateMessage(fromReplies);
    EXPECT_EQ(row(12).commentsCount, 4);
    // An update for a message not in the thread does not add it to the list.
    core->needUpdateMessage(threadMessage(99));
    EXPECT_EQ(shownIds(), (QList<qint64> { 10, 11, 12, 13 }));
}

} // namespace
