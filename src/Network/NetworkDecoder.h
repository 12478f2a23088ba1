#pragma once

#include "Common/NetworkError.h"
#include "Platform/Foundation/KeyedDecoder.h"
#include "Platform/Http/HttpResponse.h"

#include <optional>
#include <variant>

namespace vimble {

/// Turns the body of a successful answer into the wire record the caller expects. Dates are
/// read as the decoder was made to read them, by default milliseconds since 1970.
class NetworkDecoder {
public:
    explicit NetworkDecoder(DateCodingStrategy dateDecodingStrategy = DateCodingStrategy::millisecondsSince1970);

    DateCodingStrategy dateDecodingStrategy() const { return dates_; }

    /// `noData` without a response; `badResponseFormat`, with a console line naming the record,
    /// the member and the fault, when the body does not decode.
    template <class T>
    std::variant<T, NetworkError> decode(const HttpResponse* response) const
    {
        if (!response)
            return NetworkError::noData();
        auto result = KeyedDecoder::decode<T>(response->data, dates_);
        if (auto error = std::get_if<DecodingError>(&result)) {
            printFailure(T::recordName, *error);
            return NetworkError::badResponseFormat();
        }
        return std::get<T>(std::move(result));
    }

    template <class T>
    std::variant<T, NetworkError> decode(const std::optional<HttpResponse>& response) const
    {
        return decode<T>(response ? &*response : nullptr);
    }

private:
    static void printFailure(const char* record, const DecodingError& error);

    DateCodingStrategy dates_;
};

} // namespace vimble
