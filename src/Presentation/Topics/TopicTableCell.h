#pragma once

#include "Platform/Ui/TableViewCell.h"

namespace vimble {

/// One row of a topics list; made from the layout "TopicTableCell", under the reuse identifier of the same name.
class TopicTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit TopicTableCell(QWidget* parent = nullptr);
};

} // namespace vimble
