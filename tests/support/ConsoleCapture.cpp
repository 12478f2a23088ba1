/*
 * Sends Qt's messages to the live capture object through a static handler and a global pointer to
 * that object. The lines are guarded by a mutex because messages can come from any thread.
 */
#include "support/ConsoleCapture.h"

#include <atomic>

namespace vimble::test {

namespace {
std::atomic<ConsoleCapture*> active { nullptr };
}

ConsoleCapture::ConsoleCapture()
{
    active.store(this);
    // The handler does not pass messages on to the previous one, so captured lines are not
    // printed.
    previous_ = qInstallMessageHandler(&ConsoleCapture::handler);
}

ConsoleCapture::~ConsoleCapture()
{
    // The previous handler is restored before the pointer is cleared.
    qInstallMessageHandler(previous_);
    active.store(nullptr);
}

void ConsoleCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // When no capture is active the message is dropped.
    if (auto* capture = active.load()) {
        std::lock_guard lock(capture->mutex_);
        capture->lines_.append(message);
    }
}

QStringList ConsoleCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

bool ConsoleCapture::contains(const QString& fragment) const
{
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const QString& line) { return line.contains(fragment); });
}

QStringList ConsoleCapture::linesStartingWith(const QString& prefix) const
{
    std::lock_guard lock(mutex_);
    QStringList result;
    for (const QString& line : lines_) {
        if (line.startsWith(prefix))
            result.append(line);
    }
    return result;
}

void ConsoleCapture::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace vimble::test
