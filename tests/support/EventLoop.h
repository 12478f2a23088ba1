#pragma once

#include <chrono>
#include <functional>

namespace vimble::test {

/// Runs the main event loop until `condition` holds or `timeout` passes; whether it holds.
/// For waiting on real sockets; timing rules are tested with FakeScheduler instead.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));

} // namespace vimble::test
