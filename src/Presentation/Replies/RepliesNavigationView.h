#pragma once

#include "Presentation/Common/NibView.h"

namespace vimble {

/// The gradient header behind the replies screen's navigation bar, drawn in the layout "RepliesNavigationView".
class RepliesNavigationView : public NibView {
    Q_OBJECT

public:
    explicit RepliesNavigationView(QWidget* parent = nullptr);
};

} // namespace vimble
