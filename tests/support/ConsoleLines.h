#pragma once

#include <QStringList>

namespace vimble::test {

/// Collects the lines printed through Qt's message handler while it lives (one at a time).
class ConsoleLines {
public:
    ConsoleLines();
    ~ConsoleLines();

    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;

    QStringList lines() const;
    /// Whether any line contains `text`.
    bool contains(const QString& text) const;
};

} // namespace vimble::test
