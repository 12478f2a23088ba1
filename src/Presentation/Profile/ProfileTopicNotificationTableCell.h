#pragma once

#include "Platform/Ui/TableViewCell.h"

namespace vimble {

/// A per-topic notifications row of the profile; made from the layout "ProfileTopicNotificationTableCell", under the reuse identifier of the same name.
class ProfileTopicNotificationTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit ProfileTopicNotificationTableCell(QWidget* parent = nullptr);
};

} // namespace vimble
