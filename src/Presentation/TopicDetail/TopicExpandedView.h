#pragma once

#include "Presentation/Common/NibView.h"

namespace vimble {

/// The collapsing topic header of a thread, with its filter buttons, drawn in the layout "TopicExpandedView".
class TopicExpandedView : public NibView {
    Q_OBJECT

public:
    explicit TopicExpandedView(QWidget* parent = nullptr);
};

} // namespace vimble
