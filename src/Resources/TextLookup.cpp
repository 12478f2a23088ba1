#include "Resources/TextLookup.h"

#include "Common/AppConstants.h"
#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Ui/Pasteboard.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <mutex>

namespace vimble {

namespace {

std::optional<QString> processCamelCaseRegex(const QString& text, const QRegularExpression& pattern)
{
    if (!pattern.isValid())
        return std::nullopt;
    return QString(text).replace(pattern, QStringLiteral("\\1_\\2"));
}

// The language folder for a locale, chosen only from the bundle's own list of localizations.
std::optional<QString> languageFolder(const Bundle& bundle, const Locale& locale)
{
    const QStringList& localizations = bundle.localizations();
    if (const auto code = locale.languageCode()) {
        if (localizations.contains(*code))
            return *code;
    } else if (!localizations.isEmpty()) {
        return localizations.first();
    }
    if (const auto development = bundle.developmentLocalization(); development && localizations.contains(*development))
        return *development;
    return std::nullopt;
}

// The bundle of a language folder, looked up once: texts are read on every screen and row, and
// the folder itself does not change (its tables are still read again when they change on disk).
std::shared_ptr<const Bundle> languageBundle(const QString& path)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const Bundle>> bundles;
    std::lock_guard lock(mutex);
    const auto found = bundles.constFind(path);
    if (found != bundles.constEnd())
        return *found;
    auto bundle = Bundle::atPath(path);
    if (bundle)
        bundles.insert(path, bundle);
    return bundle;
}

} // namespace

QString camelCaseToSnakeCase(const QString& text)
{
    static const QRegularExpression passes[] = {
        QRegularExpression(QStringLiteral("([A-Z]+)([A-Z][a-z]|[0-9])")),
        QRegularExpression(QStringLiteral("([a-z])([A-Z]|[0-9])")),
        QRegularExpression(QStringLiteral("([0-9])([A-Z])")),
    };
    QString result = text;
    for (const auto& pass : passes) {
        const auto converted = processCamelCaseRegex(result, pass);
        if (!converted)
            return text.toLower();
        result = *converted;
    }
    return result.toLower();
}

QString localizedString(const QString& tableKey, const Locale& locale)
{
    const auto bundle = BundleRegistry::shared().bundle(AppConstants::bundleIdentifier());
    if (!bundle)
        return QString();
    const auto folder = languageFolder(*bundle, locale);
    if (!folder)
        return tableKey;
    const auto folderBundle = languageBundle(bundle->path() + u'/' + *folder + QStringLiteral(".lproj"));
    if (!folderBundle)
        return tableKey;
    return folderBundle->localizedString(tableKey);
}

void copyToPasterboard(const QString& text)
{
    Pasteboard::general().setString(text);
}

QString capitalizingFirstLetter(const QString& text)
{
    if (text.isEmpty())
        return text;
    // The first character is a whole grapheme, so a letter with combining marks stays intact.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    const qsizetype length = end > 0 ? end : 1;
    // Title case, which is not upper case: "ß" becomes "Ss", "ǆ" becomes "ǅ", "ﬁ" becomes "Fi".
    const QString first = text.left(length);
    QString titled(first.size() * 3 + 4, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = icu::CaseMap::toTitle(
        "", U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT, nullptr,
        reinterpret_cast<const char16_t*>(first.utf16()), int32_t(first.size()), reinterpret_cast<char16_t*>(titled.data()),
        int32_t(titled.size()), nullptr, status);
    if (U_FAILURE(status))
        return first.toUpper() + text.mid(length);
    titled.truncate(size);
    return titled + text.mid(length);
}

void capitalizeFirstLetter(QString& text)
{
    text = capitalizingFirstLetter(text);
}

} // namespace vimble
