#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <variant>

namespace vimble {

/// A small typed key-value store that outlives the process: integers, dates, data and texts,
/// kept as a JSON file readable by its owner only and rewritten atomically on every change.
/// A value read as another kind than it was stored as reads as absent. Safe on any thread.
class UserDefaults {
public:
    using Value = std::variant<qint64, QDateTime, QByteArray, QString>;

    /// The host application's defaults: "UserDefaults.json" in its configuration folder.
    static UserDefaults& standard();

    /// Defaults kept in the file at `path`; an empty path keeps them in memory only. A missing
    /// or unreadable file starts empty and is replaced by the next change.
    explicit UserDefaults(QString path = {});

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<Value> value(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QString> string(const QString& key) const;

    void set(const QString& key, const Value& value);
    void remove(const QString& key);

    const QString& path() const { return path_; }

private:
    void load();
    void save() const;

    const QString path_;
    mutable std::mutex mutex_;
    QHash<QString, Value> values_;
};

} // namespace vimble
