#pragma once

#include "Platform/Store/StoreError.h"

#include <variant>

namespace vimble {

/// A value read from the store, or why it could not be read.
template <class T>
class StoreResult {
public:
    StoreResult(T value)
        : state_(std::move(value))
    {
    }
    StoreResult(StoreError error)
        : state_(std::move(error))
    {
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const StoreError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, StoreError> state_;
};

} // namespace vimble
