#pragma once

#include "Common/LocalizedTextError.h"

#include <memory>

namespace vimble {

struct HttpResponse;

/// The one error of requests and screens. Two errors are equal when their cases are equal;
/// payloads are never compared.
class NetworkError final : public LocalizedTextError {
public:
    enum class Kind {
        accountBlocked,
        customRequestError,
        notConnected,
        unauthorized,
        badResponseFormat,
        somethingWasWrong,
        noData,
        /// The session's keychain items are locked away (a locked keyring): the call was not sent.
        keychainLocked,
    };

    static NetworkError accountBlocked(std::shared_ptr<const HttpResponse> response = nullptr);
    /// Wraps an endpoint's own error for a status code it declares.
    static NetworkError customRequestError(std::shared_ptr<const LocalizedTextError> error);
    static NetworkError notConnected() { return NetworkError(Kind::notConnected); }
    static NetworkError unauthorized() { return NetworkError(Kind::unauthorized); }
    static NetworkError badResponseFormat() { return NetworkError(Kind::badResponseFormat); }
    static NetworkError somethingWasWrong() { return NetworkError(Kind::somethingWasWrong); }
    static NetworkError noData() { return NetworkError(Kind::noData); }
    static NetworkError keychainLocked() { return NetworkError(Kind::keychainLocked); }

    Kind kind() const { return kind_; }
    /// The response of an `accountBlocked` error, when it has one.
    const std::shared_ptr<const HttpResponse>& response() const { return response_; }
    /// The endpoint's error of a `customRequestError`.
    const std::shared_ptr<const LocalizedTextError>& customError() const { return customError_; }

    /// The user text, read in the current language on every call.
    QString localizedText() const override;
    /// The generic description of an error of this type and case; not meant for users.
    QString description() const;

    bool operator==(const NetworkError& other) const { return kind_ == other.kind_; }

private:
    explicit NetworkError(Kind kind)
        : kind_(kind)
    {
    }

    Kind kind_;
    std::shared_ptr<const HttpResponse> response_;
    std::shared_ptr<const LocalizedTextError> customError_;
};

} // namespace vimble
