#pragma once

#include "Presentation/Common/NibView.h"

namespace vimble {

/// A table section header with one title, drawn in the layout "SectionHeaderView".
class SectionHeaderView : public NibView {
    Q_OBJECT

public:
    explicit SectionHeaderView(QWidget* parent = nullptr);
};

} // namespace vimble
