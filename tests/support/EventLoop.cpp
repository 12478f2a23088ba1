#include "support/EventLoop.h"

#include <QTest>

namespace vimble::test {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Qt's wait takes plain milliseconds, so the duration is narrowed to int.
    return QTest::qWaitFor(condition, int(timeout.count()));
}

} // namespace vimble::test
