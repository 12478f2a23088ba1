#pragma once

#include <chrono>
#include <functional>

namespace vimble::test {

/// How long a wait for what a test needs may take before the test gives up. A wait costs this
/// only when it fails, so it is far beyond what a loaded two-core machine running the sanitized
/// build takes.
inline constexpr std::chrono::milliseconds waitLimit { 60'000 };

/// Runs the main event loop until `condition` holds or `timeout` passes; whether it holds.
/// For waiting on real sockets; timing rules are tested with FakeScheduler instead.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = waitLimit);

} // namespace vimble::test
