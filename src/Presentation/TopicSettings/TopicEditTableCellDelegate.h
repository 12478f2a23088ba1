#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace vimble {

/// Hears the title row of the topic settings; only the topic's holder can reach either.
class TopicEditTableCellDelegate {
public:
    virtual ~TopicEditTableCellDelegate() = default;

    /// The whole title after the holder changed it.
    virtual void topicNameChanged(const std::optional<QString>& name) = 0;
    /// `button` is where the photo sources open.
    virtual void addPhotoButtonDidTapped(QWidget* button) = 0;
};

} // namespace vimble
