/*
 * Checks PlaceholderTextView, a text input with a character limit, a placeholder label and a
 * notifier. The limit counts user-perceived characters of the resulting text, not UTF-16 units:
 * emoji, combining marks, line breaks and input-method commits all count by character. Pastes that
 * are too long are trimmed to what fits. Edits that change nothing, and text set from code, are
 * not reported to the notifier. The parameterised table sets text and selection, runs one edit,
 * and compares the text, the caret and the change notifications. The fixtures then cover undo, the
 * delayed caret jump at the limit, the Done return key, notifier lifetime and placeholder
 * visibility.
 */
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/PlaceholderTextViewDelegate.h"
#include "Resources/R.h"
#include "support/TextInputEvents.h"
#include "support/UiTestEnvironment.h"

#include <QClipboard>
#include <QLabel>

using namespace vimble;
using namespace vimble::testing;
using namespace vimble::test;
using namespace std::chrono_literals;

namespace {

const QString kThumb = QStringLiteral("\U0001F44D\U0001F3FD"); // one character, four UTF-16 units

// Keeps every text the view reports, in order, so a test can check both the number of
// notifications and their contents.
class RecordingNotifier : public PlaceholderTextViewDelegate {
public:
    void placeholderTextViewDidChangeText(const QString& text) override { changes.push_back(text); }
    void placeholderTextViewDidEndEditing(const QString& text) override { ends.push_back(text); }

    std::vector<QString> changes;
    std::vector<QString> ends;
};

QString letters(int count, QChar letter = u'a')
{
    return QString(count, letter);
}

// Goes through the system clipboard and the platform paste shortcut, so the view takes its own
// paste path rather than a direct insert.
void paste(QWidget& view, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    pressSequence(view, QKeySequence::Paste);
}

// One edit scenario. The starting text and selection are set from code, and act performs the user
// edit. The TextRange values seem to be a start and a length in UTF-16 units, judging by the
// cases.
struct LimitCase {
    const char* name;
    QString text;
    TextRange selection;
    std::function<void(PlaceholderTextView&)> act;
    QString result;
    TextRange caret; // where the caret stands right after the edit
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlaceholderLimit : public UiTest, public ::testing::WithParamInterface<LimitCase> { };

} // namespace

TEST_P(PlaceholderLimit, CountsCharactersOfTheResultAndInsertsOnlyWhatFits)
{
    const LimitCase& c = GetParam();
    PlaceholderTextView view;
    RecordingNotifier notifier;
    view.setNotifier(&notifier);
    view.setText(c.text);
    view.setSelectedRange(c.selection);

    c.act(view);

    EXPECT_EQ(view.text(), c.result);
    EXPECT_EQ(view.selectedRange(), c.caret);
    // A change notification is expected only when the edit changed the text, and then once, with
    // the final text. Refused or fully trimmed edits must stay silent.
    const std::vector<QString> told = c.result == c.text ? std::vector<QString> {} : std::vector<QString> { c.result };
    EXPECT_EQ(notifier.changes, told);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PlaceholderLimit,
    ::testing::Values(
        LimitCase { "typingWithinTheLimit", letters(49), { 49, 0 }, [](auto& v) { type(v, "b"); }, letters(49) + "b", { 50, 0 } },
        LimitCase { "the51stCharacterIsRefused", letters(50), { 50, 0 }, [](auto& v) { type(v, "b"); }, letters(50), { 50, 0 } },
        LimitCase { "deletingIsAllowed", letters(50), { 50, 0 }, [](auto& v) { press(v, Qt::Key_Backspace); }, letters(49),
                    { 49, 0 } },
        LimitCase { "anEmojiIsOneCharacter", letters(49), { 49, 0 }, [](auto& v) { type(v, kThumb); }, letters(49) + kThumb,
                    { 53, 0 } },
        LimitCase { "anEmojiOverTheLimit", letters(50), { 50, 0 }, [](auto& v) { type(v, kThumb); }, letters(50), { 50, 0 } },
        LimitCase { "aCombiningMarkAtTheLimitJoinsItsLetter", letters(50), { 50, 0 }, [](auto& v) { type(v, "\u0301"); },
                    letters(50) + "\u0301", { 51, 0 } },
        LimitCase { "pastingOverTheLimitKeepsTheTextAndFillsTheRest", letters(10, u'x'), { 10, 0 },
                    [](auto& v) { paste(v, letters(80)); }, letters(10, u'x') + letters(40), { 50, 0 } },
        LimitCase { "pastingIntoASelectionInsertsAtTheSelection", "0123456789", { 2, 3 }, [](auto& v) { paste(v, letters(80)); },
                    "01" + letters(43) + "56789", { 45, 0 } },
        LimitCase { "pastingExactlyTheLimit", "", { 0, 0 }, [](auto& v) { paste(v, letters(50)); }, letters(50), { 50, 0 } },
        LimitCase { "pastedEmojiAreNeverSplit", letters(48), { 48, 0 }, [](auto& v) { paste(v, kThumb + kThumb + kThumb); },
                    letters(48) + kThumb + kThumb, { 56, 0 } },
        LimitCase { "anInputMethodCommitIsTrimmedToo", letters(48), { 48, 0 },
                    [](auto& v) { commitComposition(v, "\u0430\u0431\u0432"); }, letters(48) + "\u0430\u0431", { 50, 0 } },
        LimitCase { "aLineBreakIsOneCharacter", letters(49), { 49, 0 }, [](auto& v) { press(v, Qt::Key_Return); },
                    letters(49) + "\n", { 50, 0 } },
        LimitCase { "aLongerTextFromTheServerMayShrink", letters(55), { 55, 0 }, [](auto& v) { press(v, Qt::Key_Backspace); },
                    letters(54), { 54, 0 } },
        LimitCase { "aLongerTextFromTheServerMayNotGrow", letters(55), { 55, 0 }, [](auto& v) { type(v, "b"); }, letters(55),
                    { 55, 0 } },
        LimitCase { "aLongerTextMayTakeAsMuchAsASelectionHeld", letters(55), { 0, 2 }, [](auto& v) { paste(v, "bcd"); },
                    "bc" + letters(53), { 2, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

class PlaceholderTextViewTest : public UiTest { };

TEST_F(PlaceholderTextViewTest, ATrimmedPasteIsOneStepToUndo)
{
    // Typing a and b and then pasting 80 z gives 2 + 48 = 50 characters. A single undo must remove
    // the whole trimmed paste, and that undo is itself reported as a change.
    PlaceholderTextView view;
    RecordingNotifier notifier;
    view.setNotifier(&notifier);
    type(view, "a");
    type(view, "b");
    paste(view, letters(80, u'z'));
    ASSERT_EQ(view.text(), "ab" + letters(48, u'z'));
    pressSequence(view, QKeySequence::Undo);
    EXPECT_EQ(view.text(), "ab");
    EXPECT_EQ(notifier.changes.back(), "ab");
}

TEST_F(PlaceholderTextViewTest, ReachingTheLimitMovesTheCaretToTheEndALittleLater)
{
    PlaceholderTextView view;
    RecordingNotifier notifier;
    view.setNotifier(&notifier);
    view.setText(letters(49));
    // The caret sits in the middle, so reaching 50 characters does not leave it at the end by
    // itself.
    view.setSelectedRange({ 10, 0 });
    type(view, "b");
    EXPECT_EQ(notifier.changes, (std::vector<QString> { letters(10) + "b" + letters(39) }));
    // The caret jump comes at 300 ms: at 299 ms the caret still stands right after the typed
    // letter, at 11, and 1 ms later it moves to 50.
    scheduler.advance(299ms);
    EXPECT_EQ(view.selectedRange(), (TextRange { 11, 0 }));
    scheduler.advance(1ms);
    EXPECT_EQ(view.selectedRange(), (TextRange { 50, 0 }));

    // Gone before the delay ends: nothing runs on it.
    auto gone = std::make_unique<PlaceholderTextView>();
    gone->setText(letters(49));
    type(*gone, "b");
    gone.reset();
    // The test has no assertion here. It passes as long as the pending caret move does not touch
    // the destroyed view.
    scheduler.advance(300ms);
}

TEST_F(PlaceholderTextViewTest, DoneEndsEditingInsteadOfABreakAndTheNotifierHearsTheEnd)
{
    PlaceholderTextView view;
    RecordingNotifier notifier;
    view.setNotifier(&notifier);
    view.setText("title");
    // With the done return key, Return must end editing and give up focus instead of inserting a
    // line break. The text stays the same and only an end notification is sent.
    view.setReturnKeyType(ReturnKeyType::done);
    ASSERT_TRUE(view.becomeFirstResponder());
    press(view, Qt::Key_Return);
    EXPECT_EQ(view.text(), "title");
    EXPECT_FALSE(view.isFirstResponder());
    EXPECT_EQ(notifier.ends, (std::vector<QString> { "title" }));
    EXPECT_TRUE(notifier.changes.empty());
}

TEST_F(PlaceholderTextViewTest, TextFromCodeIsNotToldAndAGoneNotifierHearsNothing)
{
    PlaceholderTextView view;
    // The notifier also inherits QObject. The test expects the view to notice when it is destroyed
    // and report a null notifier afterwards.
    struct ObjectNotifier : QObject, RecordingNotifier { };
    auto notifier = std::make_unique<ObjectNotifier>();
    view.setNotifier(notifier.get());
    view.setText("from the core");
    EXPECT_TRUE(notifier->changes.empty());
    type(view, "!");
    EXPECT_EQ(notifier->changes, (std::vector<QString> { "from the core!" }));
    notifier.reset();
    EXPECT_EQ(view.notifier(), nullptr);
    // Typing after the notifier is gone must still edit the text without calling the destroyed
    // object.
    type(view, "?");
    EXPECT_EQ(view.text(), "from the core!?");
}

TEST_F(PlaceholderTextViewTest, ThePlaceholderShowsExactlyWhileTheTextIsEmpty)
{
    PlaceholderTextView view;
    view.setParent(host.get());
    view.setPlaceholder("Write a message");
    view.resize(300, 80);
    view.show();
    QLabel* label = view.placeholderLabel();
    EXPECT_EQ(label->text(), "Write a message");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The label is laid out at x 12 and is 16 narrower than the view. It is at least one line tall
    // and is plain text, so markup in a placeholder is shown as written.
    EXPECT_EQ(label->geometry().topLeft(), QPoint(12, 0));
    EXPECT_EQ(label->width(), 300 - 16);
    EXPECT_GE(label->height(), view.fontMetrics().lineSpacing());
    EXPECT_TRUE(label->isVisible());

    type(view, "a");
    EXPECT_FALSE(label->isVisible());
    press(view, Qt::Key_Backspace);
    EXPECT_TRUE(label->isVisible());
    // Text set from code hides the placeholder just as typed text does, because visibility follows
    // whether the text is empty.
    view.setText("set in code");
    EXPECT_FALSE(label->isVisible());

    const int oneLine = label->height();
    view.setText(QString());
    // A long placeholder must wrap in the 284-wide label and make it taller than one line.
    view.setPlaceholder("A placeholder long enough that it has to wrap onto more lines than one in this narrow view");
    EXPECT_GT(label->height(), oneLine);
}

TEST_F(PlaceholderTextViewTest, LayoutsMakeTheRealViewWithTheirPlaceholderColour)
{
    // Builds the view from its layout. This shows that the layout makes the real class, with the
    // default limit and the placeholder colour from the colour resources.
    auto layout = R::nib::createTopicView(nullptr);
    ASSERT_NE(layout, nullptr);
    auto* view = layout->findChild<PlaceholderTextView*>("topicTitleTextView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->maxSymbols(), PlaceholderTextView::defaultMaxSymbols);
    EXPECT_EQ(view->placeholderLabel()->palette().color(QPalette::WindowText), *R::color::vimbleColors::lightGray());
}
