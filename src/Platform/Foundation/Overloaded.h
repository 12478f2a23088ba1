#pragma once

namespace vimble {

/// Visits a std::variant with one lambda per alternative.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

// Clang before 17 does not deduce aggregate template arguments on its own.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

} // namespace vimble
