#include "Platform/TextInput/TextField.h"

#include "Platform/TextInput/EditMenu.h"
#include "Platform/TextInput/TextFieldDelegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace vimble {

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
    , userEdits_(*this, [this] { Q_EMIT editingChanged(); })
    , editing_({
          [this] { return !delegate_ || delegate_->textFieldShouldBeginEditing(*this); },
          [this] {
              if (delegate_)
                  delegate_->textFieldDidBeginEditing(*this);
          },
          [this] {
              if (delegate_)
                  delegate_->textFieldDidEndEditing(*this);
          },
      })
{
    // A drop could put text in unasked; text comes in by typing, pasting and input methods.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, [this] { userEdits_.recordChange(); });
}

TextField::~TextField() = default;

void TextField::setText(const QString& text)
{
    if (text != QLineEdit::text())
        QLineEdit::setText(text);
}

void TextField::replace(const TextRange& range, const QString& text)
{
    const int length = int(QLineEdit::text().size());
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

bool TextField::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus event until it is activated; editing begins all the same.
    if (!editing_.begin())
        clearFocus();
    return editing_.isEditing();
}

bool TextField::resignFirstResponder()
{
    editing_.end();
    clearFocus();
    return true;
}

std::unique_ptr<QMenu> TextField::makeContextMenu()
{
    const bool editable = !isReadOnly();
    const bool selection = hasSelectedText();
    return EditMenu::make(*this, userEdits_, {
        { editable && isUndoAvailable(), [this] { undo(); } },
        { editable && isRedoAvailable(), [this] { redo(); } },
        { editable && selection, [this] { cutSelection(); } },
        { selection, [this] { copy(); } },
        { editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { pasteText(); } },
        { editable && selection, [this] { deleteSelection(); } },
        { !QLineEdit::text().isEmpty(), [this] { selectAll(); } },
    });
}

bool TextField::event(QEvent* event)
{
    if (!UserEditTracker::isUserInput(event->type()))
        return QLineEdit::event(event);
    UserEditTracker::Scope scope(userEdits_);
    return QLineEdit::event(event);
}

bool TextField::shouldChange(const TextRange& range, const QString& replacement)
{
    return !delegate_ || delegate_->textFieldShouldChangeCharacters(*this, range, replacement);
}

bool TextField::proposeChange(const TextRange& range, const QString& replacement)
{
    if (!shouldChange(range, replacement))
        return false;
    replace(range, replacement);
    return true;
}

TextRange TextField::deletionRange(TextEditKey::Kind kind)
{
    if (hasSelectedText())
        return selectedRange();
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
    return range.length > 0 ? range : TextRange { caret, 0 };
}

void TextField::cutSelection()
{
    const TextRange range = selectedRange();
    if (range.length == 0 || !shouldChange(range, QString()))
        return;
    copy();
    replace(range, QString());
}

void TextField::pasteText()
{
    const QString text = TextEditKey::normalizedLineBreaks(QGuiApplication::clipboard()->text(), u' ');
    if (!text.isEmpty())
        proposeChange(selectedRange(), text);
}

void TextField::deleteSelection()
{
    if (const TextRange range = selectedRange(); range.length > 0)
        proposeChange(range, QString());
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    using Kind = TextEditKey::Kind;
    const Kind kind = TextEditKey::kind(*event);
    switch (kind) {
    case Kind::other:
        QLineEdit::keyPressEvent(event);
        return;
    case Kind::shortcut:
        event->ignore();
        return;
    case Kind::lineBreak:
        if (!delegate_ || delegate_->textFieldShouldReturn(*this))
            QLineEdit::keyPressEvent(event);
        break;
    case Kind::insertText:
        proposeChange(selectedRange(), event->text());
        break;
    case Kind::cut:
        cutSelection();
        break;
    case Kind::paste:
        pasteText();
        break;
    default:
        if (const TextRange range = deletionRange(kind); range.length > 0)
            proposeChange(range, QString());
        break;
    }
    event->accept();
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || (event->commitString().isEmpty() && event->replacementLength() == 0)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const TextRange range = TextEditKey::inputMethodRange(*event, selectedRange());
    if (shouldChange(range, TextEditKey::normalizedLineBreaks(event->commitString(), u' '))) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Refused: the composition still ends, without its text.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
    event->accept();
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = makeContextMenu();
    menu->exec(event->globalPos());
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!editing_.begin())
        clearFocus();
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (EditingSession::endsEditing(event->reason()))
        editing_.end();
}

} // namespace vimble
