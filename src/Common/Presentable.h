#pragma once

#include <functional>
#include <memory>

namespace vimble {

class ViewController;

/// Something that puts a screen modally over itself. A view controller adopts it by forwarding to
/// its own `ViewController::present`.
class Presentable {
public:
    using Completion = std::function<void()>;

    virtual void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion = {}) = 0;

protected:
    virtual ~Presentable() = default;
};

} // namespace vimble
