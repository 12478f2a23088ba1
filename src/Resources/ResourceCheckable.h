#pragma once

#include "Resources/ResourceCheckError.h"

#include <concepts>
#include <optional>

namespace vimble {

/// A type whose `validate()` tests that its resources load: none when they do, the first failure
/// otherwise.
template <class T>
concept ResourceCheckable = requires {
    { T::validate() } -> std::same_as<std::optional<ResourceCheckError>>;
};

} // namespace vimble
