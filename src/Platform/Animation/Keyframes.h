#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vimble {

/// Values an animation passes through, evenly spaced over its progress, with straight
/// interpolation between neighbours. `Value` supports `a + (b - a) * t`.
template <class Value>
class Keyframes {
public:
    explicit Keyframes(std::vector<Value> values)
        : values_(std::move(values))
    {
        Q_ASSERT(!values_.empty());
    }

    const std::vector<Value>& values() const { return values_; }

    /// The value at `progress`; beyond either end (a spring's overshoot) the nearest segment
    /// runs on.
    Value valueAt(qreal progress) const
    {
        if (values_.size() == 1)
            return values_.front();
        const qreal position = progress * qreal(values_.size() - 1);
        const auto last = qsizetype(values_.size()) - 2;
        const auto index = std::clamp<qsizetype>(qsizetype(std::floor(position)), 0, last);
        const Value& from = values_[std::size_t(index)];
        const Value& to = values_[std::size_t(index + 1)];
        return from + (to - from) * (position - qreal(index));
    }

private:
    std::vector<Value> values_;
};

} // namespace vimble
