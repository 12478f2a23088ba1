#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vimble {

/// Reads `.strings` tables: `"key" = "value";` entries with C and C++ comments and the
/// escapes \" \\ \n \t \r and \Uxxxx. UTF-8, with or without a byte-order mark.
class StringsTable {
public:
    struct ParseError {
        int line = 0;
        QString message;
    };

    /// The entries, or the first error. A later entry with the same key replaces an earlier one.
    static std::optional<QHash<QString, QString>> parse(const QByteArray& utf8, ParseError* error = nullptr);
    /// Reads and parses a file (a path or a Qt resource path); none when it is missing or malformed.
    static std::optional<QHash<QString, QString>> load(const QString& path);
};

} // namespace vimble
