#pragma once

#include "Platform/Foundation/DecodingError.h"
#include "Platform/Foundation/JsonCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace vimble {

/// Reads the members of one JSON object strictly. A required member that is missing, null or
/// of another type, or an optional member of another type, records the first error of the
/// whole document; after that every read returns an empty value and the caller's result is
/// thrown away. An optional member that is missing or null is absent; unknown members are ignored.
///
/// A record type `T` offers `static T decode(KeyedDecoder&)`, reading its members in order.
class KeyedDecoder {
public:
    struct State {
        DateCodingStrategy dates = DateCodingStrategy::millisecondsSince1970;
        std::optional<DecodingError> error;
    };

    KeyedDecoder(QJsonObject object, std::shared_ptr<State> state, QString path = {});

    bool failed() const { return state_->error.has_value(); }

    qint64 integer(const QString& key);
    std::optional<qint64> integerIfPresent(const QString& key);
    QString text(const QString& key);
    std::optional<QString> textIfPresent(const QString& key);
    bool flag(const QString& key);
    std::optional<bool> flagIfPresent(const QString& key);
    QDateTime date(const QString& key);
    std::optional<QDateTime> dateIfPresent(const QString& key);

    template <class T>
    T record(const QString& key)
    {
        auto member = required(key);
        if (!member)
            return T {};
        return decodeRecord<T>(*member, memberPath(key));
    }

    template <class T>
    QList<T> list(const QString& key)
    {
        auto member = required(key);
        if (!member)
            return {};
        return decodeList<T>(*member, memberPath(key));
    }

    template <class T>
    std::optional<QList<T>> listIfPresent(const QString& key)
    {
        auto member = optional(key);
        if (!member)
            return std::nullopt;
        auto decoded = decodeList<T>(*member, memberPath(key));
        if (failed())
            return std::nullopt;
        return decoded;
    }

    /// Decodes a whole document into `T`.
    template <class T>
    static std::variant<T, DecodingError> decode(const QByteArray& data, DateCodingStrategy dates)
    {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return DecodingError { DecodingError::Kind::notJson, {} };
        auto state = std::make_shared<State>();
        state->dates = dates;
        if (!document.isObject())
            return DecodingError { DecodingError::Kind::typeMismatch, {} };
        KeyedDecoder container(document.object(), state);
        T value = T::decode(container);
        if (state->error)
            return *state->error;
        return value;
    }

    /// Decodes a document that is an array of `T`.
    template <class T>
    static std::variant<QList<T>, DecodingError> decodeArray(const QByteArray& data, DateCodingStrategy dates)
    {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return DecodingError { DecodingError::Kind::notJson, {} };
        auto state = std::make_shared<State>();
        state->dates = dates;
        KeyedDecoder container(QJsonObject(), state);
        QList<T> list = container.decodeList<T>(document.isArray() ? QJsonValue(document.array()) : QJsonValue(), QString());
        if (state->error)
            return *state->error;
        return list;
    }

private:
    QString memberPath(const QString& key) const;
    /// The member's value, or none with the error recorded.
    std::optional<QJsonValue> required(const QString& key);
    /// The member's value when present and not null.
    std::optional<QJsonValue> optional(const QString& key);
    void fail(DecodingError::Kind kind, const QString& path);

    template <class T>
    T decodeRecord(const QJsonValue& value, const QString& path)
    {
        if (!value.isObject()) {
            fail(DecodingError::Kind::typeMismatch, path);
            return T {};
        }
        KeyedDecoder nested(value.toObject(), state_, path);
        return T::decode(nested);
    }

    template <class T>
    QList<T> decodeList(const QJsonValue& value, const QString& path)
    {
        if (!value.isArray()) {
            fail(DecodingError::Kind::typeMismatch, path);
            return {};
        }
        const QJsonArray array = value.toArray();
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size() && !failed(); ++i) {
            const QString elementPath = path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            const QJsonValue element = array.at(i);
            if (element.isNull()) {
                fail(DecodingError::Kind::null, elementPath);
                break;
            }
            result.append(decodeRecord<T>(element, elementPath));
        }
        return result;
    }

    QJsonObject object_;
    std::shared_ptr<State> state_;
    QString path_;
};

} // namespace vimble
