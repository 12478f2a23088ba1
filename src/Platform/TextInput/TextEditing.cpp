/*
 * Keeps the editing flag that the begin and end paths share, and puts every key and input method
 * change to the owner's shouldChange before any text is touched. Focus events and explicit calls
 * all go through beginEditing, so didBeginEditing and didEndEditing each fire once per change of
 * state. Key and input method handling first call resumeEditing, which restarts editing in an
 * input that kept the focus after resignFirstResponder.
 */
#include "Platform/TextInput/TextEditing.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vimble {

bool TextEditing::becomeFirstResponder()
{
    // setFocus may already deliver a focus-in that calls beginEditing; the editing_ check there
    // keeps didBeginEditing to one call.
    inputWidget().setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus event until it is activated; editing begins all the same.
    beginEditing();
    return editing_;
}

bool TextEditing::resignFirstResponder()
{
    if (editing_) {
        editing_ = false;
        didEndEditing();
    }
    return true;
}

bool TextEditing::resumeEditing()
{
    if (editing_ || !inputWidget().hasFocus())
        return true;
    beginEditing();
    return editing_;
}

void TextEditing::beginEditing()
{
    if (editing_)
        return;
    if (!shouldBeginEditing()) {
        // A refused begin gives up the focus, so the input is not left focused without editing;
        // the resulting focusLost returns early because editing_ is false.
        inputWidget().clearFocus();
        return;
    }
    editing_ = true;
    didBeginEditing();
}

void TextEditing::focusGained()
{
    beginEditing();
}

void TextEditing::focusLost(int focusReason)
{
    // These are the same reasons EditingSession::endsEditing tests.
    if (focusReason == Qt::ActiveWindowFocusReason || focusReason == Qt::PopupFocusReason || !editing_)
        return;
    editing_ = false;
    didEndEditing();
}

bool TextEditing::proposeChange(const TextRange& range, const QString& replacement)
{
    if (!shouldChange(range, replacement))
        return false;
    applyChange(range, replacement);
    return true;
}

void TextEditing::cutSelection()
{
    const TextRange range = editedRange();
    // The owner is asked before anything is copied, so a refused cut leaves the clipboard as it
    // was.
    if (range.length == 0 || !shouldChange(range, QString()))
        return;
    copySelection();
    applyChange(range, QString());
}

void TextEditing::deleteSelection()
{
    if (const TextRange range = editedRange(); range.length > 0)
        proposeChange(range, QString());
}

bool TextEditing::editKey(QKeyEvent& event)
{
    if (!isEditable())
        return false;
    using Kind = TextEditKey::Kind;
    const Kind kind = TextEditKey::kind(event);
    if (kind == Kind::other)
        return false;
    if (kind == Kind::shortcut) {
        // Ignoring the event lets it travel on to the window's shortcuts, and returning true keeps
        // the input's base handling from inserting a break.
        event.ignore();
        return true;
    }
    // The event is accepted before resumeEditing, so a key pressed while the owner refuses to
    // begin is still consumed rather than passed to the base handling.
    event.accept();
    if (!resumeEditing())
        return true;
    switch (kind) {
    case Kind::insertText:
        proposeChange(editedRange(), event.text());
        break;
    case Kind::lineBreak:
        returnKey(event);
        break;
    case Kind::cut:
        cutSelection();
        break;
    case Kind::paste:
        pasteClipboard();
        break;
    default:
        // A deleting key takes the selection if there is one, and otherwise the stretch the input
        // computes. A zero-length result, such as Backspace at the start of the text, changes
        // nothing.
        if (const TextRange range = editedRange().length > 0 ? editedRange() : deletionRange(kind); range.length > 0)
            proposeChange(range, QString());
        break;
    }
    return true;
}

TextEditing::Composition TextEditing::editInputMethod(QInputMethodEvent& event)
{
    // Pure preedit updates, with no commit and no replacement, go straight to the base handling
    // without asking.
    if (!isEditable() || (event.commitString().isEmpty() && event.replacementLength() == 0))
        return Composition::displayOnly;
    if (!resumeEditing()) {
        composeWithoutCommit(event);
        event.accept();
        return Composition::refused;
    }
    const TextRange range = TextEditKey::inputMethodRange(event, editedRange());
    // The owner is asked with the commit's line breaks already turned into lineBreak().
    if (shouldChange(range, TextEditKey::normalizedLineBreaks(event.commitString(), lineBreak())))
        return Composition::allowed;
    composeWithoutCommit(event);
    event.accept();
    return Composition::refused;
}

} // namespace vimble
