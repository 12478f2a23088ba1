#pragma once

#include "Platform/Ui/TableViewCell.h"

namespace vimble {

/// The title and photo row of the topic settings; made from the layout "TopicEditTableCell", under the reuse identifier of the same name.
class TopicEditTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit TopicEditTableCell(QWidget* parent = nullptr);
};

} // namespace vimble
