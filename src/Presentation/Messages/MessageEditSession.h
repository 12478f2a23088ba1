#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/Messages/MessageInputViewMode.h"

#include <QString>

#include <optional>

namespace vimble {

/// Which message a screen's input edits, and what an answer may still clear of the input. The
/// published mode carries only the row the message had when the edit began, and rows move as pages
/// arrive and filters change; the session keeps the message's id, so a save and every answer find
/// the message wherever it now is. Main thread.
class MessageEditSession {
public:
    MessageEditSession(Published<QString>& inputText, Published<MessageInputViewMode>& mode);

    /// Puts the message's text into the input, then the input into edit mode for it.
    void begin(qint64 messageId, int row, const QString& text);
    /// The edited message while the input is in edit mode; none once the view left it.
    std::optional<qint64> messageId() const;
    /// Leaves edit mode and empties the input, when the input still edits `messageId` (any
    /// message when none is given); whatever the user began since is left alone.
    void end(std::optional<qint64> messageId = std::nullopt);
    /// The edit of `messageId` was saved with `text`: leaves edit mode while the input still edits
    /// that message with that very text; text changed since stays for another save.
    void saved(qint64 messageId, const QString& text);
    /// A new message with `text` went out: empties the input while it still composes that very
    /// text; more typing or an edit begun since stays.
    void sent(const QString& text);

private:
    Published<QString>& inputText_;
    Published<MessageInputViewMode>& mode_;
    std::optional<qint64> messageId_;
};

} // namespace vimble
