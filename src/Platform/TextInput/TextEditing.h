#pragma once

#include "Platform/TextInput/TextEditKey.h"
#include "Platform/TextInput/TextRange.h"

#include <QString>

class QInputMethodEvent;
class QKeyEvent;
class QWidget;

namespace vimble {

/// What every text input does alike: a key press or an input method's commit becomes a change
/// the owner is asked about before it is made, and editing begins and ends with the focus (or
/// when told to), each told once. Another window or a menu taking the focus for a while ends
/// nothing. An input told to end editing keeps the focus, as a desktop's does: its next change
/// begins editing again. The input supplies the rest through the hooks below.
class TextEditing {
public:
    virtual ~TextEditing() = default;

    bool isEditing() const { return editing_; }
    bool isFirstResponder() const { return editing_; }
    /// Takes the focus and begins editing, when the owner lets it; whether it is editing.
    bool becomeFirstResponder();
    /// Ends editing. The focus stays in the input, so the person goes on where they were.
    bool resignFirstResponder();

protected:
    enum class Composition {
        /// Only the composition's display changes: the input's own handling shows it.
        displayOnly,
        /// The commit was allowed: the input's own handling makes it.
        allowed,
        /// The commit was refused and the composition ended without it.
        refused,
    };

    /// The edit a key asks for; false for keys the input's own handling takes (moves, copies,
    /// undo), and for every key while the input is read-only.
    bool editKey(QKeyEvent& event);
    Composition editInputMethod(QInputMethodEvent& event);
    /// Asks, and makes the change when allowed; whether it was allowed.
    bool proposeChange(const TextRange& range, const QString& replacement);
    void cutSelection();
    void deleteSelection();
    void focusGained();
    void focusLost(int focusReason);

private:
    void beginEditing();
    /// Before a change the person makes: an input that kept the focus after its editing ended
    /// begins editing again. Whether it edits.
    bool resumeEditing();

    virtual QWidget& inputWidget() = 0;
    virtual bool isEditable() const = 0;
    virtual TextRange editedRange() const = 0;
    /// The stretch a deleting key takes when nothing is selected.
    virtual TextRange deletionRange(TextEditKey::Kind kind) = 0;
    virtual bool shouldChange(const TextRange& range, const QString& replacement) = 0;
    virtual void applyChange(const TextRange& range, const QString& replacement) = 0;
    virtual void copySelection() = 0;
    virtual void pasteClipboard() = 0;
    virtual void returnKey(QKeyEvent& event) = 0;
    /// Passes the event on with its commit taken out.
    virtual void composeWithoutCommit(QInputMethodEvent& event) = 0;
    /// What a pasted or committed line break becomes.
    virtual QChar lineBreak() const = 0;
    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual void didEndEditing() = 0;

    bool editing_ = false;
};

} // namespace vimble
