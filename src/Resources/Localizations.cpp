#include "Resources/Localizations.h"

#include "Platform/Foundation/Locale.h"
#include "Resources/TextLookup.h"

namespace vimble {

namespace {
const QString kOpeningMarker = QStringLiteral("key: \"");
const QString kClosingMarker = QStringLiteral("\",");
} // namespace

QString stringKey(const LocalizedStringKey& key)
{
    const QString converted = camelCaseToSnakeCase(key.description());
    const qsizetype opening = converted.indexOf(kOpeningMarker);
    if (opening < 0)
        return QString();
    const QString rest = converted.mid(opening + kOpeningMarker.size());
    const qsizetype closing = rest.indexOf(kClosingMarker);
    return closing < 0 ? rest : rest.left(closing);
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
