#pragma once

#include <functional>

namespace vimble {

class BaseNavigationController;

/// Shows the photo sheet over a screen's container: take a photo, choose a file, the library,
/// and delete only when `isHasPhoto`.
using PhotoActionSheet = std::function<void(BaseNavigationController& source, bool isHasPhoto)>;

} // namespace vimble
