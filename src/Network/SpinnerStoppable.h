#pragma once

namespace vimble {

/// A screen whose activity indicator can be stopped.
class SpinnerStoppable {
public:
    virtual void stopSpinner() = 0;

protected:
    virtual ~SpinnerStoppable() = default;
};

} // namespace vimble
