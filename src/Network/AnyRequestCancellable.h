#pragma once

#include "Platform/Http/HttpCancellable.h"

namespace vimble {

/// Cancels a running request; the pipeline then delivers no result for it.
class AnyRequestCancellable {
public:
    explicit AnyRequestCancellable(HttpCancellable wrappedCancellable)
        : wrappedCancellable(std::move(wrappedCancellable))
    {
    }

    bool isCancelled() const { return wrappedCancellable.isCancelled(); }
    void cancel() const { wrappedCancellable.cancel(); }

    HttpCancellable wrappedCancellable;
};

} // namespace vimble
