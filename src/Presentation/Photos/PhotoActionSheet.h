#pragma once

#include <functional>

class QWidget;

namespace vimble {

class BaseNavigationController;

/// Shows the photo sheet over a screen's container, as a menu at `anchor` when there is one: take a
/// photo, choose a file, the library, and delete only when `isHasPhoto`.
using PhotoActionSheet = std::function<void(BaseNavigationController& source, bool isHasPhoto, QWidget* anchor)>;

} // namespace vimble
