#pragma once

namespace vimble {

/// Whether the device user is registered with the service.
enum class UserState { received, notReceived };

} // namespace vimble
