#pragma once

#include <QtGlobal>

namespace vimble {

class KeyedDecoder;

/// The answer of a file upload: the stored file's id.
struct APIFile {
    static constexpr const char* recordName = "APIFile";

    qint64 id = 0;

    static APIFile decode(KeyedDecoder& container);
    bool operator==(const APIFile&) const = default;
};

} // namespace vimble
