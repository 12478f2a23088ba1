#pragma once

#include "Platform/Ui/ViewController.h"

namespace vimble {

/// The view controllers that can show the blocking spinner.
class LoadingViewController : public ViewController {
    Q_OBJECT

public:
    using ViewController::ViewController;
};

} // namespace vimble
