/*
 * Encodes parameters for URLs and form bodies and assembles multipart bodies.
 * percentEncodedParameters flattens a JSON object depth-first through appendComponents, building
 * bracketed key paths and turning each leaf into one key=value pair, with numberText choosing how
 * a number is written. multipartFormData writes each part's header lines and data between boundary
 * lines and ends with the closing boundary.
 */
#include "Platform/Http/ParameterEncoding.h"

#include <QJsonArray>
#include <QLocale>
#include <QUrl>

#include <cmath>

namespace vimble {

namespace {

// Quotes and line breaks would end the header field early.
QByteArray headerParameter(const QString& text)
{
    // For example a name a"b becomes a%22b, and a\r\nb becomes ab.
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "");
    bytes.replace('\n', "");
    return bytes;
}

QString numberText(const QJsonValue& value)
{
    // Integers (ids) are kept as 64-bit integers; going through a double would round them above 2^53.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return QString::number(variant.toLongLong());
    const double number = value.toDouble();
    // 2^53; doubles up to this size that have no fraction are written as integers, so 3.0 gives
    // "3", while 1e20 gives "1e+20" and 0.1 gives "0.1".
    constexpr double exactLimit = 9007199254740992.0;
    if (std::trunc(number) == number && std::fabs(number) <= exactLimit)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

void appendComponents(QList<QByteArray>& components, const QString& key, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            appendComponents(components, key + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
        return;
    }
    case QJsonValue::Array:
        // An empty array or empty object adds no pair at all.
        for (const QJsonValue& element : value.toArray())
            appendComponents(components, key + QStringLiteral("[]"), element);
        return;
    case QJsonValue::Bool:
        components.append(QUrl::toPercentEncoding(key) + '=' + (value.toBool() ? "true" : "false"));
        return;
    case QJsonValue::Double:
        components.append(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(numberText(value)));
        return;
    case QJsonValue::String:
        components.append(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value.toString()));
        return;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        // Null is written as the key with an empty value, "key=".
        components.append(QUrl::toPercentEncoding(key) + '=');
        return;
    }
}

} // namespace

QByteArray percentEncodedParameters(const QJsonObject& parameters)
{
    QList<QByteArray> components;
    // QJsonObject iterates its keys in ascending order.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        appendComponents(components, it.key(), it.value());
    // An empty object gives an empty array.
    return components.join('&');
}

QByteArray multipartFormData(const QList<MultipartFormPart>& parts, const QByteArray& boundary)
{
    QByteArray body;
    for (const MultipartFormPart& part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerParameter(part.name) + '"';
        if (part.fileName)
            body += "; filename=\"" + headerParameter(*part.fileName) + '"';
        body += "\r\n";
        if (part.mimeType)
            body += "Content-Type: " + headerParameter(*part.mimeType) + "\r\n";
        // The data is copied as it is, followed by CRLF before the next boundary line.
        body += "\r\n" + part.data + "\r\n";
    }
    // The closing boundary has two trailing dashes; with no parts the body is this line alone.
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace vimble
