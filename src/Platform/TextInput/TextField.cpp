/*
 * A QLineEdit that applies TextEditing: typed keys, input method commits, pastes and menu edits
 * are put to the delegate before they change the text, and focus drives the begin and end of
 * editing that the delegate hears of. Events of user input run inside a UserEditTracker scope,
 * every textChanged is passed to recordChange, and the tracker is built with a callback that emits
 * editingChanged. With no delegate set, each question is answered yes.
 */
#include "Platform/TextInput/TextField.h"

#include "Platform/TextInput/EditMenu.h"
#include "Platform/TextInput/TextFieldDelegate.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace vimble {

VIMBLE_REGISTER_WIDGET(TextField)

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
    , userEdits_(*this, [this] { Q_EMIT editingChanged(); })
{
    // A drop could put text in unasked; text comes in by typing, pasting and input methods.
    setAcceptDrops(false);
    // Programmatic and user changes alike reach recordChange.
    connect(this, &QLineEdit::textChanged, this, [this] { userEdits_.recordChange(); });
}

TextField::~TextField() = default;

void TextField::setText(const QString& text)
{
    // Setting the same text skips the base setText, leaving the cursor and selection untouched.
    if (text != QLineEdit::text())
        QLineEdit::setText(text);
}

void TextField::replace(const TextRange& range, const QString& text)
{
    const int length = int(QLineEdit::text().size());
    // Example with text length 5: {3, 10} becomes 3 to 5, and {8, 2} becomes an empty range at 5,
    // which only moves the caret.
    const int start = std::clamp(range.location, 0, length);
    const int end = std::clamp(range.end(), start, length);
    if (end > start)
        setSelection(start, end - start);
    else
        setCursorPosition(start);
    // One step to undo: the selection goes together with what replaces it.
    if (!text.isEmpty())
        insert(text);
    else if (end > start)
        del();
}

TextRange TextField::selectedRange() const
{
    if (hasSelectedText())
        return { selectionStart(), int(selectedText().size()) };
    return { cursorPosition(), 0 };
}

std::unique_ptr<QMenu> TextField::makeContextMenu()
{
    // Enabled states are read once, when the menu opens, not while it is shown.
    const bool editable = !isReadOnly();
    const bool selection = hasSelectedText();
    // The initializers follow the member order of Entries: undo, redo, cut, copy, paste, remove,
    // selectAll. Copy stays enabled in a read-only field.
    return EditMenu::make(*this, userEdits_, {
        { editable && isUndoAvailable(), [this] { undo(); } },
        { editable && isRedoAvailable(), [this] { redo(); } },
        { editable && selection, [this] { cutSelection(); } },
        { selection, [this] { copy(); } },
        { editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { pasteClipboard(); } },
        { editable && selection, [this] { deleteSelection(); } },
        { !QLineEdit::text().isEmpty(), [this] { selectAll(); } },
    });
}

bool TextField::event(QEvent* event)
{
    if (!UserEditTracker::isUserInput(event->type()))
        return QLineEdit::event(event);
    // The scope spans the base dispatch, including the keyPressEvent and inputMethodEvent
    // overrides it reaches.
    UserEditTracker::Scope scope(userEdits_);
    return QLineEdit::event(event);
}

bool TextField::shouldChange(const TextRange& range, const QString& replacement)
{
    return !delegate_ || delegate_->textFieldShouldChangeCharacters(*this, range, replacement);
}

TextRange TextField::deletionRange(TextEditKey::Kind kind)
{
    // The field's own moves find the stretch (whole characters, words); the caret then goes back.
    const int caret = cursorPosition();
    switch (kind) {
    case TextEditKey::Kind::deleteBackward:
        cursorBackward(true);
        break;
    case TextEditKey::Kind::deleteForward:
        cursorForward(true);
        break;
    case TextEditKey::Kind::deleteWordBackward:
        cursorWordBackward(true);
        break;
    case TextEditKey::Kind::deleteWordForward:
        cursorWordForward(true);
        break;
    case TextEditKey::Kind::deleteToEndOfLine:
        end(true);
        break;
    case TextEditKey::Kind::deleteLine:
        selectAll();
        break;
    default:
        break;
    }
    const TextRange range = selectedRange();
    setCursorPosition(caret);
    // When the move selects nothing, as with Backspace at position 0, an empty range at the caret
    // comes back.
    return range.length > 0 ? range : TextRange { caret, 0 };
}

void TextField::pasteClipboard()
{
    // Clipboard line breaks become lineBreak() before the delegate sees the text, and an empty
    // clipboard proposes nothing.
    const QString text = TextEditKey::normalizedLineBreaks(QGuiApplication::clipboard()->text(), lineBreak());
    if (!text.isEmpty())
        proposeChange(selectedRange(), text);
}

void TextField::returnKey(QKeyEvent& event)
{
    // The base Return handling, which emits returnPressed, runs only if the delegate agrees.
    if (!delegate_ || delegate_->textFieldShouldReturn(*this))
        QLineEdit::keyPressEvent(&event);
}

void TextField::composeWithoutCommit(QInputMethodEvent& event)
{
    // Keeps the preedit text and its attributes but drops the commit string and the replacement.
    QInputMethodEvent withoutCommit(event.preeditString(), event.attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}

bool TextField::shouldBeginEditing()
{
    return !delegate_ || delegate_->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginEditing()
{
    if (delegate_)
        delegate_->textFieldDidBeginEditing(*this);
}

void TextField::didEndEditing()
{
    if (delegate_)
        delegate_->textFieldDidEndEditing(*this);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (!editKey(*event))
        QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    // A refused event was already passed on by composeWithoutCommit; passing it again would commit
    // the refused text.
    if (editInputMethod(*event) != Composition::refused)
        QLineEdit::inputMethodEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = makeContextMenu();
    // exec blocks until the menu closes, and the unique_ptr then deletes the menu.
    menu->exec(event->globalPos());
}

void TextField::focusInEvent(QFocusEvent* event)
{
    // The base focus handling runs before didBeginEditing can be called.
    QLineEdit::focusInEvent(event);
    focusGained();
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // focusLost uses the reason to decide whether editing ends.
    focusLost(event->reason());
}

} // namespace vimble
