#pragma once

#include <QString>

#include <deque>

namespace vimble {

/// Keeps a text input and a published text in step without feeding the input its own edits
/// back. The view notes each text the user typed as it writes it to the model; the model's values
/// reach the view in the order they were written, a turn later, by which time the user may have
/// typed on. A value that echoes a noted text is skipped, and so is a value of the core's that the
/// user has typed over since; any other value is the core's own (an edit begun, the input
/// cleared) and is shown, unless the input already shows it.
class InputTextEcho {
public:
    /// The user typed `text`; call it before writing `text` to the model.
    void userTyped(const QString& text) { pending_.push_back(text); }

    /// Whether the model's `value` should be written into the input, which shows `shown`.
    bool shouldShow(const QString& value, const QString& shown)
    {
        if (pending_.empty())
            return value != shown;
        // Either the echo of the oldest typed text, or a core value the user has typed over
        // since: the model already holds the newer typing, and so does the input.
        if (pending_.front() == value)
            pending_.pop_front();
        return false;
    }

private:
    std::deque<QString> pending_;
};

} // namespace vimble
