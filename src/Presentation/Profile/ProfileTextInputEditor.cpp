/*
 * Holds the nickname row's editing rules and state apart from any widget. shouldChangeCharacters
 * tests a proposed change against the row type's pattern. editingChanged and each accepted change
 * then recompute the length state, which updates the published textInputState, the stored model
 * and the clear-button flag.
 */
#include "Presentation/Profile/ProfileTextInputEditor.h"

#include <algorithm>

namespace vimble {

ProfileTextInputEditor::ProfileTextInputEditor(ProfileTextInputCellType type)
    : textInputState(TextInputViewState::input())
    , type_(type)
{
    model_.type = type;
}

void ProfileTextInputEditor::configure(const ProfileITextInputTableCellModel& model)
{
    model_ = model;
    textInputState = model.inputState;
}

ProfileTextInputEditor::Change ProfileTextInputEditor::shouldChangeCharacters(const QString& text, int location,
                                                                              int length, const QString& replacement)
{
    if (replacement == QLatin1String("\n"))
        return { Change::Kind::endsEditing, {} };

    // Out-of-range positions are clamped: location 5 with length 2 in "abc" gives start 3 and end
    // 3, which makes the change an append.
    const qsizetype start = std::clamp<qsizetype>(location, 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(qsizetype(location) + std::max(length, 0), start, text.size());
    const QString proposed
        = (text.left(start) + replacement + text.mid(end)).normalized(QString::NormalizationForm_C);

    // The button follows what the user tried, even when the change is then refused.
    clearButtonHidden_ = proposed.isEmpty();
    // Only the pattern is checked here; a text that is too short, such as "ab", still goes in,
    // carrying a tooShort error.
    if (!isValidText(type_, proposed))
        return { Change::Kind::refused, {} };
    configureTextInputState(proposed);
    return { Change::Kind::accepted, proposed };
}

ProfileITextInputTableCellModel ProfileTextInputEditor::editingChanged(const QString& text)
{
    configureTextInputState(text);
    model_.text = text;
    return model_;
}

void ProfileTextInputEditor::configureTextInputState(const QString& text)
{
    const auto length = isLengthValid(type_, text);
    textInputState = std::holds_alternative<ValidationError>(length)
        ? TextInputViewState::error(std::get<ValidationError>(length))
        : TextInputViewState::input();
    clearButtonHidden_ = text.isEmpty();
    model_.inputState = textInputState.value();
}

} // namespace vimble
