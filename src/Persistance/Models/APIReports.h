#pragma once

namespace vimble {

class KeyedDecoder;

/// The answer of a report: whether the service accepted it.
struct APIReports {
    static constexpr const char* recordName = "APIReports";

    bool success = false;

    static APIReports decode(KeyedDecoder& container);
    bool operator==(const APIReports&) const = default;
};

} // namespace vimble
