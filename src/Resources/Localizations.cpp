/*
 * Turns a localized string key into its table key and looks its text up for a locale. stringKey
 * converts the key's description to snake case, cuts out the text between the two markers and
 * caches the result; stringValue reads that table key through localizedString.
 */
#include "Resources/Localizations.h"

#include "Platform/Foundation/Locale.h"
#include "Resources/TextLookup.h"

#include <QHash>

#include <mutex>

namespace vimble {

namespace {

const QString kOpeningMarker = QStringLiteral("key: \"");
const QString kClosingMarker = QStringLiteral("\",");

QString stringKeyOf(const QString& description)
{
    const QString converted = camelCaseToSnakeCase(description);
    const qsizetype opening = converted.indexOf(kOpeningMarker);
    // No opening marker gives an empty key; with no closing marker, everything after the opening
    // one is kept.
    if (opening < 0)
        return QString();
    const QString rest = converted.mid(opening + kOpeningMarker.size());
    const qsizetype closing = rest.indexOf(kClosingMarker);
    return closing < 0 ? rest : rest.left(closing);
}

} // namespace

QString stringKey(const LocalizedStringKey& key)
{
    // The same few keys are asked for over and over; their conversion never changes.
    static std::mutex mutex;
    static QHash<QString, QString> converted;
    const QString description = key.description();
    {
        std::lock_guard lock(mutex);
        if (const auto found = converted.constFind(description); found != converted.constEnd())
            return *found;
    }
    // The conversion runs outside the lock, so two threads may convert the same description; both
    // insert the same result.
    QString result = stringKeyOf(description);
    std::lock_guard lock(mutex);
    converted.insert(description, result);
    return result;
}

QString stringValue(const LocalizedStringKey& key, const Locale& locale)
{
    return localizedString(stringKey(key), locale);
}

QString stringValue(const LocalizedStringKey& key)
{
    return stringValue(key, Locale::current());
}

} // namespace vimble
