#include "support/ConsoleCapture.h"

#include <QtGlobal>

namespace vimble::test {

namespace {

std::mutex mutex;
QStringList captured;
QtMessageHandler previous = nullptr;

void record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard lock(mutex);
    captured.append(message);
}

} // namespace

ConsoleCapture::ConsoleCapture()
{
    std::lock_guard lock(mutex);
    captured.clear();
    previous = qInstallMessageHandler(record);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(previous);
}

QStringList ConsoleCapture::lines() const
{
    std::lock_guard lock(mutex);
    return captured;
}

QStringList ConsoleCapture::linesStartingWith(const QString& prefix) const
{
    QStringList result;
    for (const QString& line : lines()) {
        if (line.startsWith(prefix))
            result.append(line);
    }
    return result;
}

void ConsoleCapture::clear()
{
    std::lock_guard lock(mutex);
    captured.clear();
}

} // namespace vimble::test
