#pragma once

#include "Platform/Ui/EdgeInsets.h"
#include "Presentation/Common/StubView.h"

#include <memory>

class QWidget;

namespace vimble {

class NetworkError;
class ViewController;

/// A desktop window has no status bar over its content: always 0.
double statusBarHeight(const ViewController& viewController);
/// The height of the bar of the screen's navigation container; 0 outside a container or while
/// its bar is hidden.
double navigationBarHeight(const ViewController& viewController);
/// What covers the top of the screen's content.
double topBarsHeight(const ViewController& viewController);

// Stubs. A view never gets a second stub: one already there only takes a model that differs, at
// once, and keeps its first retry handler; a new one fades in.

/// In the screen's view, directly under `below` and on its frame; without `below`, over the whole
/// view, on top of everything in it.
void showPlaceholderViewBelow(ViewController& viewController, QWidget* below, const StubModel& stubModel,
                              StubView::RetryHandler retryHandler = {});
/// In the screen's view, directly over `above` and on its frame.
void showPlaceholderViewAbove(ViewController& viewController, QWidget& above, const StubModel& stubModel,
                              StubView::RetryHandler retryHandler = {});
/// Inside `inside`, on top, on its edges less `insets` and as wide as it.
void showPlaceholderViewInside(ViewController& viewController, QWidget& inside, const EdgeInsets& insets,
                               const StubModel& stubModel, StubView::RetryHandler retryHandler = {});
/// The same, with the stub of a failure, retry button included.
void showPlaceholderViewBelow(ViewController& viewController, QWidget* below, const NetworkError& error,
                              StubView::RetryHandler retryHandler = {});
void showPlaceholderViewAbove(ViewController& viewController, QWidget& above, const NetworkError& error,
                              StubView::RetryHandler retryHandler = {});
void showPlaceholderViewInside(ViewController& viewController, QWidget& inside, const EdgeInsets& insets,
                               const NetworkError& error, StubView::RetryHandler retryHandler = {});
/// A new stub, configured and shown nowhere; none when its layout does not load.
std::unique_ptr<StubView> getPlaceholderView(const StubModel& stubModel, StubView::RetryHandler retryHandler = {});

} // namespace vimble
