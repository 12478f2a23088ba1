/*
 * Parses a request's query, form body or JSON body into a reader, then hands out typed fields with
 * strict checks. fail keeps only the first error, and rawText and rawJson yield nothing once an
 * error is set, so a route can read every field and test ok() once. Query and form fields live in
 * a multimap so that repeated keys can be refused, while JSON fields are read from the parsed
 * object. Integers and times are accepted only within 2^53.
 */
#include "devservice/FieldReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <httplib.h>

#include <cmath>

namespace vimble::devservice {

namespace {

// The header must start with the type and then end or continue with ';' or a space.
// "application/json; charset=utf-8" matches, but "application/jsonp" does not.
bool hasMediaType(const httplib::Request& request, const char* type)
{
    const std::string value = request.get_header_value("Content-Type");
    const std::string wanted(type);
    if (value.compare(0, wanted.size(), wanted) != 0)
        return false;
    return value.size() == wanted.size() || value[wanted.size()] == ';' || value[wanted.size()] == ' ';
}

QString formDecode(const QByteArray& part)
{
    QByteArray bytes = part;
    // '+' becomes a space before percent-decoding, so an encoded "%2B" still survives as '+':
    // "a+b%2Bc" decodes to "a b+c".
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// JSON numbers are doubles; only whole values inside the exactly representable range are integers.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant variant = value.toVariant();
    // A value that was parsed as an integer keeps its exact 64-bit value; only values held as
    // doubles go through the range check below.
    if (variant.userType() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    constexpr double limit = 9007199254740992.0; // 2^53
    // For example 3.0 gives 3, while 2.5, infinity and 1e300 give nothing.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > limit)
        return std::nullopt;
    return qint64(number);
}

} // namespace

FieldReader FieldReader::query(const httplib::Request& request)
{
    FieldReader reader;
    // Repeated query keys all go into the multimap, and rawText refuses them later.
    for (const auto& [key, value] : request.params)
        reader.texts_.insert(QString::fromStdString(key), QString::fromStdString(value));
    return reader;
}

FieldReader FieldReader::form(const httplib::Request& request)
{
    FieldReader reader;
    if (!hasMediaType(request, "application/x-www-form-urlencoded")) {
        reader.error_ = QStringLiteral("expected a form body");
        return reader;
    }
    const QByteArray body = QByteArray::fromStdString(request.body);
    for (const QByteArray& pair : body.split('&')) {
        // Empty pieces, such as the one between "&&" or after a trailing '&', are skipped.
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        // A pair without '=' reads as the key with an empty value.
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        reader.texts_.insert(formDecode(key), formDecode(value));
    }
    return reader;
}

FieldReader FieldReader::json(const httplib::Request& request, bool allowEmpty)
{
    FieldReader reader;
    // The JSON flag is set before the early returns, so even a reader that failed, or one for an
    // empty body, reads fields through the JSON path. An empty accepted body leaves the object
    // empty, so every field is absent.
    reader.isJson_ = true;
    if (allowEmpty && request.body.empty())
        return reader;
    if (!hasMediaType(request, "application/json")) {
        reader.error_ = QStringLiteral("expected a JSON body");
        return reader;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        reader.error_ = QStringLiteral("the body is not a JSON object");
        return reader;
    }
    reader.object_ = document.object();
    return reader;
}

void FieldReader::fail(const char* key, const char* what)
{
    // Later failures are ignored, so the error always names the first bad field, for instance
    // "itemId: missing".
    if (error_.isEmpty())
        error_ = QStringLiteral("%1: %2").arg(QLatin1String(key), QLatin1String(what));
}

std::optional<QString> FieldReader::rawText(const char* key, Presence presence)
{
    if (!ok())
        return std::nullopt;
    const QList<QString> values = texts_.values(QLatin1String(key));
    if (values.isEmpty()) {
        if (presence == Presence::Required)
            fail(key, "missing");
        return std::nullopt;
    }
    // "a=1&a=2" is refused rather than picking one of the two values.
    if (values.size() > 1) {
        fail(key, "given more than once");
        return std::nullopt;
    }
    return values.first();
}

std::optional<QJsonValue> FieldReader::rawJson(const char* key, Presence presence)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue value = object_.value(QLatin1String(key));
    // An explicit JSON null counts as absent, so a required field set to null reports "missing".
    if (value.isUndefined() || value.isNull()) {
        if (presence == Presence::Required)
            fail(key, "missing");
        return std::nullopt;
    }
    return value;
}

std::optional<QString> FieldReader::text(const char* key, Presence presence)
{
    if (!isJson_)
        return rawText(key, presence);
    const auto value = rawJson(key, presence);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        fail(key, "not a string");
        return std::nullopt;
    }
    return value->toString();
}

std::optional<QString> FieldReader::word(const char* key, Presence presence)
{
    auto value = text(key, presence);
    // A value made only of whitespace counts as empty, but it is returned untrimmed when it
    // passes.
    if (value && value->trimmed().isEmpty()) {
        fail(key, "empty");
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> FieldReader::integer(const char* key, Presence presence, qint64 minimum)
{
    std::optional<qint64> number;
    if (isJson_) {
        const auto value = rawJson(key, presence);
        if (!value)
            return std::nullopt;
        number = wholeNumber(*value);
    } else {
        const auto value = rawText(key, presence);
        if (!value)
            return std::nullopt;
        bool parsed = false;
        // toLongLong needs the whole text to be a number, so "12abc" is not an integer.
        const qint64 converted = value->toLongLong(&parsed);
        if (parsed)
            number = converted;
    }
    if (!number) {
        fail(key, "not an integer");
        return std::nullopt;
    }
    // The minimum defaults to 0, so a negative value fails unless the caller allows it.
    if (*number < minimum) {
        fail(key, "out of range");
        return std::nullopt;
    }
    return number;
}

std::optional<bool> FieldReader::flag(const char* key, Presence presence)
{
    if (isJson_) {
        const auto value = rawJson(key, presence);
        if (!value)
            return std::nullopt;
        if (!value->isBool()) {
            fail(key, "not a boolean");
            return std::nullopt;
        }
        return value->toBool();
    }
    const auto value = rawText(key, presence);
    if (!value)
        return std::nullopt;
    // Form and query flags accept exactly "true" or "false"; "1" or "True" fail.
    if (*value == QLatin1String("true"))
        return true;
    if (*value == QLatin1String("false"))
        return false;
    fail(key, "not true or false");
    return std::nullopt;
}

std::optional<qint64> FieldReader::millis(const char* key, Presence presence)
{
    double number = 0;
    bool valid = false;
    if (isJson_) {
        const auto value = rawJson(key, presence);
        if (!value)
            return std::nullopt;
        valid = value->isDouble();
        number = value->toDouble();
    } else {
        const auto value = rawText(key, presence);
        if (!value)
            return std::nullopt;
        // Text times parse as doubles, so "1e3" reads as 1000.
        number = value->toDouble(&valid);
    }
    constexpr double limit = 9007199254740992.0; // 2^53
    if (!valid || !std::isfinite(number) || number < 0 || number > limit) {
        fail(key, "not a time in milliseconds");
        return std::nullopt;
    }
    // Fractions are dropped: 1500.9 gives 1500. Negative values were already refused, so rounding
    // toward zero and rounding down agree here.
    return qint64(std::floor(number));
}

std::optional<QList<qint64>> FieldReader::integers(const char* key, Presence presence)
{
    if (!isJson_) {
        // This fails even for an optional field when the reader is not JSON.
        fail(key, "lists travel only in JSON");
        return std::nullopt;
    }
    const auto value = rawJson(key, presence);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        fail(key, "not an array");
        return std::nullopt;
    }
    QList<qint64> numbers;
    // An empty array yields an empty list, while one non-integer element fails the whole field.
    for (const QJsonValue& element : value->toArray()) {
        const auto number = wholeNumber(element);
        if (!number) {
            fail(key, "holds something other than integers");
            return std::nullopt;
        }
        numbers.append(*number);
    }
    return numbers;
}

} // namespace vimble::devservice
