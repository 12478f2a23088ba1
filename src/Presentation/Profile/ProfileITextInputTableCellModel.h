#pragma once

#include "Presentation/Profile/ProfileTextInputCellType.h"
#include "Presentation/Profile/TextInputViewState.h"

#include <QString>

namespace vimble {

/// The nickname row: the text as typed and its validation state. Its whole value is the row's
/// identity in the table, so a new state replaces the row.
struct ProfileITextInputTableCellModel {
    ProfileTextInputCellType type = ProfileTextInputCellType::name;
    QString text;
    TextInputViewState inputState = TextInputViewState::input();

    /// The layout and reuse identifier of the row.
    static QString reuseIdentifier() { return QStringLiteral("ProfileITextInputTableCell"); }

    bool operator==(const ProfileITextInputTableCellModel&) const = default;
};

inline size_t qHash(const ProfileITextInputTableCellModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, model.type);
    seed = combine(seed, model.text);
    seed = combine(seed, qHash(model.inputState));
    return seed;
}

} // namespace vimble
