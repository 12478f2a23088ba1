#pragma once

namespace vimble {

/// Visits a std::variant with one lambda per alternative.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

} // namespace vimble
