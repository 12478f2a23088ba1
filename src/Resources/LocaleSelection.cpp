/*
 * Chooses which language folder of a bundle serves a string table, and reads texts through it.
 * localizedText hands the languages to localeBundle. localeBundle asks candidatesFor for an
 * ordered list of folder names, opens each existing `.lproj` folder as a bundle and returns the
 * first one holdsTable accepts. The hosting bundle itself is the last resort.
 */
#include "Resources/LocaleSelection.h"

#include "Platform/Foundation/Bundle.h"

namespace vimble {

namespace {

const QString kTableName = QStringLiteral("Localizable");
const QString kBase = QStringLiteral("Base");

bool holdsTable(const Bundle& bundle, const QString& tableName, const QString& subdirectory = {})
{
    // Both lookups run, as either file counts as the table.
    const bool strings = bundle.pathForResource(tableName, QStringLiteral("strings"), subdirectory).has_value();
    const bool stringsdict = bundle.pathForResource(tableName, QStringLiteral("stringsdict"), subdirectory).has_value();
    return strings || stringsdict;
}

// The folders to try for `locale`, most fitting first; duplicates are harmless.
QStringList candidatesFor(const Bundle& bundle, const std::optional<Locale>& locale)
{
    // Only names the bundle lists as localizations enter the list: the full identifier, then its
    // bare language code, or the code alone when the identifier is not listed.
    QStringList candidates;
    if (locale) {
        const auto code = locale->languageCode();
        if (bundle.localizations().contains(locale->identifier())) {
            candidates << locale->identifier();
            if (code && bundle.localizations().contains(*code))
                candidates << *code;
        } else if (code && bundle.localizations().contains(*code)) {
            candidates << *code;
        }
    }
    const auto development = bundle.developmentLocalization();
    // With no matching localization, only the development localization is tried and Base never is;
    // with neither, the list is empty and localeBundle falls to the hosting bundle.
    if (candidates.isEmpty()) {
        if (development)
            candidates << *development;
        return candidates;
    }
    // Base goes second. For example, "pt-BR" with localizations pt-BR, pt and development en gives
    // pt-BR, Base, pt, en.
    candidates.insert(1, kBase);
    if (development)
        candidates << *development;
    return candidates;
}

} // namespace

Locale LocaleSelection::applicationLocale(const Bundle& bundle)
{
    const QStringList preferred = bundle.preferredLocalizations();
    return preferred.isEmpty() ? Locale::current() : Locale(preferred.first());
}

std::optional<LocaleSelection::Result> LocaleSelection::localeBundle(const std::shared_ptr<const Bundle>& hosting,
                                                                     const QString& tableName,
                                                                     const QStringList& preferredLanguages,
                                                                     const std::function<Locale()>& applicationLocale)
{
    if (!hosting)
        return std::nullopt;
    // Only the most preferred language counts.
    const std::optional<Locale> locale = preferredLanguages.isEmpty()
        ? std::nullopt
        : std::optional<Locale>(Locale(preferredLanguages.first()));
    const QStringList candidates = candidatesFor(*hosting, locale);
    for (const QString& candidate : candidates) {
        // Each candidate names a `.lproj` resource of the hosting bundle; a missing or unopenable
        // folder is skipped.
        const auto folder = hosting->pathForResource(candidate, QStringLiteral("lproj"));
        if (!folder)
            continue;
        auto folderBundle = Bundle::atPath(*folder);
        if (!folderBundle)
            continue;
        // The locale reported is the folder's name, not the language asked for.
        if (holdsTable(*folderBundle, tableName))
            return Result { Locale(candidate), std::move(folderBundle) };
    }
    // The hosting bundle's own lookup is tried only after every folder fails.
    if (holdsTable(*hosting, tableName))
        return Result { applicationLocale(), hosting };
    return std::nullopt;
}

QString LocaleSelection::localizedText(const std::shared_ptr<const Bundle>& hosting, const QString& key,
                                       const std::optional<QStringList>& preferredLanguages,
                                       const std::function<Locale()>& applicationLocale)
{
    // Without languages, a null bundle yields the key itself.
    if (!preferredLanguages)
        return hosting ? hosting->localizedString(key) : key;
    const auto selected = localeBundle(hosting, kTableName, *preferredLanguages, applicationLocale);
    if (!selected)
        return key;
    return selected->bundle->localizedString(key);
}

} // namespace vimble
