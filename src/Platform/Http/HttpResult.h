#pragma once

#include "Platform/Http/HttpResponse.h"

#include <QString>

#include <memory>
#include <variant>

namespace vimble {

/// Why a request produced no answer.
struct HttpError {
    enum class Kind {
        /// Cancelled through its handle.
        cancelled,
        /// Refused, dropped, timed out, or otherwise broken off before a whole answer arrived.
        transport,
    };

    Kind kind = Kind::transport;
    /// Qt's description of the failure, for diagnostics only.
    QString description;
};

/// A whole answer, whatever its status, or why there is none.
using HttpResult = std::variant<std::shared_ptr<const HttpResponse>, HttpError>;

} // namespace vimble
