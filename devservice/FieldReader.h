#pragma once

#include <QJsonObject>
#include <QList>
#include <QMultiMap>
#include <QString>

#include <optional>

namespace httplib {
struct Request;
}

namespace vimble::devservice {

/// Reads the typed fields of one request (query string, form body or JSON body) strictly: a
/// missing required field, a null where a value is required or a value of another type is an
/// error. The first error is kept; once one happened every further read yields nothing.
class FieldReader {
public:
    enum class Presence { Required, Optional };

    /// The query string.
    static FieldReader query(const httplib::Request& request);
    /// An application/x-www-form-urlencoded body.
    static FieldReader form(const httplib::Request& request);
    /// An application/json body holding one object. `allowEmpty` accepts a request without a body.
    static FieldReader json(const httplib::Request& request, bool allowEmpty = false);

    std::optional<QString> text(const char* key, Presence presence = Presence::Required);
    /// A text that must not be empty.
    std::optional<QString> word(const char* key, Presence presence = Presence::Required);
    std::optional<qint64> integer(const char* key, Presence presence = Presence::Required, qint64 minimum = 0);
    std::optional<bool> flag(const char* key, Presence presence = Presence::Optional);
    /// A date as milliseconds since 1970; fractions are cut off.
    std::optional<qint64> millis(const char* key, Presence presence = Presence::Required);
    /// A JSON array of integers.
    std::optional<QList<qint64>> integers(const char* key, Presence presence = Presence::Optional);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    FieldReader() = default;
    void fail(const char* key, const char* what);
    /// The raw text of a query or form field; nullopt when absent or on error.
    std::optional<QString> rawText(const char* key, Presence presence);
    /// The JSON value of a field; nullopt when absent or null (an error when required).
    std::optional<QJsonValue> rawJson(const char* key, Presence presence);

    bool isJson_ = false;
    QMultiMap<QString, QString> texts_;
    QJsonObject object_;
    QString error_;
};

} // namespace vimble::devservice
