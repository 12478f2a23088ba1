/*
 * Keeps typed values in a hash guarded by a mutex and mirrors them in a JSON file. Each top-level
 * key maps to a one-member object whose member name tags the kind, for example 42 stored as
 * {"integer":42}. The constructor loads the file once; set and remove rewrite the whole file under
 * the lock after each change, through QSaveFile, so the file holds either the old or the new
 * content. The typed getters go through value and treat a value of another kind as absent.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>

namespace vimble {

namespace {

// These tags are read back by decode, so renaming one makes existing entries of that kind be
// dropped on load.
const QString integerKind = QStringLiteral("integer");
const QString dateKind = QStringLiteral("date");
const QString dataKind = QStringLiteral("data");
const QString textKind = QStringLiteral("text");

// Dates are stored as milliseconds since the epoch, so their time zone is not kept; data is stored
// as Base64 text.
QJsonObject encode(const UserDefaults::Value& value)
{
    QJsonObject entry;
    if (auto integer = std::get_if<qint64>(&value))
        entry.insert(integerKind, *integer);
    else if (auto date = std::get_if<QDateTime>(&value))
        entry.insert(dateKind, date->toMSecsSinceEpoch());
    else if (auto data = std::get_if<QByteArray>(&value))
        entry.insert(dataKind, QString::fromLatin1(data->toBase64()));
    else if (auto text = std::get_if<QString>(&value))
        entry.insert(textKind, *text);
    return entry;
}

// Gives none for anything but a one-member object with a known tag and a matching JSON type; the
// entry is then skipped.
std::optional<UserDefaults::Value> decode(const QJsonValue& json)
{
    const QJsonObject entry = json.toObject();
    if (entry.size() != 1)
        return std::nullopt;
    const QString kind = entry.begin().key();
    const QJsonValue value = entry.begin().value();
    const QVariant number = value.toVariant();
    // Only numbers whose variant is LongLong count, so {"integer":1.5} is rejected rather than
    // truncated.
    const bool isInteger = value.isDouble() && number.typeId() == QMetaType::LongLong;
    if (kind == integerKind && isInteger)
        return UserDefaults::Value(number.toLongLong());
    if (kind == dateKind && isInteger)
        return UserDefaults::Value(QDateTime::fromMSecsSinceEpoch(number.toLongLong(), QTimeZone::utc()));
    if (kind == dataKind && value.isString()) {
        // With AbortOnBase64DecodingErrors malformed Base64 fails outright instead of yielding
        // partly decoded bytes.
        auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return UserDefaults::Value(*decoded);
    }
    if (kind == textKind && value.isString())
        return UserDefaults::Value(value.toString());
    return std::nullopt;
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    // A function-local static, built on the first call; C++ makes that first construction
    // thread-safe.
    static UserDefaults defaults(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                 + QStringLiteral("/UserDefaults.json"));
    return defaults;
}

UserDefaults::UserDefaults(QString path)
    : path_(std::move(path))
{
    // Runs before the object can be shared, so it takes no lock.
    load();
}

void UserDefaults::load()
{
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Unparsable JSON yields an empty object, so such a file starts empty like a missing one.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decode(it.value()))
            values_.insert(it.key(), *value);
    }
}

// Takes no lock of its own; set and remove call it while holding mutex_.
void UserDefaults::save() const
{
    if (path_.isEmpty())
        return;
    QJsonObject root;
    for (auto it = values_.begin(); it != values_.end(); ++it)
        root.insert(it.key(), encode(it.value()));
    // Creates the folder first, as the configuration folder may not exist yet.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Set before commit, so the file that replaces the old one carries these permissions.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    file.commit();
}

std::optional<UserDefaults::Value> UserDefaults::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.constFind(key);
    if (found == values_.constEnd())
        return std::nullopt;
    // Returns a copy, which stays valid after the lock is released.
    return found.value();
}

namespace {

// Absent and wrong kind both give none; a key set to the text "5" reads as none through integer.
template <class T>
std::optional<T> valueOfKind(const std::optional<UserDefaults::Value>& value)
{
    if (value) {
        if (auto typed = std::get_if<T>(&*value))
            return *typed;
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    return valueOfKind<qint64>(value(key));
}

std::optional<QDateTime> UserDefaults::date(const QString& key) const
{
    return valueOfKind<QDateTime>(value(key));
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    return valueOfKind<QByteArray>(value(key));
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    return valueOfKind<QString>(value(key));
}

// Replaces a value of any kind and writes the file even when the value is unchanged.
void UserDefaults::set(const QString& key, const Value& value)
{
    std::lock_guard lock(mutex_);
    values_.insert(key, value);
    save();
}

void UserDefaults::remove(const QString& key)
{
    std::lock_guard lock(mutex_);
    // The file is rewritten only when the key existed.
    if (values_.remove(key) > 0)
        save();
}

} // namespace vimble
