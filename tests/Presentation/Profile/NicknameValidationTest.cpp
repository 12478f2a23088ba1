/*
 * Tests the nickname rules for ProfileTextInputCellType::name. isValidText vets the characters of
 * the whole text, and isLengthValid asks for three to thirty characters as a person sees them.
 * Errors and help text are checked against the string table. ProfileTextInputEditor vets each
 * change before the field takes it, and its fixture drives it the way the row's widget does: each
 * change goes to shouldChangeCharacters, is applied only when accepted, and then editingChanged
 * reports the new model. Editing also moves the state between input, tooShort and alreadyTaken and
 * shows or hides the clear button.
 */
#include "Presentation/Profile/ProfileTextInputEditor.h"
#include "Resources/Localizations.h"

using namespace vimble;

namespace {

using Kind = ProfileTextInputEditor::Change::Kind;

// One row of the character rule: a readable name for the test, the text, and the expected verdict.
struct NicknameCase {
    const char* name;
    QString text;
    bool valid;
};

// gtest prints the case's name instead of its bytes in test output.
void PrintTo(const NicknameCase& c, std::ostream* os)
{
    *os << c.name;
}

class NicknameRuleTest : public ::testing::TestWithParam<NicknameCase> { };

TEST_P(NicknameRuleTest, WholeTextIsTested)
{
    // On failure the text itself is printed.
    EXPECT_EQ(isValidText(ProfileTextInputCellType::name, GetParam().text), GetParam().valid)
        << GetParam().text.toStdString();
}

// Each case name becomes part of the test name, so names must be unique and fit for an identifier.
INSTANTIATE_TEST_SUITE_P(
    Nickname, NicknameRuleTest,
    ::testing::Values(
        NicknameCase { "LatinLetters", QStringLiteral("Nick"), true },
        NicknameCase { "RussianLetters", QString::fromUtf8("Никита"), true },
        NicknameCase { "LowerYo", QString::fromUtf8("ёжик"), true },
        NicknameCase { "UpperYo", QString::fromUtf8("ЁЖИК"), true },
        NicknameCase { "DigitsUnderscoreHyphen", QStringLiteral("user_1-2"), true },
        NicknameCase { "HyphenNextToUnderscore", QStringLiteral("a_-b"), true },
        NicknameCase { "OneSpaceBetweenWords", QString::fromUtf8("Иван Петров"), true },
        NicknameCase { "TrailingSpace", QStringLiteral("nick "), true },
        NicknameCase { "Empty", QString(), true },
        NicknameCase { "ThirtyCharacters", QString(30, QLatin1Char('a')), true },
        NicknameCase { "LeadingSpace", QStringLiteral(" nick"), false },
        NicknameCase { "DoubleSpace", QStringLiteral("ni  ck"), false },
        NicknameCase { "DoubleHyphen", QStringLiteral("ni--ck"), false },
        NicknameCase { "DoubleUnderscore", QStringLiteral("ni__ck"), false },
        NicknameCase { "ThirtyOneCharacters", QString(31, QLatin1Char('a')), false },
        NicknameCase { "ExclamationMark", QStringLiteral("nick!"), false },
        NicknameCase { "MatchAfterARefusedStart", QStringLiteral("!nick"), false },
        NicknameCase { "Emoji", QString::fromUtf8("nick😀"), false },
        NicknameCase { "OtherCyrillicLetter", QString::fromUtf8("їжак"), false },
        NicknameCase { "GreekLetter", QString::fromUtf8("Ωmega"), false },
        NicknameCase { "DecomposedYo", QString::fromUtf8("е\u0308жик"), false },
        NicknameCase { "LineBreak", QStringLiteral("ni\nck"), false },
        NicknameCase { "Tab", QStringLiteral("ni\tck"), false }),
    [](const ::testing::TestParamInfo<NicknameCase>& info) { return std::string(info.param.name); });

// The result is a variant, holding either the accepted text or a ValidationError.
TEST(NicknameLengthTest, OnlyThreeToThirtyCharactersPass)
{
    const struct {
        std::optional<QString> text;
        bool valid;
    } cases[] = {
        { std::nullopt, false },
        { QString(), false },
        { QStringLiteral("ab"), false },
        { QStringLiteral("abc"), true },
        { QString::fromUtf8("ёжи"), true },
        { QString(30, QLatin1Char('a')), true },
        { QString(31, QLatin1Char('a')), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        const auto result = isLengthValid(ProfileTextInputCellType::name, c.text);
        if (c.valid)
            EXPECT_EQ(std::get<QString>(result), *c.text);
        else
            EXPECT_EQ(std::get<ValidationError>(result), ValidationError::tooShort);
    }
}

TEST(NicknameLengthTest, CountsWhatAPersonSeesAsCharacters)
{
    // Three letters, six code units.
    const QString decomposed = QString::fromUtf8("е\u0308е\u0308е\u0308");
    // Each e followed by U+0308 counts as one character.
    EXPECT_TRUE(std::holds_alternative<QString>(isLengthValid(ProfileTextInputCellType::name, decomposed)));
}

TEST(NicknameTextsTest, ErrorsAndHelpComeFromTheStringTable)
{
    EXPECT_EQ(localizedText(ValidationError::tooShort),
              localizedString(Localizations::General::vimbleErrorProfileShortName));
    EXPECT_EQ(localizedText(ValidationError::alreadyTaken),
              localizedString(Localizations::General::vimbleErrorUpdateProfileUserAlreadyExists));
    EXPECT_EQ(description(ProfileTextInputCellType::name),
              localizedString(Localizations::Profile::vimbleProfileNicknameHelpText));
    // Guards against the lookup returning its key rather than a text.
    EXPECT_FALSE(localizedText(ValidationError::tooShort).startsWith(QStringLiteral("vimble_")));
}

/// A field driven the way the row's widget drives it: each change is put to the editor first and
/// made only when accepted, then reported.
class NicknameEditorTest : public ::testing::Test {
protected:
    // The field and the editor start from the same text; configure alone reports nothing, as a
    // later test checks.
    void configure(const QString& text, TextInputViewState state = TextInputViewState::input())
    {
        field = text;
        editor.configure({ ProfileTextInputCellType::name, text, state });
    }

    /// Replaces `length` characters at `location`; what the editor decided.
    Kind edit(int location, int length, const QString& replacement)
    {
        // The editor is given the field as it is now and the range to replace; an accepted change
        // carries the whole new text.
        const auto change = editor.shouldChangeCharacters(field, location, length, replacement);
        if (change.kind == Kind::accepted) {
            field = change.text;
            reported.push_back(editor.editingChanged(field));
        }
        return change.kind;
    }
    // Typing appends at the end; pasting replaces the whole field.
    Kind type(const QString& text) { return edit(int(field.size()), 0, text); }
    Kind paste(const QString& text) { return edit(0, int(field.size()), text); }

    // value() throws if the editor has set no state yet.
    TextInputViewState state() const { return editor.textInputState.value(); }

    ProfileTextInputEditor editor;
    QString field;
    std::vector<ProfileITextInputTableCellModel> reported;
};

// "" to "a" to "ab" stays tooShort, and "abc" reaches input; one report per accepted change.
TEST_F(NicknameEditorTest, TypingMovesBetweenTooShortAndInput)
{
    configure(QString());
    EXPECT_EQ(type(QStringLiteral("a")), Kind::accepted);
    EXPECT_EQ(type(QStringLiteral("b")), Kind::accepted);
    EXPECT_EQ(state(), TextInputViewState::error(ValidationError::tooShort));
    EXPECT_EQ(type(QStringLiteral("c")), Kind::accepted);
    EXPECT_EQ(state(), TextInputViewState::input());

    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[1], (ProfileITextInputTableCellModel { ProfileTextInputCellType::name, QStringLiteral("ab"),
                                                              TextInputViewState::error(ValidationError::tooShort) }));
    EXPECT_EQ(reported[2].text, QStringLiteral("abc"));
    EXPECT_EQ(reported[2].inputState, TextInputViewState::input());
}

TEST_F(NicknameEditorTest, RefusedChangeLeavesEverythingButTheClearButton)
{
    struct Case {
        const char* what;
        QString start;
        int location;
        int length;
        QString replacement;
    };
    // The last two cases delete rather than insert: "ab c d" less its "c" becomes "ab  d", and "ab
    // cd" less "ab" becomes " cd".
    const Case cases[] = {
        { "leading space", QStringLiteral("nick"), 0, 0, QStringLiteral(" ") },
        { "second space in a row", QStringLiteral("ni ck"), 3, 0, QStringLiteral(" ") },
        { "second hyphen", QStringLiteral("ni-ck"), 2, 0, QStringLiteral("-") },
        { "second underscore", QStringLiteral("ni_ck"), 3, 0, QStringLiteral("_") },
        { "31st character", QString(30, QLatin1Char('a')), 30, 0, QStringLiteral("a") },
        { "paste with one exclamation mark", QStringLiteral("nick"), 0, 4, QStringLiteral("Hello world!") },
        { "deleting the letter between two spaces", QStringLiteral("ab c d"), 3, 1, QString() },
        { "deleting the first word leaves a leading space", QStringLiteral("ab cd"), 0, 2, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        // alreadyTaken is set first so it can be seen to survive the refusal.
        configure(c.start, TextInputViewState::error(ValidationError::alreadyTaken));
        // Ending the edit hides the clear button, so the check below shows the refused change
        // brings it back.
        editor.endEditing();
        EXPECT_EQ(edit(c.location, c.length, c.replacement), Kind::refused);
        EXPECT_EQ(field, c.start);
        EXPECT_EQ(state(), TextInputViewState::error(ValidationError::alreadyTaken));
        EXPECT_EQ(editor.model().text, c.start);
        EXPECT_TRUE(reported.empty());
        EXPECT_FALSE(editor.isClearButtonHidden());
    }
}

TEST_F(NicknameEditorTest, PasteIsTestedWholeAndComposedFirst)
{
    configure(QString());
    EXPECT_EQ(paste(QString::fromUtf8("Иван Петров")), Kind::accepted);
    EXPECT_EQ(field, QString::fromUtf8("Иван Петров"));

    // A decomposed ё pastes as the letter ё, which the rule allows.
    EXPECT_EQ(paste(QString::fromUtf8("е\u0308жик")), Kind::accepted);
    // The pasted text is composed before it is tested and stored.
    EXPECT_EQ(field, QString::fromUtf8("ёжик"));
    EXPECT_EQ(reported.back().text, QString::fromUtf8("ёжик"));

    // A combining mark typed after its letter joins it.
    configure(QString::fromUtf8("же"));
    // The mark joins the "е" before it, and the field ends as "жё".
    EXPECT_EQ(type(QString::fromUtf8("\u0308")), Kind::accepted);
    EXPECT_EQ(field, QString::fromUtf8("жё"));
}

TEST_F(NicknameEditorTest, AlreadyTakenLastsUntilTheNextAcceptedChange)
{
    configure(QStringLiteral("taken"), TextInputViewState::error(ValidationError::alreadyTaken));
    EXPECT_EQ(state(), TextInputViewState::error(ValidationError::alreadyTaken));
    // A refused change keeps the alreadyTaken error.
    EXPECT_EQ(type(QStringLiteral("!")), Kind::refused);
    EXPECT_EQ(state(), TextInputViewState::error(ValidationError::alreadyTaken));

    // "taken1" is accepted and valid, so the error clears.
    EXPECT_EQ(type(QStringLiteral("1")), Kind::accepted);
    EXPECT_EQ(state(), TextInputViewState::input());
    EXPECT_EQ(reported.back().inputState, TextInputViewState::input());

    // Back to too short when the accepted change leaves too little.
    configure(QStringLiteral("taken"), TextInputViewState::error(ValidationError::alreadyTaken));
    // Removing 3 characters at 2 leaves "ta", too short.
    EXPECT_EQ(edit(2, 3, QString()), Kind::accepted);
    EXPECT_EQ(state(), TextInputViewState::error(ValidationError::tooShort));
}

TEST_F(NicknameEditorTest, ClearEmptiesAsAUserChange)
{
    configure(QStringLiteral("nick"));
    // Editing begins on a non-empty field, so the clear button shows.
    editor.beginEditing(field);
    EXPECT_FALSE(editor.isClearButtonHidden());
    // Clearing yields the model an edit to empty text would: no text and tooShort.
    const auto model = editor.clear();
    EXPECT_EQ(model, (ProfileITextInputTableCellModel { ProfileTextInputCellType::name, QString(),
                                                        TextInputViewState::error(ValidationError::tooShort) }));
    EXPECT_TRUE(editor.isClearButtonHidden());
}

TEST_F(NicknameEditorTest, ConfigureReportsNothingAndTestsNothing)
{
    // A stored name the rule would refuse is shown as it is.
    configure(QStringLiteral("a"));
    EXPECT_EQ(state(), TextInputViewState::input());
    EXPECT_EQ(editor.model().text, QStringLiteral("a"));
    EXPECT_TRUE(reported.empty());
}

TEST_F(NicknameEditorTest, LineFeedEndsEditingAndInsertsNothing)
{
    configure(QStringLiteral("nick"));
    // The field is untouched because only accepted changes are applied.
    EXPECT_EQ(type(QStringLiteral("\n")), Kind::endsEditing);
    EXPECT_EQ(field, QStringLiteral("nick"));
    // A line feed inside a paste is no return key.
    EXPECT_EQ(paste(QStringLiteral("ni\nck")), Kind::refused);
}

TEST_F(NicknameEditorTest, ClearButtonFollowsBeginningAndEndOfEditing)
{
    configure(QString());
    // An empty field keeps the clear button hidden.
    editor.beginEditing(field);
    EXPECT_TRUE(editor.isClearButtonHidden());
    type(QStringLiteral("n"));
    EXPECT_FALSE(editor.isClearButtonHidden());
    editor.endEditing();
    EXPECT_TRUE(editor.isClearButtonHidden());
    // Editing begins again with "n" in the field, so the button returns.
    editor.beginEditing(field);
    EXPECT_FALSE(editor.isClearButtonHidden());
}

} // namespace
