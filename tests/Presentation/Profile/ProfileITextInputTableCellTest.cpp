/*
 * Loads the nickname cell from its nib under a recording delegate and drives it with real key
 * presses and pastes. The edit table checks that each change is accepted whole or refused whole,
 * with the text, state and clear button that result, and that an accepted change is reported
 * exactly once. A configure sets text and state without reporting. The other tests follow the
 * description line's text and colour through the states, and the clear button through focus,
 * clearing and Return.
 */
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileITextInputTableCellDelegate.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"
#include "support/TextInputEvents.h"
#include "support/UiTestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;

namespace {

// Keeps every model the cell reports, in order.
class RecordingNicknameDelegate final : public ProfileITextInputTableCellDelegate {
public:
    void updateModel(const ProfileITextInputTableCellModel& model) override { models.push_back(model); }
    std::vector<ProfileITextInputTableCellModel> models;
};

// The two error states the expectations reuse.
const TextInputViewState kTooShort = TextInputViewState::error(ValidationError::tooShort);
const TextInputViewState kTaken = TextInputViewState::error(ValidationError::alreadyTaken);

class ProfileITextInputTableCellTest : public UiTest {
protected:
    ProfileITextInputTableCellTest()
    {
        EXPECT_TRUE(cell);
        EXPECT_TRUE(cell->textField() && cell->descriptionLabel() && cell->clearTextButton())
            << "every outlet is connected";
        // Parented to the test host and shown, so focus and key events can reach the cell.
        cell->setParent(host.get());
        cell->show();
    }

    void configure(const QString& text, TextInputViewState state = TextInputViewState::input())
    {
        cell->configure({ ProfileTextInputCellType::name, text, state }, delegate);
        // Cursor at the end, so typed text appends: configure("ab") then typing "c" gives "abc".
        cell->textField()->setCursorPosition(int(text.size()));
        scheduler.runUntilIdle();
    }
    /// The description line once the state has reached it.
    QString line()
    {
        scheduler.runUntilIdle();
        return cell->descriptionLabel()->text();
    }
    QColor lineColor() const { return cell->descriptionLabel()->palette().color(QPalette::WindowText); }
    // Visibility relative to the cell, not to the screen.
    bool clearShows() const { return cell->clearTextButton()->isVisibleTo(cell.get()); }

    std::unique_ptr<ProfileITextInputTableCell> cell = R::nib::profileITextInputTableCell(nullptr);
    std::shared_ptr<RecordingNicknameDelegate> delegate = std::make_shared<RecordingNicknameDelegate>();
};

// text is the starting text; result, state and clearShows are what the edit should leave.
struct EditCase {
    const char* name;
    QString text;
    std::function<void(TextField&)> edit;
    QString result;
    TextInputViewState state;
    bool clearShows;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class NicknameEdits : public ProfileITextInputTableCellTest, public ::testing::WithParamInterface<EditCase> { };

TEST_P(NicknameEdits, EachChangeIsTakenWholeOrRefusedWhole)
{
    const EditCase& c = GetParam();
    configure(c.text);
    c.edit(*cell->textField());

    EXPECT_EQ(cell->textField()->text(), c.result);
    EXPECT_EQ(cell->textInputState(), c.state);
    EXPECT_EQ(clearShows(), c.clearShows);
    // Each edit here changes the text if accepted, so an unchanged result means it was refused.
    if (c.result == c.text) {
        EXPECT_TRUE(delegate->models.empty()) << "a refused change tells nothing";
    } else {
        ASSERT_EQ(delegate->models.size(), 1u) << "one change, told once";
        EXPECT_EQ(delegate->models.back(), (ProfileITextInputTableCellModel { ProfileTextInputCellType::name, c.result, c.state }));
    }
}

// Goes through the field's own Paste shortcut, so the same acceptance rules apply as for typing.
void paste(TextField& field, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    pressSequence(field, QKeySequence::Paste);
}

// Two letters are accepted but too short, and so is one; 30 characters is the limit; leading
// spaces, doubled spaces and marks are refused, and a paste containing a mark is refused whole.
INSTANTIATE_TEST_SUITE_P(
    ProfileITextInputTableCell, NicknameEdits,
    ::testing::Values(
        EditCase { "twoLettersAreTooShort", "", [](TextField& f) { type(f, "ab"); }, "ab", kTooShort, true },
        EditCase { "aThirdLetterIsEnough", "ab", [](TextField& f) { type(f, "c"); }, "abc", TextInputViewState::input(), true },
        EditCase { "leadingSpaceRefused", "", [](TextField& f) { type(f, " "); }, "", TextInputViewState::input(), true },
        EditCase { "secondSpaceRefused", "ab ", [](TextField& f) { type(f, " "); }, "ab ", TextInputViewState::input(), true },
        EditCase { "markRefused", "abc", [](TextField& f) { type(f, "!"); }, "abc", TextInputViewState::input(), true },
        EditCase { "deletionLeavingTwoSpacesRefused", "ab c d",
                   [](TextField& f) {
                       // In "ab c d" position 4 sits after "c", so Backspace would leave "ab  d",
                       // with two spaces.
                       f.setCursorPosition(4);
                       press(f, Qt::Key_Backspace);
                   },
                   "ab c d", TextInputViewState::input(), true },
        EditCase { "cyrillicWordsPasted", "", [](TextField& f) { paste(f, QString::fromUtf8("Ёжик в тумане")); },
                   QString::fromUtf8("Ёжик в тумане"), TextInputViewState::input(), true },
        EditCase { "pasteWithAMarkRefusedWhole", "", [](TextField& f) { paste(f, "night!owl"); }, "",
                   TextInputViewState::input(), true },
        // A decomposed letter is composed before the rule sees it, and goes in composed.
        EditCase { "decomposedLetterPastedComposed", "", [](TextField& f) { paste(f, QString::fromUtf8("е\u0308жик")); },
                   QString::fromUtf8("ёжик"), TextInputViewState::input(), true },
        EditCase { "deletingToOneLetter", "ab", [](TextField& f) { press(f, Qt::Key_Backspace); }, "a", kTooShort, true },
        EditCase { "thirtyFirstCharacterRefused", QString(30, u'a'), [](TextField& f) { type(f, "b"); },
                   QString(30, u'a'), TextInputViewState::input(), true }),
    [](const auto& info) { return std::string(info.param.name); });

// The help line shows in gray; a taken or too-short state shows its own text in red until an
// accepted change brings the help back.
TEST_F(ProfileITextInputTableCellTest, TheDescriptionLineShowsTheStateInItsColour)
{
    const QColor gray = R::color::vimbleColors::gray().value();
    const QColor red = R::color::vimbleColors::red().value();
    const QString help = localizedString(Localizations::Profile::vimbleProfileNicknameHelpText);
    EXPECT_EQ(line(), help);

    // The service's answer lasts until the next accepted change.
    configure(QStringLiteral("anna"), kTaken);
    EXPECT_EQ(line(), localizedString(Localizations::General::vimbleErrorUpdateProfileUserAlreadyExists));
    EXPECT_EQ(lineColor(), red);
    EXPECT_TRUE(delegate->models.empty()) << "a configure tells nothing";
    type(*cell->textField(), "!");
    EXPECT_EQ(cell->textInputState(), kTaken) << "a refused change keeps it";
    // Two deletions take "anna" to "an", which is too short.
    press(*cell->textField(), Qt::Key_Backspace);
    press(*cell->textField(), Qt::Key_Backspace);
    EXPECT_EQ(line(), localizedString(Localizations::General::vimbleErrorProfileShortName));
    EXPECT_EQ(lineColor(), red);
    // "ann" has three letters, which is valid again.
    type(*cell->textField(), "n");
    EXPECT_EQ(line(), help);
    EXPECT_EQ(lineColor(), gray);
}

// The clear button shows only while the field is being edited; clearing counts as the user's
// change and reports an empty, too-short nickname.
TEST_F(ProfileITextInputTableCellTest, TheClearButtonEmptiesTheFieldAsTheUsersChange)
{
    configure(QStringLiteral("anna"));
    EXPECT_FALSE(clearShows()) << "a configure leaves the button as it is";
    QApplication::setActiveWindow(host.get());
    cell->textField()->setFocus();
    ASSERT_TRUE(cell->textField()->hasFocus());
    EXPECT_TRUE(clearShows()) << "editing a nickname offers to clear it";

    cell->clearTextButton()->click();
    EXPECT_EQ(cell->textField()->text(), QString());
    EXPECT_FALSE(clearShows());
    ASSERT_EQ(delegate->models.size(), 1u);
    EXPECT_EQ(delegate->models.back(), (ProfileITextInputTableCellModel { ProfileTextInputCellType::name, QString(), kTooShort }));

    // Return ends the editing, which hides the button; the field keeps the focus, and typing on
    // edits again.
    type(*cell->textField(), "bob");
    EXPECT_TRUE(clearShows());
    // Return with its "\r" text ends editing but keeps the focus, so the next letter edits again
    // and brings the button back.
    press(*cell->textField(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(cell->textField()->hasFocus());
    EXPECT_FALSE(cell->textField()->isEditing());
    EXPECT_FALSE(clearShows());
    EXPECT_EQ(cell->textField()->text(), QStringLiteral("bob"));
    type(*cell->textField(), "y");
    EXPECT_TRUE(cell->textField()->isEditing());
    EXPECT_TRUE(clearShows());
    EXPECT_EQ(cell->textField()->text(), QStringLiteral("boby"));
}

} // namespace
