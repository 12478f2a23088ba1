#pragma once

#include <QString>

namespace vimble {

/// Why a JSON record could not be read: the member's path within the document and the kind of
/// fault. It never holds the document's values.
struct DecodingError {
    enum class Kind { notJson, missing, null, typeMismatch };

    Kind kind = Kind::typeMismatch;
    /// Such as "messages[3].liked"; empty for the document itself.
    QString path;

    QString kindName() const
    {
        switch (kind) {
        case Kind::notJson:
            return QStringLiteral("not JSON");
        case Kind::missing:
            return QStringLiteral("missing");
        case Kind::null:
            return QStringLiteral("null");
        case Kind::typeMismatch:
            return QStringLiteral("wrong type");
        }
        return {};
    }

    bool operator==(const DecodingError&) const = default;
};

} // namespace vimble
