#pragma once

#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/DataProvider.h"
#include "Platform/Foundation/KeyedDecoder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimeZone>

namespace vimble::test {

inline QDateTime ms(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
}

/// Reads rows straight from a database file on a connection of its own, so that a read waits for
/// no write still queued in the store.
class DiskReader {
public:
    explicit DiskReader(const QString& path)
        : name_(QStringLiteral("reader-%1").arg(quintptr(this)))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        database.setDatabaseName(path);
        database.open();
    }
    ~DiskReader() { QSqlDatabase::removeDatabase(name_); }
    DiskReader(const DiskReader&) = delete;
    DiskReader& operator=(const DiskReader&) = delete;

    std::optional<QSqlRecord> row(const QString& table, qint64 id) const
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        query.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE id = ?").arg(table));
        query.addBindValue(id);
        if (!query.exec() || !query.next())
            return std::nullopt;
        return query.record();
    }

private:
    QString name_;
};

/// A store of the real model in a temporary file, so that tests can add triggers to it.
class ModelStoreTest : public ::testing::Test {
protected:
    QString path() const { return directory.filePath(QStringLiteral("VimbleDatabase.sqlite")); }

    /// Waits for every queued write.
    void drain() { storage.moc()->performAndWait([](StoreContext&) { }); }

    void addTrigger(const QString& sql)
    {
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
            side.setDatabaseName(path());
            ASSERT_TRUE(side.open());
            ASSERT_TRUE(QSqlQuery(side).exec(sql));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
    }

    template <class Entity>
    std::optional<Entity> stored(qint64 id)
    {
        drain();
        return DataProvider<Entity>().get(storage, Entity::Predicate::id(id), {});
    }

    template <class Entity>
    qint64 count()
    {
        drain();
        return DataProvider<Entity>().count(storage);
    }

    QTemporaryDir directory;
    CoreDataManager manager { path() };
    CoreDataService storage { manager.backgroundContext() };
};

/// Decodes `json` as `T`; the error's path and kind when it fails.
template <class T>
std::variant<T, DecodingError> decodeJson(const QByteArray& json)
{
    return KeyedDecoder::decode<T>(json, DateCodingStrategy::millisecondsSince1970);
}

} // namespace vimble::test

namespace vimble::test {

/// One change to a valid record: a member set to `value`, or removed when `value` is none.
struct Mutation {
    QString key;
    std::optional<QJsonValue> value;
};

inline QByteArray mutated(QJsonObject object, const Mutation& mutation)
{
    if (mutation.value)
        object.insert(mutation.key, *mutation.value);
    else
        object.remove(mutation.key);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// Every required member of `valid`, missing, null or of the wrong type, fails with its own path.
template <class T>
void expectRequiredMembers(const QJsonObject& valid, const QStringList& required, const QString& prefix = {})
{
    for (const QString& key : required) {
        const QJsonValue wrongType = valid.value(key).isString() ? QJsonValue(12) : QJsonValue(QStringLiteral("x"));
        const std::vector<std::pair<std::optional<QJsonValue>, DecodingError::Kind>> faults {
            { std::nullopt, DecodingError::Kind::missing },
            { QJsonValue(QJsonValue::Null), DecodingError::Kind::null },
            { wrongType, DecodingError::Kind::typeMismatch },
        };
        for (const auto& [value, kind] : faults) {
            auto result = decodeJson<T>(mutated(valid, { key, value }));
            ASSERT_TRUE(std::holds_alternative<DecodingError>(result)) << key.toStdString();
            EXPECT_EQ(std::get<DecodingError>(result), (DecodingError { kind, prefix + key })) << key.toStdString();
        }
    }
}

inline QByteArray mutated(QJsonObject object, const std::vector<Mutation>& mutations)
{
    for (const auto& mutation : mutations)
        object = QJsonDocument::fromJson(mutated(object, mutation)).object();
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

template <class T>
T decodedOrFail(const QByteArray& json)
{
    auto result = decodeJson<T>(json);
    if (auto error = std::get_if<DecodingError>(&result)) {
        ADD_FAILURE() << "decoding failed at " << error->path.toStdString() << ": " << error->kindName().toStdString();
        return T {};
    }
    return std::get<T>(result);
}

} // namespace vimble::test
