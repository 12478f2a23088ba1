/*
 * Tests TextField's delegate veto. Each user edit is offered to TextFieldDelegate as a range and a
 * replacement and is applied only when the delegate returns true: typing, deleting, cutting,
 * pasting by key or context menu, or an input-method commit. PatternDelegate records each offer
 * and accepts it only when the resulting text matches its pattern. The parameterized cases check
 * the offers, the resulting text and the editingChanged count. The plain tests cover cut, return,
 * and changes made from code.
 */
#include "Platform/TextInput/TextField.h"
#include "Platform/TextInput/TextFieldDelegate.h"
#include "support/TextInputEvents.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace vimble;
using namespace vimble::test;

namespace {

/// Lets a change through only when the text it leaves matches a pattern, the way the nickname
/// rule filters every keystroke.
class PatternDelegate : public TextFieldDelegate {
public:
    bool textFieldShouldChangeCharacters(TextField& field, const TextRange& range, const QString& replacement) override
    {
        proposals.push_back({ range, replacement });
        // Applies the offer to a copy of the current text. For example, "a b c" with {2, 1} and ""
        // gives "a  c", which the pattern refuses for its two spaces.
        const QString proposed = QString(field.text()).replace(range.location, range.length, replacement);
        return pattern.match(proposed).hasMatch();
    }
    // Counts each return and declines it, so the field never emits returnPressed.
    bool textFieldShouldReturn(TextField&) override
    {
        ++returns;
        return false;
    }

    // Accepts only lowercase letters, spaces and hyphens, at most 10 of them, with no leading
    // space, no two spaces in a row and no two hyphens in a row.
    QRegularExpression pattern { QStringLiteral("^(?! )(?!.*  )(?!.*--)[a-z \\-]{0,10}$") };
    std::vector<Proposal> proposals;
    int returns = 0;
};

// Starting text and selection, the user action, the offers the delegate should see, and the text
// left afterwards.
struct FieldCase {
    const char* name;
    QString text;
    TextRange selection;
    std::function<void(TextField&)> act;
    std::vector<Proposal> proposals;
    QString result;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextFieldVeto : public ::testing::TestWithParam<FieldCase> { };

} // namespace

TEST_P(TextFieldVeto, FiltersEveryProposedChangeAgainstTheRule)
{
    const FieldCase& c = GetParam();
    TextField field;
    PatternDelegate delegate;
    field.setText(c.text);
    field.setSelection(c.selection.location, c.selection.length);
    // A zero-length selection is also set as the caret, so typing inserts at its location.
    if (c.selection.length == 0)
        field.setCursorPosition(c.selection.location);
    // The delegate is attached after the setup, so setting text and selection is never offered to
    // it.
    field.setDelegate(&delegate);
    QSignalSpy changed(&field, &TextField::editingChanged);

    c.act(field);

    EXPECT_EQ(delegate.proposals, c.proposals);
    EXPECT_EQ(field.text(), c.result);
    // editingChanged fires once exactly when the text ends up different, and never for a refused
    // change.
    EXPECT_EQ(changed.count(), c.result == c.text ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Nickname, TextFieldVeto,
    ::testing::Values(
        FieldCase { "letterAccepted", "ab", { 2, 0 }, [](TextField& f) { type(f, "c"); }, { { { 2, 0 }, "c" } }, "abc" },
        FieldCase { "leadingSpaceRefused", "", { 0, 0 }, [](TextField& f) { type(f, " "); }, { { { 0, 0 }, " " } }, "" },
        FieldCase { "secondSpaceRefused", "ab ", { 3, 0 }, [](TextField& f) { type(f, " "); }, { { { 3, 0 }, " " } }, "ab " },
        FieldCase { "outsideTheSetRefused", "ab", { 2, 0 }, [](TextField& f) { type(f, "!"); }, { { { 2, 0 }, "!" } }, "ab" },
        FieldCase { "eleventhCharacterRefused", "abcdefghij", { 10, 0 }, [](TextField& f) { type(f, "k"); },
                    { { { 10, 0 }, "k" } }, "abcdefghij" },
        FieldCase { "deletionLeavingTwoSpacesRefused", "a b c", { 3, 0 },
                    [](TextField& f) { press(f, Qt::Key_Backspace); }, { { { 2, 1 }, "" } }, "a b c" },
        FieldCase { "deletionAccepted", "ab c", { 4, 0 }, [](TextField& f) { press(f, Qt::Key_Backspace); },
                    { { { 3, 1 }, "" } }, "ab " },
        FieldCase { "forwardDeletionRefused", "a-x-b", { 2, 0 }, [](TextField& f) { press(f, Qt::Key_Delete); },
                    { { { 2, 1 }, "" } }, "a-x-b" },
        FieldCase { "pasteWithAMarkRefusedWhole", "", { 0, 0 },
                    [](TextField& f) {
                        // The clipboard text is offered whole, so the '!' makes the pattern refuse
                        // all of it rather than keep the part before it.
                        QGuiApplication::clipboard()->setText("ab!cd");
                        pressSequence(f, QKeySequence::Paste);
                    },
                    { { { 0, 0 }, "ab!cd" } }, "" },
        FieldCase { "pastedLineBreaksBecomeSpaces", "", { 0, 0 },
                    [](TextField& f) {
                        // The line break is offered as a space, and "ab cd" matches the pattern.
                        QGuiApplication::clipboard()->setText("ab\ncd");
                        pressSequence(f, QKeySequence::Paste);
                    },
                    { { { 0, 0 }, "ab cd" } }, "ab cd" },
        FieldCase { "menuPaste", "ab", { 0, 2 },
                    [](TextField& f) {
                        QGuiApplication::clipboard()->setText("xy");
                        // The context menu's paste action goes through the same offer, replacing
                        // the selected "ab".
                        f.makeContextMenu()->findChild<QAction*>("edit-paste")->trigger();
                    },
                    { { { 0, 2 }, "xy" } }, "xy" },
        FieldCase { "cutRefused", "a b c", { 2, 1 }, [](TextField& f) { pressSequence(f, QKeySequence::Cut); },
                    { { { 2, 1 }, "" } }, "a b c" },
        FieldCase { "inputMethodCommitRefused", "ab", { 2, 0 }, [](TextField& f) { commitComposition(f, "\u0436"); },
                    { { { 2, 0 }, "\u0436" } }, "ab" },
        FieldCase { "inputMethodCommitAccepted", "ab", { 2, 0 }, [](TextField& f) { commitComposition(f, "c"); },
                    { { { 2, 0 }, "c" } }, "abc" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextField, CutAsksWithTheSelection)
{
    TextField field;
    PatternDelegate delegate;
    field.setText("ab-cd");
    field.setSelection(1, 2);
    field.setDelegate(&delegate);
    pressSequence(field, QKeySequence::Cut);
    // The cut is offered as the selection {1, 2} with an empty replacement. "acd" is accepted, and
    // "b-" goes to the clipboard.
    EXPECT_EQ(delegate.proposals, (std::vector<Proposal> { { { 1, 2 }, "" } }));
    EXPECT_EQ(field.text(), "acd");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "b-");
}

TEST(TextField, ReturnGoesToTheDelegateAndInsertsNothing)
{
    TextField field;
    PatternDelegate delegate;
    field.setDelegate(&delegate);
    field.setText("ab");
    QSignalSpy returned(&field, &QLineEdit::returnPressed);
    // Return goes to textFieldShouldReturn and is not offered as a text change.
    press(field, Qt::Key_Return);
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_TRUE(delegate.proposals.empty());
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(returned.count(), 0) << "the delegate declined the return";
}

TEST(TextField, CodeSetTextIsNotReportedAndUndoIsTheUsers)
{
    TextField field;
    PatternDelegate delegate;
    field.setDelegate(&delegate);
    QSignalSpy changed(&field, &TextField::editingChanged);
    // Neither setText nor replace called from code is offered or reported.
    field.setText("abc");
    field.replace({ 0, 1 }, "x");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(delegate.proposals.empty());

    // Moves the caret to the end without selecting, so the typed "d" is a user change that is
    // offered and reported.
    field.end(false);
    type(field, "d");
    field.setCursorPosition(1);
    // Setting the text it already has keeps the undo history. Undo then removes only the typed
    // "d", keeps the code's "x", and is reported as the second change.
    field.setText("xbcd");
    EXPECT_EQ(field.cursorPosition(), 1) << "the same text keeps the caret";
    pressSequence(field, QKeySequence::Undo);
    EXPECT_EQ(field.text(), "xbc");
    EXPECT_EQ(changed.count(), 2);
}
