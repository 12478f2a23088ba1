#pragma once

#include "Presentation/Navigation/FailureHandlerFactory.h"

namespace vimble {

class Scheduler;

/// What a screen core runs on: the main loop's scheduler and the shared session stores where
/// left empty.
struct ScreenCoreEnvironment {
    Scheduler* scheduler = nullptr;
    FailureHandlerFactory failureHandlers;
};

} // namespace vimble
