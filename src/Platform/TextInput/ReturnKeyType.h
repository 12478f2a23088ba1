#pragma once

namespace vimble {

/// What the return key means in a text input: a line break, or the end of the input.
enum class ReturnKeyType { defaultType, done };

} // namespace vimble
