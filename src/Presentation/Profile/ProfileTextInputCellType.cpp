#include "Presentation/Profile/ProfileTextInputCellType.h"

#include "Common/FoundationExtensions.h"
#include "Resources/Localizations.h"

#include <QRegularExpression>

namespace vimble {

namespace {

// No leading space, no two spaces, "--" or "__" anywhere, then up to 30 of: Latin letters,
// Russian letters with ё and Ё (outside the а-я and А-Я blocks), digits, space, "_" and "-".
const QString kNicknamePattern
    = QString::fromUtf8("(?! )(?!.*[ ]{2})(?!.*--)(?!.*__)[a-zA-Zа-яёА-ЯЁ0-9 _-]{0,30}");

const QRegularExpression& nicknameExpression()
{
    // Anchored at both ends: a text that merely contains a match is no nickname.
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(kNicknamePattern));
    return expression;
}

} // namespace

QString description(ProfileTextInputCellType type)
{
    switch (type) {
    case ProfileTextInputCellType::name:
        return localizedString(Localizations::Profile::vimbleProfileNicknameHelpText);
    }
    return {};
}

TextLengthRange lengthRange(ProfileTextInputCellType type)
{
    switch (type) {
    case ProfileTextInputCellType::name:
        return { 3, 31 };
    }
    return {};
}

QString regEx(ProfileTextInputCellType type)
{
    switch (type) {
    case ProfileTextInputCellType::name:
        return kNicknamePattern;
    }
    return {};
}

bool isValidText(ProfileTextInputCellType type, const QString& text)
{
    switch (type) {
    case ProfileTextInputCellType::name:
        return nicknameExpression().match(text).hasMatch();
    }
    return false;
}

std::variant<QString, ValidationError> isLengthValid(ProfileTextInputCellType type, const std::optional<QString>& text)
{
    const int count = text ? graphemeCount(*text) : 0;
    if (lengthRange(type).contains(count))
        return text.value_or(QString());
    return ValidationError::tooShort;
}

} // namespace vimble
