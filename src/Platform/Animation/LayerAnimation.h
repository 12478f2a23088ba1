#pragma once

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Keyframes.h"
#include "Platform/Animation/TimingFunction.h"

#include <QPainterPath>

#include <chrono>
#include <optional>

namespace vimble {

/// What one animation of a `ShapeLayer` changes, all on one timing: its scale, its rotation (in
/// radians, clockwise on screen) and its position (its centre runs along a path).
struct LayerAnimation {
    std::chrono::milliseconds duration { 250 };
    TimingFunction timing = TimingFunction::linear();
    bool repeatsForever = false;
    std::optional<Keyframes<qreal>> scale;
    std::optional<Keyframes<qreal>> rotation;
    std::optional<QPainterPath> positionPath;
    Animation::Completion completion;
};

} // namespace vimble
