#pragma once

#include "Platform/Animation/FakeAnimationDriver.h"
#include "Platform/Ui/UiEnvironment.h"

#include <QApplication>

namespace vimble::testing {

/// Switches animations on for its lifetime (the offscreen platform turns effects off), with Qt's
/// animations running on `scheduler`'s virtual time: `run` moves both.
class AnimationsOn {
public:
    explicit AnimationsOn(FakeScheduler& scheduler)
        : driver_(scheduler)
        , effects_(QApplication::isEffectEnabled(Qt::UI_General))
        , switchedOn_(UiEnvironment::animationsEnabled())
    {
        QApplication::setEffectEnabled(Qt::UI_General, true);
        UiEnvironment::setAnimationsEnabled(true);
    }

    ~AnimationsOn()
    {
        UiEnvironment::setAnimationsEnabled(switchedOn_);
        QApplication::setEffectEnabled(Qt::UI_General, effects_);
    }

    void run(Scheduler::Duration delta) { driver_.run(delta); }

private:
    FakeAnimationDriver driver_;
    bool effects_;
    bool switchedOn_;
};

} // namespace vimble::testing
