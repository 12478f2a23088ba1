/*
 * Reads a resource folder. Info.json supplies the info dictionary, and subfolders ending in .lproj
 * give the localizations. Lookups search the folder itself before the localizations picked from
 * the user's preferred languages. Names and subpaths are checked for separators and dot entries so
 * a lookup stays inside the folder. Existence checks of Qt resource paths and parsed strings
 * tables are cached for the whole process and shared across bundles and calls.
 */
#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/FileReadCache.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/StringsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <mutex>

namespace vimble {

namespace {

const QString kLprojSuffix = QStringLiteral(".lproj");

bool isPlainName(const QString& name)
{
    // An empty name passes, and findIn reads it as any name. "a.b" passes, while "a/b", "a\b", "."
    // and ".." do not.
    return !name.contains(u'/') && !name.contains(u'\\') && name != u".." && name != u".";
}

bool isPlainRelativePath(const QString& path)
{
    if (path.isEmpty())
        return true;
    if (path.startsWith(u'/'))
        return false;
    // Empty parts are skipped, so "Sounds//Alerts" passes, while "Sounds/../x" fails on its
    // dot-dot part.
    const auto parts = path.split(u'/', Qt::SkipEmptyParts);
    return std::all_of(parts.begin(), parts.end(), [](const QString& part) { return isPlainName(part); });
}

using Table = QHash<QString, QString>;

// Parsed tables are shared by every bundle over the same folder.
std::shared_ptr<const Table> loadTable(const QString& path)
{
    static FileReadCache<std::shared_ptr<const Table>> tables([](const QString& file) -> std::shared_ptr<const Table> {
        auto parsed = StringsTable::load(file);
        // A table that fails to parse becomes null, which localizedString treats as a missing
        // table.
        return parsed ? std::make_shared<const Table>(std::move(*parsed)) : nullptr;
    });
    return tables.value(path);
}

// Built-in resources never come or go, so each is looked for once; files on disk every time.
bool bundleFileExists(const QString& path)
{
    // Paths starting with a colon are Qt resources. Their answer, false included, is cached under
    // a mutex.
    if (!path.startsWith(u':'))
        return QFileInfo::exists(path);
    static std::mutex mutex;
    static QHash<QString, bool> known;
    std::lock_guard lock(mutex);
    auto found = known.constFind(path);
    if (found == known.cend())
        found = known.insert(path, QFileInfo::exists(path));
    return *found;
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // A slash is added only where needed: ("a/", "b") and ("a", "b") both give "a/b", and an empty
    // folder gives the name alone.
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

Bundle::Bundle(QString path, QJsonObject info, QStringList localizations)
    : path_(std::move(path))
    , info_(std::move(info))
    , localizations_(std::move(localizations))
{
}

std::shared_ptr<const Bundle> Bundle::atPath(const QString& path)
{
    const QFileInfo folder(path);
    if (!folder.isDir())
        return nullptr;
    QJsonObject info;
    QFile infoFile(join(path, QStringLiteral("Info.json")));
    // A missing or unparsable Info.json leaves the info empty instead of failing the bundle.
    if (infoFile.open(QIODevice::ReadOnly))
        info = QJsonDocument::fromJson(infoFile.readAll()).object();
    QStringList localizations;
    const auto entries = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        // The size check skips a folder named just ".lproj". "pt_BR.lproj" gives "pt_BR", and the
        // list stays in name order.
        if (entry.endsWith(kLprojSuffix) && entry.size() > kLprojSuffix.size())
            localizations.append(entry.chopped(kLprojSuffix.size()));
    }
    return std::shared_ptr<const Bundle>(new Bundle(path, std::move(info), std::move(localizations)));
}

std::shared_ptr<const Bundle> Bundle::withInfo(QJsonObject info)
{
    // With no path, every resource lookup gives nothing and every string gives its fallback.
    return std::shared_ptr<const Bundle>(new Bundle(QString(), std::move(info), {}));
}

QString Bundle::identifier() const
{
    return info_.value(QStringLiteral("CFBundleIdentifier")).toString();
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    const auto it = info_.constFind(key);
    return it == info_.constEnd() ? QVariant() : it->toVariant();
}

std::optional<QString> Bundle::developmentLocalization() const
{
    const auto value = info_.value(QStringLiteral("CFBundleDevelopmentRegion"));
    // An absent, non-string or empty value all count as no development region.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

QStringList Bundle::preferredLocalizations() const
{
    QStringList ordered;
    for (const QString& language : Locale::preferredLanguages()) {
        // Preferred languages may use hyphens, so "pt-BR" is read as "pt_BR" before it is matched
        // against folder names.
        const Locale locale(QString(language).replace(u'-', u'_'));
        // Exact identifier first, then the bare language code.
        for (const auto& candidate : { std::optional<QString>(locale.identifier()), locale.languageCode() }) {
            if (candidate && localizations_.contains(*candidate) && !ordered.contains(*candidate))
                ordered.append(*candidate);
        }
        // The first preferred language with any match decides and lower preferences are never
        // added, so the list holds at most two entries.
        if (!ordered.isEmpty())
            return ordered;
    }
    // With no match, the result is the development region if the bundle has it, or else the first
    // localization by name.
    if (const auto development = developmentLocalization(); development && localizations_.contains(*development))
        return { *development };
    if (!localizations_.isEmpty())
        return { localizations_.first() };
    return {};
}

std::optional<QString> Bundle::findIn(const QString& folder, const QString& name, const QString& extension) const
{
    if (name.isEmpty()) {
        // An empty name takes the first entry by name that ends in the extension, directories
        // included.
        const auto hits = QDir(folder).entryList({ QStringLiteral("*.") + extension },
                                                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (hits.isEmpty())
            return std::nullopt;
        return join(folder, hits.first());
    }
    const QString candidate = join(folder, extension.isEmpty() ? name : name + u'.' + extension);
    if (bundleFileExists(candidate))
        return candidate;
    return std::nullopt;
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& extension,
                                               const QString& subdirectory, const QString& localization) const
{
    if (path_.isEmpty() || !isPlainName(name) || !isPlainName(extension) || !isPlainRelativePath(subdirectory))
        return std::nullopt;
    if (!localization.isEmpty()) {
        // An explicit localization is searched on its own, and only if the bundle has that folder.
        if (!localizations_.contains(localization))
            return std::nullopt;
        return findIn(join(join(path_, localization + kLprojSuffix), subdirectory), name, extension);
    }
    // Unlocalized files win over localized ones.
    if (auto hit = findIn(join(path_, subdirectory), name, extension))
        return hit;
    for (const QString& preferred : preferredLocalizations()) {
        if (auto hit = findIn(join(join(path_, preferred + kLprojSuffix), subdirectory), name, extension))
            return hit;
    }
    return std::nullopt;
}


QString Bundle::localizedString(const QString& key, const QString& value, const QString& tableName) const
{
    const QString name = tableName.isEmpty() ? QStringLiteral("Localizable") : tableName;
    // This is the fallback for every failure: the given value, or else the key itself.
    const QString missing = value.isEmpty() ? key : value;
    if (path_.isEmpty() || !isPlainName(name))
        return missing;
    // Tables are looked for at the bundle root first, then in each preferred localization in
    // order; subdirectories are not searched.
    std::optional<QString> path = findIn(path_, name, QStringLiteral("strings"));
    if (!path) {
        for (const QString& preferred : preferredLocalizations()) {
            if ((path = findIn(join(path_, preferred + kLprojSuffix), name, QStringLiteral("strings"))))
                break;
        }
    }
    if (!path)
        return missing;
    const auto entries = loadTable(*path);
    if (!entries)
        return missing;
    const auto it = entries->constFind(key);
    return it == entries->constEnd() ? missing : *it;
}

} // namespace vimble
