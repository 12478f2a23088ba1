/*
 * Wraps a locale identifier and reads the default QLocale for the user's locale and languages.
 */
#include "Platform/Foundation/Locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace vimble {

Locale::Locale(QString identifier)
    : identifier_(std::move(identifier))
{
}

// Keeps the text before the first -, _, @ or . when it is 2 or 3 lowercase ASCII letters: "ru_RU"
// gives "ru", while "C", "POSIX" and "EN" give none.
std::optional<QString> Locale::languageCode() const
{
    static const QRegularExpression separator(QStringLiteral("[-_@.]"));
    const qsizetype end = identifier_.indexOf(separator);
    const QString code = identifier_.left(end < 0 ? identifier_.size() : end);
    if (code.size() < 2 || code.size() > 3)
        return std::nullopt;
    for (QChar c : code) {
        if (c < u'a' || c > u'z')
            return std::nullopt;
    }
    return code;
}

Locale Locale::current()
{
    return Locale(QLocale().name());
}

QStringList Locale::preferredLanguages()
{
    return QLocale().uiLanguages();
}

} // namespace vimble
