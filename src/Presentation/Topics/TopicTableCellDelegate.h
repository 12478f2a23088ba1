#pragma once

#include <QtGlobal>

class QWidget;

namespace vimble {

/// Hears the more button of a topic row.
class TopicTableCellDelegate {
public:
    /// `button` is the row's more button, where the topic's actions open.
    virtual void moreButtonDidTapped(qint64 topicId, QWidget* button) = 0;

protected:
    virtual ~TopicTableCellDelegate() = default;
};

} // namespace vimble
