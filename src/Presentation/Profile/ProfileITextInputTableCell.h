#pragma once

#include "Platform/Ui/TableViewCell.h"

namespace vimble {

/// The nickname input row of the profile; made from the layout "ProfileITextInputTableCell", under the reuse identifier of the same name.
class ProfileITextInputTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit ProfileITextInputTableCell(QWidget* parent = nullptr);
};

} // namespace vimble
