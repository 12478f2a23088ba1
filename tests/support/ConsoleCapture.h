#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

namespace vimble::test {

/// Records the console lines printed (from any thread) while it lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();

    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const;
    /// The lines that start with `prefix`.
    QStringList linesStartingWith(const QString& prefix) const;
    void clear();
};

} // namespace vimble::test
