#pragma once

#include "Platform/Ui/TableViewCell.h"

namespace vimble {

/// A settings row (notifications, share, report) of the topic settings; made from the layout "TopicSettingsTableCell", under the reuse identifier of the same name.
class TopicSettingsTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit TopicSettingsTableCell(QWidget* parent = nullptr);
};

} // namespace vimble
