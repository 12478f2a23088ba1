#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace vimble {

/// A folder of resources: a directory on disk or a Qt resource root such as ":/vimble".
/// Its `Info.json` holds the information dictionary ("CFBundleIdentifier",
/// "CFBundleDevelopmentRegion", ...); language folders are named "<localization>.lproj".
class Bundle {
public:
    /// A bundle over an existing folder; none when the path is not a folder.
    static std::shared_ptr<const Bundle> atPath(const QString& path);
    /// A bundle without files, described only by its information dictionary.
    static std::shared_ptr<const Bundle> withInfo(QJsonObject info);

    const QString& path() const { return path_; }
    QString identifier() const;
    const QJsonObject& infoDictionary() const { return info_; }
    /// One entry of the information dictionary; invalid when absent.
    QVariant objectForInfoDictionaryKey(const QString& key) const;

    /// The names of the language folders, sorted.
    const QStringList& localizations() const { return localizations_; }
    std::optional<QString> developmentLocalization() const;
    /// The bundle's localizations in the order the user prefers them.
    QStringList preferredLocalizations() const;

    /// Path of `name.extension`: in `localization`'s folder when one is given, otherwise at the root
    /// and then in the preferred localizations' folders. An empty name takes the first file with that
    /// extension. Names and folders never climb out of the bundle.
    std::optional<QString> pathForResource(const QString& name, const QString& extension,
                                           const QString& subdirectory = {},
                                           const QString& localization = {}) const;

    /// The text of `key` in `table` (default "Localizable"): looked up in the table at the bundle's
    /// root, or else of its most preferred localization; `value` when the key is missing and `value`
    /// is not empty, the key itself otherwise.
    QString localizedString(const QString& key, const QString& value = {}, const QString& table = {}) const;

private:
    Bundle(QString path, QJsonObject info, QStringList localizations);

    std::optional<QString> findIn(const QString& folder, const QString& name, const QString& extension) const;

    QString path_;
    QJsonObject info_;
    QStringList localizations_;
};

} // namespace vimble
