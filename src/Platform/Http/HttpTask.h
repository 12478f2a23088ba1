#pragma once

#include "Platform/Http/MultipartFormPart.h"

#include <QJsonObject>
#include <QList>

namespace vimble {

/// How a request carries its parameters.
struct HttpTask {
    enum class Kind {
        /// No parameters and no body.
        requestPlain,
        /// Parameters percent-encoded into the URL's query string.
        query,
        /// Parameters as one JSON object in the body.
        json,
        /// Parameters percent-encoded as an application/x-www-form-urlencoded body.
        form,
        /// A multipart/form-data body.
        multipart,
    };

    Kind kind = Kind::requestPlain;
    QJsonObject parameters;
    QList<MultipartFormPart> parts;

    static HttpTask requestPlain() { return {}; }
    static HttpTask query(QJsonObject parameters) { return { Kind::query, std::move(parameters), {} }; }
    static HttpTask json(QJsonObject parameters) { return { Kind::json, std::move(parameters), {} }; }
    static HttpTask form(QJsonObject parameters) { return { Kind::form, std::move(parameters), {} }; }
    static HttpTask multipart(QList<MultipartFormPart> parts) { return { Kind::multipart, {}, std::move(parts) }; }
};

} // namespace vimble
