/*
 * Reads typed members of one JSON object. Each nested decoder shares one State, so the first error
 * anywhere in the document is kept and stops all later reads. Every typed read goes through
 * required or optional, which handle absence and null, and then checks the type, recording
 * typeMismatch with a dotted path when it is wrong. Failed reads return placeholders such as 0,
 * false or an invalid date, and the caller's result is discarded.
 */
#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

KeyedDecoder::KeyedDecoder(QJsonObject object, std::shared_ptr<State> state, QString path)
    : object_(std::move(object))
    , state_(std::move(state))
    , path_(std::move(path))
{
}

// The root has an empty path, so "liked" stays "liked" there and becomes "messages[3].liked" under
// "messages[3]".
QString KeyedDecoder::memberPath(const QString& key) const
{
    return path_.isEmpty() ? key : path_ + QLatin1Char('.') + key;
}

// Only the first failure is kept, so the reported path is where decoding first went wrong.
void KeyedDecoder::fail(DecodingError::Kind kind, const QString& path)
{
    if (!state_->error)
        state_->error = DecodingError { kind, path };
}

std::optional<QJsonValue> KeyedDecoder::required(const QString& key)
{
    // Once decoding has failed, no member is looked up, so no later error is recorded.
    if (failed())
        return std::nullopt;
    auto found = object_.constFind(key);
    if (found == object_.constEnd()) {
        fail(DecodingError::Kind::missing, memberPath(key));
        return std::nullopt;
    }
    if (found.value().isNull()) {
        fail(DecodingError::Kind::null, memberPath(key));
        return std::nullopt;
    }
    return found.value();
}

std::optional<QJsonValue> KeyedDecoder::optional(const QString& key)
{
    if (failed())
        return std::nullopt;
    auto found = object_.constFind(key);
    // Null counts as absent here, unlike in required, and neither case records an error.
    if (found == object_.constEnd() || found.value().isNull())
        return std::nullopt;
    return found.value();
}

qint64 KeyedDecoder::integer(const QString& key)
{
    auto member = required(key);
    if (!member)
        return 0;
    auto value = decodeInteger(*member);
    if (!value)
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
    return value.value_or(0);
}

std::optional<qint64> KeyedDecoder::integerIfPresent(const QString& key)
{
    auto member = optional(key);
    if (!member)
        return std::nullopt;
    auto value = decodeInteger(*member);
    // A present member of the wrong type is an error even though the member is optional.
    if (!value)
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
    return value;
}

QString KeyedDecoder::text(const QString& key)
{
    auto member = required(key);
    if (!member)
        return {};
    if (!member->isString()) {
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
        return {};
    }
    return member->toString();
}

std::optional<QString> KeyedDecoder::textIfPresent(const QString& key)
{
    auto member = optional(key);
    if (!member)
        return std::nullopt;
    if (!member->isString()) {
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
        return std::nullopt;
    }
    return member->toString();
}

bool KeyedDecoder::flag(const QString& key)
{
    auto member = required(key);
    if (!member)
        return false;
    if (!member->isBool()) {
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
        return false;
    }
    return member->toBool();
}

std::optional<bool> KeyedDecoder::flagIfPresent(const QString& key)
{
    auto member = optional(key);
    if (!member)
        return std::nullopt;
    if (!member->isBool()) {
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
        return std::nullopt;
    }
    return member->toBool();
}

QDateTime KeyedDecoder::date(const QString& key)
{
    auto member = required(key);
    if (!member)
        return {};
    // Dates use the strategy set for the whole document, and a number out of range is reported as
    // the wrong type too.
    auto value = decodeDate(*member, state_->dates);
    if (!value) {
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
        return {};
    }
    return *value;
}

std::optional<QDateTime> KeyedDecoder::dateIfPresent(const QString& key)
{
    auto member = optional(key);
    if (!member)
        return std::nullopt;
    auto value = decodeDate(*member, state_->dates);
    if (!value)
        fail(DecodingError::Kind::typeMismatch, memberPath(key));
    return value;
}

} // namespace vimble
