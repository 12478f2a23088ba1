#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vimble {

class Bundle;

/// One entry of a string table of a bundle: its key, the table, the bundle and the localizations
/// whose table holds the key.
class TextTableEntry {
public:
    TextTableEntry(QString key, QString tableName, std::shared_ptr<const Bundle> bundle, QStringList locales,
                   std::optional<QString> comment)
        : key_(std::move(key))
        , tableName_(std::move(tableName))
        , bundle_(std::move(bundle))
        , locales_(std::move(locales))
        , comment_(std::move(comment))
    {
    }

    const QString& key() const { return key_; }
    const QString& tableName() const { return tableName_; }
    const std::shared_ptr<const Bundle>& bundle() const { return bundle_; }
    const QStringList& locales() const { return locales_; }
    const std::optional<QString>& comment() const { return comment_; }

private:
    QString key_;
    QString tableName_;
    std::shared_ptr<const Bundle> bundle_;
    QStringList locales_;
    std::optional<QString> comment_;
};

} // namespace vimble
