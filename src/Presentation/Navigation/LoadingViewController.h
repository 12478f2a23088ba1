#pragma once

#include "Platform/Ui/ViewController.h"
#include "Presentation/Navigation/LoadingSpinner.h"

namespace vimble {

/// The view controllers that can show the blocking spinner.
class LoadingViewController : public ViewController, public LoadingSpinner {
    Q_OBJECT

public:
    using ViewController::ViewController;
};

} // namespace vimble
