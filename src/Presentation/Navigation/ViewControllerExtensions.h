#pragma once

namespace vimble {

class ViewController;

/// A desktop window has no status bar over its content: always 0.
double statusBarHeight(const ViewController& viewController);
/// The height of the bar of the screen's navigation container; 0 outside a container or while
/// its bar is hidden.
double navigationBarHeight(const ViewController& viewController);
/// What covers the top of the screen's content.
double topBarsHeight(const ViewController& viewController);

} // namespace vimble
