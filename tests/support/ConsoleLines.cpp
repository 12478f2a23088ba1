/*
 * Collects messages into file-level globals that every instance shares, which is why only one
 * instance may live at a time.
 */
#include "support/ConsoleLines.h"

#include <QtGlobal>

#include <mutex>

namespace vimble::test {

namespace {

std::mutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard lock(mutex);
    collected.append(message);
}

} // namespace

ConsoleLines::ConsoleLines()
{
    std::lock_guard lock(mutex);
    // Each new instance starts from an empty list.
    collected.clear();
    previous = qInstallMessageHandler(&collect);
}

ConsoleLines::~ConsoleLines()
{
    qInstallMessageHandler(previous);
}

QStringList ConsoleLines::lines() const
{
    std::lock_guard lock(mutex);
    return collected;
}

bool ConsoleLines::contains(const QString& text) const
{
    // Copies the lines under the lock and searches the copy.
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(), [&](const QString& line) { return line.contains(text); });
}

} // namespace vimble::test
