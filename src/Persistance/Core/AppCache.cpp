/*
 * Maps each cached setting to a fixed user-defaults key and reads or writes it there. Ids and
 * offsets are stored as integers, list fetch times as dates, and per-topic and per-message fetch
 * times as one JSON array of records per key. The private integer and date helpers remove the key
 * when given none, so an absent value and a removed key read the same. Per-id fetch times are
 * decoded whole, changed and written back whole on each save, and their number is capped.
 */
#include "Persistance/Core/AppCache.h"

#include "Platform/Foundation/KeyedDecoder.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

namespace vimble {

namespace {

/// The records stored under `key` as a JSON array, or none when absent or unreadable.
template <class Record>
std::optional<QList<Record>> readRecords(const UserDefaults& defaults, const QString& key)
{
    // A missing key and an array that fails to decode both give none, so callers cannot tell them
    // apart.
    auto data = defaults.data(key);
    if (!data)
        return std::nullopt;
    // Record dates are decoded as seconds since the reference date.
    auto decoded = KeyedDecoder::decodeArray<Record>(*data, DateCodingStrategy::secondsSinceReferenceDate);
    if (auto records = std::get_if<QList<Record>>(&decoded))
        return *records;
    return std::nullopt;
}

// Encodes every record with its own `toJson` into one compact JSON array and stores the bytes
// under `key`, replacing what was there.
template <class Record>
void writeRecords(UserDefaults& defaults, const QString& key, const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    defaults.set(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Every topic and message ever opened would otherwise keep an entry, and every save rewrites them all.
constexpr qsizetype maxFetchTimes = 500;

/// Stores `value` as the most recently written record, replacing the one with the same id, and
/// keeps only the `maxFetchTimes` most recently written. Unreadable contents are replaced.
template <class Record, class Id>
void saveRecord(UserDefaults& defaults, const QString& key, const Record& value, Id Record::*id)
{
    QList<Record> records = readRecords<Record>(defaults, key).value_or(QList<Record>());
    // Removing any earlier entry for the same id first keeps at most one record per id and moves a
    // re-saved id to the newest end.
    records.removeIf([&](const Record& record) { return record.*id == value.*id; });
    records.append(value);
    // Drops from the front, where the oldest writes are: with 501 records, one removal of 1
    // element leaves the newest 500.
    if (records.size() > maxFetchTimes)
        records.remove(0, records.size() - maxFetchTimes);
    writeRecords(defaults, key, records);
}

// Returns the time of the first record whose id equals `wanted`, or none when the key is absent,
// unreadable or holds no such id. Each call decodes the whole array.
template <class Record, class Id>
std::optional<QDateTime> recordTime(const UserDefaults& defaults, const QString& key, Id Record::*id, Id wanted)
{
    auto records = readRecords<Record>(defaults, key);
    if (!records)
        return std::nullopt;
    for (const Record& record : *records) {
        if (record.*id == wanted)
            return record.time;
    }
    return std::nullopt;
}

} // namespace

// This order is the order in which `clear()` removes keys and `keysFromRawValue` searches them.
const std::array<AppCache::Keys, 5>& AppCache::allKeys()
{
    static const std::array<Keys, 5> keys { Keys::accountHolderId, Keys::allTopicsFetchTime, Keys::subscribedTopicsFetchTime,
                                           Keys::allMessagesFetchTime, Keys::repliesFetchTime };
    return keys;
}

const std::array<AppCache::Offsets, 2>& AppCache::allOffsets()
{
    static const std::array<Offsets, 2> keys { Offsets::allTopicsOffset, Offsets::subscribedTopicsOffset };
    return keys;
}

QString AppCache::rawValue(Keys key)
{
    switch (key) {
    case Keys::accountHolderId:
        return QStringLiteral("accountHolderId");
    case Keys::allTopicsFetchTime:
        return QStringLiteral("allTopicsFetchTime");
    case Keys::subscribedTopicsFetchTime:
        return QStringLiteral("subscribedTopicsFetchTime");
    case Keys::allMessagesFetchTime:
        return QStringLiteral("allMessagesFetchTime");
    case Keys::repliesFetchTime:
        return QStringLiteral("repliesFetchTime");
    }
    // Reached only for a value outside the enumerators, and gives an empty key.
    return {};
}

QString AppCache::rawValue(Offsets key)
{
    switch (key) {
    case Offsets::allTopicsOffset:
        return QStringLiteral("allTopicsOffset");
    case Offsets::subscribedTopicsOffset:
        return QStringLiteral("subscribedTopicsOffset");
    }
    return {};
}

// A linear search over `allKeys()`; a string that is no key's raw value, an offset's included,
// gives none.
std::optional<AppCache::Keys> AppCache::keysFromRawValue(const QString& raw)
{
    for (Keys key : allKeys()) {
        if (rawValue(key) == raw)
            return key;
    }
    return std::nullopt;
}

std::optional<AppCache::Offsets> AppCache::offsetsFromRawValue(const QString& raw)
{
    for (Offsets key : allOffsets()) {
        if (rawValue(key) == raw)
            return key;
    }
    return std::nullopt;
}

AppCache& AppCache::shared()
{
    // Built on the first call and kept for the process; it holds a reference to the standard
    // defaults, which must therefore outlive it.
    static AppCache cache(UserDefaults::standard());
    return cache;
}

AppCache::AppCache(UserDefaults& userDefaults)
    : userDefaults_(userDefaults)
{
}

void AppCache::remove(Keys key)
{
    userDefaults_.remove(rawValue(key));
}

void AppCache::clear()
{
    // Removes all five keys, including the two per-id fetch time arrays; the offsets are not among
    // them and stay.
    for (Keys key : allKeys())
        remove(key);
}

void AppCache::removeAll()
{
    clear();
    for (Offsets key : allOffsets())
        userDefaults_.remove(rawValue(key));
}

std::optional<qint64> AppCache::integer(const QString& key) const
{
    return userDefaults_.integer(key);
}

void AppCache::setInteger(const QString& key, std::optional<qint64> value)
{
    // None removes the key, so a later read gives none rather than 0.
    if (value)
        userDefaults_.set(key, *value);
    else
        userDefaults_.remove(key);
}

std::optional<QDateTime> AppCache::date(const QString& key) const
{
    return userDefaults_.date(key);
}

void AppCache::setDate(const QString& key, std::optional<QDateTime> value)
{
    // An invalid date is treated like none and removes the key instead of being stored.
    if (value && value->isValid())
        userDefaults_.set(key, *value);
    else
        userDefaults_.remove(key);
}

std::optional<qint64> AppCache::accountHolderId() const
{
    return integer(rawValue(Keys::accountHolderId));
}

void AppCache::setAccountHolderId(std::optional<qint64> value)
{
    setInteger(rawValue(Keys::accountHolderId), value);
}

std::optional<QDateTime> AppCache::allTopicsFetchTime() const
{
    return date(rawValue(Keys::allTopicsFetchTime));
}

void AppCache::setAllTopicsFetchTime(std::optional<QDateTime> value)
{
    setDate(rawValue(Keys::allTopicsFetchTime), value);
}

std::optional<QDateTime> AppCache::subscribedTopicsFetchTime() const
{
    return date(rawValue(Keys::subscribedTopicsFetchTime));
}

void AppCache::setSubscribedTopicsFetchTime(std::optional<QDateTime> value)
{
    setDate(rawValue(Keys::subscribedTopicsFetchTime), value);
}

std::optional<qint64> AppCache::allTopicsOffset() const
{
    return integer(rawValue(Offsets::allTopicsOffset));
}

void AppCache::setAllTopicsOffset(std::optional<qint64> value)
{
    setInteger(rawValue(Offsets::allTopicsOffset), value);
}

std::optional<qint64> AppCache::subscribedTopicsOffset() const
{
    return integer(rawValue(Offsets::subscribedTopicsOffset));
}

void AppCache::setSubscribedTopicsOffset(std::optional<qint64> value)
{
    setInteger(rawValue(Offsets::subscribedTopicsOffset), value);
}

void AppCache::incrementIntegerForKey(Offsets key, qint64 by)
{
    const QString raw = rawValue(key);
    auto stored = integer(raw);
    // With no stored offset there is nothing to add to, so the key stays absent rather than
    // becoming `by`.
    if (!stored)
        return;
    qint64 sum = 0;
    // Saturates instead of wrapping: a stored 9223372036854775800 plus 10 overflows and stores the
    // qint64 maximum, and a negative `by` that overflows stores the minimum.
    if (__builtin_add_overflow(*stored, by, &sum))
        sum = by > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    setInteger(raw, sum);
}

std::optional<QDateTime> AppCache::getAllMessagesFetchTime(qint64 topicId) const
{
    return recordTime<TopicMessagesFetchTime>(userDefaults_, rawValue(Keys::allMessagesFetchTime),
                                              &TopicMessagesFetchTime::topicId, topicId);
}

void AppCache::saveAllMessagesFetchTime(const TopicMessagesFetchTime& value)
{
    saveRecord(userDefaults_, rawValue(Keys::allMessagesFetchTime), value, &TopicMessagesFetchTime::topicId);
}

std::optional<QDateTime> AppCache::getRepliesFetchTime(qint64 messageId) const
{
    return recordTime<MessageRepliesFetchTime>(userDefaults_, rawValue(Keys::repliesFetchTime),
                                               &MessageRepliesFetchTime::messageId, messageId);
}

void AppCache::saveRepliesFetchTime(const MessageRepliesFetchTime& value)
{
    saveRecord(userDefaults_, rawValue(Keys::repliesFetchTime), value, &MessageRepliesFetchTime::messageId);
}

} // namespace vimble
