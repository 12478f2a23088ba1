#pragma once

#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace vimble::test {

/// Collects the console lines printed while it lives (from any thread), instead of printing them.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& fragment) const;
    /// The lines that start with `prefix`.
    QStringList linesStartingWith(const QString& prefix) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable std::mutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace vimble::test
