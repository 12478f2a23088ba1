#pragma once

#include "Platform/TextInput/TextRange.h"

#include <QString>

class QInputMethodEvent;
class QKeyEvent;

namespace vimble {

/// The edits a key press asks of a text input, told apart the same way for every input.
class TextEditKey {
public:
    enum class Kind {
        /// Moves, selects, copies, undoes: nothing to ask about.
        other,
        /// A return with a modifier: a shortcut of the window (Ctrl+Enter sends), never a line break.
        shortcut,
        insertText,
        lineBreak,
        deleteBackward,
        deleteForward,
        deleteWordBackward,
        deleteWordForward,
        deleteToEndOfLine,
        deleteLine,
        cut,
        paste,
    };

    TextEditKey() = delete;

    static Kind kind(const QKeyEvent& event);
    /// What an input method's commit replaces: the selection, or else the stretch the event names
    /// around the caret.
    static TextRange inputMethodRange(const QInputMethodEvent& event, const TextRange& selection);
    /// Every line break ("\r\n", "\r", paragraph and line separators) as `lineBreak`.
    static QString normalizedLineBreaks(QString text, QChar lineBreak = u'\n');
};

} // namespace vimble
