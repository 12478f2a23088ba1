/*
 * Tests TextView against a recording delegate. Every user edit is offered to
 * textViewShouldChangeText as a range and a replacement and is made only when allowed. Only edits
 * that changed the text are reported through textViewDidChange, and text set from code is never
 * offered or reported. Editing begins and ends through the delegate as focus and first-responder
 * calls come and go. The parameterized cases run each edit once allowed and once refused, and the
 * last test checks the height the view reports for its text.
 */
#include "Platform/TextInput/TextView.h"
#include "Platform/TextInput/TextViewDelegate.h"
#include "support/TextInputEvents.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QMenu>
#include <QScrollBar>

using namespace vimble;
using namespace vimble::test;

namespace {

// Records each begin, change and end as a string, plus each offer. mayBegin and allow are the
// answers it gives.
class RecordingTextViewDelegate : public TextViewDelegate {
public:
    bool textViewShouldBeginEditing(TextView&) override { return mayBegin; }
    void textViewDidBeginEditing(TextView&) override { events.push_back("begin"); }
    bool textViewShouldChangeText(TextView&, const TextRange& range, const QString& replacement) override
    {
        proposals.push_back({ range, replacement });
        return allow;
    }
    // Records the text after the change, so the events show what was actually made.
    void textViewDidChange(TextView& view) override { events.push_back("change:" + view.text().toStdString()); }
    void textViewDidEndEditing(TextView&) override { events.push_back("end"); }

    bool mayBegin = true;
    bool allow = true;
    std::vector<Proposal> proposals;
    std::vector<std::string> events;
};

// An edit, the offers it should make, and the text it leaves when allowed. When refused, the text
// must stay as it started.
struct VetoCase {
    const char* name;
    QString text;
    TextRange selection;
    std::function<void(TextView&)> act;
    std::vector<Proposal> proposals;
    QString allowedText;
};

void PrintTo(const VetoCase& c, std::ostream* out)
{
    *out << c.name;
}

const QString kThumb = QStringLiteral("\U0001F44D\U0001F3FD"); // four UTF-16 units, one character

// Each case is paired with true or false for the delegate's allow.
class TextViewVeto : public ::testing::TestWithParam<std::tuple<VetoCase, bool>> { };

} // namespace

TEST_P(TextViewVeto, AsksBeforeEveryUserChangeAndReportsOnlyWhatWasMade)
{
    const auto& [c, allow] = GetParam();
    TextView view;
    RecordingTextViewDelegate delegate;
    view.setText(c.text);
    view.setSelectedRange(c.selection);
    // The delegate is attached after text and selection are set, so only the edit itself is
    // offered.
    view.setDelegate(&delegate);
    delegate.allow = allow;

    c.act(view);

    EXPECT_EQ(delegate.proposals, c.proposals);
    const QString expected = allow ? c.allowedText : c.text;
    EXPECT_EQ(view.text(), expected);
    // Only an edit that changed the text is reported, once. A refused edit, or one that asks
    // nothing, reports nothing.
    const std::vector<std::string> changes = expected == c.text ? std::vector<std::string> {}
                                                                : std::vector<std::string> { "change:" + expected.toStdString() };
    EXPECT_EQ(delegate.events, changes);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TextViewVeto,
    ::testing::Combine(
        ::testing::Values(
            VetoCase { "typing", "ab", { 2, 0 }, [](TextView& v) { type(v, "c"); }, { { { 2, 0 }, "c" } }, "abc" },
            VetoCase { "typingOverASelection", "abcd", { 1, 2 }, [](TextView& v) { type(v, "x"); }, { { { 1, 2 }, "x" } }, "axd" },
            VetoCase { "typingAnEmoji", "a", { 1, 0 }, [](TextView& v) { type(v, kThumb); }, { { { 1, 0 }, kThumb } },
                       "a" + kThumb },
            VetoCase { "backspaceTakesTheWholeEmoji", "a" + kThumb, { 5, 0 },
                       [](TextView& v) { press(v, Qt::Key_Backspace); }, { { { 1, 4 }, "" } }, "a" },
            VetoCase { "deleteForward", "abc", { 0, 0 }, [](TextView& v) { press(v, Qt::Key_Delete); }, { { { 0, 1 }, "" } },
                       "bc" },
            VetoCase { "deleteWordBackward", "one two", { 7, 0 },
                       [](TextView& v) { pressSequence(v, QKeySequence::DeleteStartOfWord); }, { { { 4, 3 }, "" } }, "one " },
            VetoCase { "returnIsALineBreak", "ab", { 1, 0 }, [](TextView& v) { press(v, Qt::Key_Return); },
                       { { { 1, 0 }, "\n" } }, "a\nb" },
            VetoCase { "shiftReturnIsALineBreakToo", "ab", { 2, 0 },
                       [](TextView& v) { press(v, Qt::Key_Return, Qt::ShiftModifier); }, { { { 2, 0 }, "\n" } }, "ab\n" },
            VetoCase { "controlReturnIsLeftToTheWindow", "ab", { 2, 0 },
                       [](TextView& v) { press(v, Qt::Key_Return, Qt::ControlModifier); }, {}, "ab" },
            VetoCase { "pasteWithWindowsLineBreaks", "ab", { 1, 1 },
                       [](TextView& v) {
                           // The Windows line break is offered as a single "\n" replacing the
                           // selected "b".
                           QGuiApplication::clipboard()->setText("x\r\ny");
                           pressSequence(v, QKeySequence::Paste);
                       },
                       { { { 1, 1 }, "x\ny" } }, "ax\ny" },
            VetoCase { "cut", "abcd", { 1, 2 }, [](TextView& v) { pressSequence(v, QKeySequence::Cut); },
                       { { { 1, 2 }, "" } }, "ad" },
            VetoCase { "inputMethodCommit", "ab", { 2, 0 }, [](TextView& v) { commitComposition(v, "\u0451"); },
                       { { { 2, 0 }, "\u0451" } }, "ab\u0451" },
            VetoCase { "menuDelete", "abcd", { 0, 2 },
                       [](TextView& v) {
                           // The menu's delete action is offered like a key: the selection {0, 2}
                           // with an empty replacement.
                           auto menu = v.makeContextMenu();
                           menu->findChild<QAction*>("edit-delete")->trigger();
                       },
                       { { { 0, 2 }, "" } }, "cd" },
            VetoCase { "movingTheCaretAsksNothing", "ab", { 2, 0 }, [](TextView& v) { press(v, Qt::Key_Left); }, {}, "ab" }),
        ::testing::Bool()),
    [](const auto& info) {
        // Names each run after its case plus Allowed or Refused, such as typingRefused.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Allowed" : "Refused");
    });

TEST(TextView, CutPutsTheTextOnTheClipboardOnlyWhenAllowed)
{
    TextView view;
    RecordingTextViewDelegate delegate;
    view.setDelegate(&delegate);
    view.setText("abcd");
    view.setSelectedRange({ 1, 2 });
    QGuiApplication::clipboard()->setText("before");
    delegate.allow = false;
    // A refused cut leaves the clipboard as it was. Only the allowed cut copies "bc".
    pressSequence(view, QKeySequence::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    delegate.allow = true;
    pressSequence(view, QKeySequence::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bc");
}

TEST(TextView, TextSetInCodeIsNeverReportedAndTheSameTextKeepsCaretAndUndo)
{
    TextView view;
    RecordingTextViewDelegate delegate;
    view.setDelegate(&delegate);
    type(view, "a");
    type(view, "b");
    delegate.events.clear();

    view.setSelectedRange({ 1, 0 });
    // Setting the text it already has keeps both the selection and the undo history.
    view.setText("ab");
    EXPECT_EQ(view.selectedRange(), (TextRange { 1, 0 }));
    EXPECT_TRUE(view.document()->isUndoAvailable());

    view.replace({ 0, 1 }, "x");
    view.setText("new text");
    view.setPlainText("plain");
    EXPECT_TRUE(delegate.events.empty());
    // The two offers come from typing a and b. replace, setText and setPlainText from code add no
    // offer and no event.
    EXPECT_TRUE(delegate.proposals.size() == 2u) << "only the typing was asked about";

    view.setText("other");
    // A different text puts the caret at its end, 5 for "other", and clears the undo history.
    EXPECT_EQ(view.selectedRange(), (TextRange { 5, 0 }));
    EXPECT_FALSE(view.document()->isUndoAvailable()) << "a new text starts a new history";
}

TEST(TextView, UndoIsTheUsersChangeAndADelegateEditDuringTheEventIsReportedOnce)
{
    TextView view;
    struct Trimming : RecordingTextViewDelegate {
        // Takes only the first character of what is typed, the way a text limit does.
        bool textViewShouldChangeText(TextView& view, const TextRange& range, const QString& replacement) override
        {
            RecordingTextViewDelegate::textViewShouldChangeText(view, range, replacement);
            // The delegate makes the change itself during the offer and then refuses the original.
            // "xyz" therefore becomes "abx" and is reported once, as "change:abx".
            view.replace(range, replacement.left(1));
            return false;
        }
    } delegate;
    view.setDelegate(&delegate);
    view.setText("ab");
    type(view, "xyz");
    EXPECT_EQ(view.text(), "abx");
    // Undo goes back to "ab" and is reported as a change.
    pressSequence(view, QKeySequence::Undo);
    EXPECT_EQ(view.text(), "ab");
    EXPECT_EQ(delegate.events, (std::vector<std::string> { "change:abx", "change:ab" }));
}

TEST(TextView, EditingBeginsAndEndsOnceAndOnlyWhenTheDelegateLetsIt)
{
    TextView view;
    RecordingTextViewDelegate delegate;
    view.setDelegate(&delegate);

    delegate.mayBegin = false;
    // With mayBegin false, becomeFirstResponder fails and editing does not begin.
    EXPECT_FALSE(view.becomeFirstResponder());
    EXPECT_FALSE(view.isEditing());

    delegate.mayBegin = true;
    EXPECT_TRUE(view.becomeFirstResponder());
    // Losing and regaining focus through a window switch neither ends nor begins editing.
    QFocusEvent windowSwitch(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&view, &windowSwitch);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&view, &back);
    EXPECT_TRUE(view.isEditing());
    // Resigning twice still ends editing only once.
    view.resignFirstResponder();
    view.resignFirstResponder();
    EXPECT_EQ(delegate.events, (std::vector<std::string> { "begin", "end" }));

    // Focus from a mouse click begins editing, and tabbing away ends it.
    QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&view, &click);
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&view, &tab);
    EXPECT_EQ(delegate.events, (std::vector<std::string> { "begin", "end", "begin", "end" }));
}

TEST(TextView, ResigningEndsTheEditingButTheFocusStaysAndTheNextChangeEditsAgain)
{
    QWidget window;
    // A shown, active window lets setFocus really focus the view, which begins editing.
    auto* view = new TextView(&window);
    RecordingTextViewDelegate delegate;
    view->setDelegate(&delegate);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->isEditing());

    // Resigning ends editing but keeps the focus.
    view->resignFirstResponder();
    EXPECT_FALSE(view->isEditing());
    EXPECT_TRUE(view->hasFocus()) << "the person goes on where they were";
    press(*view, Qt::Key_Left);
    EXPECT_EQ(delegate.events, (std::vector<std::string> { "begin", "end" })) << "moving the caret edits nothing";
    // Typing after a resign begins editing again before the change is reported.
    type(*view, "a");
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(delegate.events, (std::vector<std::string> { "begin", "end", "begin", "change:a" }));

    // An owner that lets no editing begin gets no change either.
    view->resignFirstResponder();
    delegate.mayBegin = false;
    // With mayBegin false, the typed b is neither made nor starts editing.
    type(*view, "b");
    EXPECT_EQ(view->text(), QStringLiteral("a"));
    EXPECT_FALSE(view->isEditing());
}

TEST(TextView, FittingHeightShowsTheWholeTextAndGrowsWithIt)
{
    TextView view;
    view.resize(200, 40);
    view.show();
    // Height of one line, measured for the empty text at width 200.
    const int oneLine = view.heightThatFits(200);
    view.setText("one\ntwo\nthree\nfour");
    const int fourLines = view.heightThatFits(200);
    EXPECT_GT(fourLines, oneLine * 2);
    EXPECT_EQ(oneLine, TextView::heightThatFits(QString(), view.font(), 200) + 0) << "no frame";

    // At the fitted height the scroll bar has nothing to scroll, while at one line's height the
    // four lines overflow. processEvents lets the layout catch up with each resize before the
    // scroll range is read.
    view.resize(200, fourLines);
    QApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0) << "the fitted height needs no scrolling";
    view.resize(200, oneLine);
    QApplication::processEvents();
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);

    // A 200-character word at width 120 must wrap onto more lines than a single character needs.
    const QString longWord(200, u'w');
    EXPECT_GT(TextView::heightThatFits(longWord, view.font(), 120), TextView::heightThatFits("w", view.font(), 120))
        << "a word longer than the line wraps";
}
