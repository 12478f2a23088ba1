#pragma once

#include <QtGlobal>

namespace vimble {

/// Who hears a message row's like and comment taps.
class MessageTableCellDelegate {
public:
    /// `isLiked`: the state the user asks for, the opposite of what the row shows.
    virtual void likeButtonDidTapped(qint64 id, bool isLiked) = 0;
    virtual void commentButtonDidTapped(qint64 id) = 0;

protected:
    virtual ~MessageTableCellDelegate() = default;
};

} // namespace vimble
