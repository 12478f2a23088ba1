#pragma once

#include "Common/NetworkError.h"
#include "Platform/Http/HttpResponse.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <memory>
#include <optional>
#include <variant>

namespace vimble {

class RetriableRequest;

/// What a request's completion receives: an answer with a status from 200 to 300, or an error.
class NetworkResult {
public:
    struct Success {
        std::shared_ptr<const HttpResponse> data;
        int statusCode = 0;
        /// The answer's header fields; none when the answer had no HTTP exchange (a stub).
        std::optional<QList<QPair<QByteArray, QByteArray>>> headers;
    };

    static NetworkResult success(Success value, std::shared_ptr<RetriableRequest> call = nullptr)
    {
        return NetworkResult(std::move(value), std::move(call));
    }
    static NetworkResult failure(NetworkError error, std::shared_ptr<RetriableRequest> call = nullptr)
    {
        return NetworkResult(std::move(error), std::move(call));
    }

    bool isSuccess() const { return std::holds_alternative<Success>(value_); }
    /// The success, or null for a failure.
    const Success* successValue() const { return std::get_if<Success>(&value_); }
    /// The error, or null for a success.
    const NetworkError* error() const { return std::get_if<NetworkError>(&value_); }

    /// The call that produced this result: what a retry sends again. None for results made up
    /// outside the pipeline.
    const std::shared_ptr<RetriableRequest>& call() const { return call_; }

private:
    NetworkResult(std::variant<Success, NetworkError> value, std::shared_ptr<RetriableRequest> call)
        : value_(std::move(value))
        , call_(std::move(call))
    {
    }

    std::variant<Success, NetworkError> value_;
    std::shared_ptr<RetriableRequest> call_;
};

} // namespace vimble
