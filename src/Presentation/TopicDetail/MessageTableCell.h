#pragma once

#include "Platform/Ui/TableViewCell.h"

namespace vimble {

/// The row of a message or reply; made from the layout "MessageTableCell", under the reuse identifier of the same name.
class MessageTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit MessageTableCell(QWidget* parent = nullptr);
};

} // namespace vimble
