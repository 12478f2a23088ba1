/*
 * Implements the multi-line text input on top of QPlainTextEdit. The user's keys, input-method
 * events and pastes are handed to the TextEditing base through editKey, editInputMethod and
 * proposeChange, and this class supplies the hooks that base calls, among them shouldChange, which
 * asks the delegate, and applyChange, which calls replace. Each user event runs inside a
 * UserEditTracker scope opened by event or viewportEvent. The document's contentsChange signal
 * counts changes, and the end of the outermost scope calls textViewDidChange once. Insets become
 * viewport margins, and the static heightThatFits repeats the view's layout so that a view that
 * does not scroll can be sized to its text.
 */
#include "Platform/TextInput/TextView.h"

#include "Platform/TextInput/EditMenu.h"
#include "Platform/TextInput/TextEditKey.h"
#include "Platform/TextInput/TextViewDelegate.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace vimble {

namespace {

// Room between the text and the insets on either side, as text views leave it.
constexpr int kLinePadding = 5;

// The anchor lies after the position when the selection was made backward, so the range starts at
// the smaller of the two and spans their distance: anchor 7 and position 3 give {3, 4}.
TextRange rangeOfCursor(const QTextCursor& cursor)
{
    const int start = std::min(cursor.anchor(), cursor.position());
    return { start, std::abs(cursor.position() - cursor.anchor()) };
}

} // namespace

// The tracker's callback looks up delegate_ when it fires, so a delegate set or cleared later is
// still respected.
TextView::TextView(QWidget* parent)
    : QPlainTextEdit(parent)
    , userEdits_(*this, [this] {
        if (delegate_)
            delegate_->textViewDidChange(*this);
    })
{
    setFrameShape(QFrame::NoFrame);
    // With no document margin, only the viewport margins from applyInsets set the room around the
    // text, which is what the static heightThatFits assumes.
    document()->setDocumentMargin(0);
    // A drop could move text in unasked; text comes in by typing, pasting and input methods.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    // Tab leaves the text for the next control, as everywhere else on a desktop form.
    setTabChangesFocus(true);
    applyInsets();
    // A signal that neither removes nor adds characters is not counted. Any other counts, but only
    // one inside an open user scope is reported.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed || added)
            userEdits_.recordChange();
    });
}

TextView::~TextView() = default;

void TextView::setText(const QString& text)
{
    if (text == toPlainText())
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void TextView::replace(const TextRange& range, const QString& text)
{
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less, and 0 for an empty document. For "abc", end is 3, and {2, 10} is clamped to 2..3, so
    // only "c" is replaced.
    const int end = std::max(0, document()->characterCount() - 1);
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(range.location, 0, end));
    cursor.setPosition(std::clamp(range.end(), 0, end), QTextCursor::KeepAnchor);
    // Typing one character after another undoes as a run; anything else is a step of its own.
    const bool typing = !cursor.hasSelection() && (text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate()));
    if (!typing)
        cursor.beginEditBlock();
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text);
    if (!typing)
        cursor.endEditBlock();
    // Leaves the caret just after the inserted text, or at the point of the deletion.
    setTextCursor(cursor);
}

TextRange TextView::selectedRange() const
{
    return rangeOfCursor(textCursor());
}

// Clamped as in replace. The anchor goes to the start and the caret to the end of the range.
void TextView::setSelectedRange(const TextRange& range)
{
    const int end = std::max(0, document()->characterCount() - 1);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(range.location, 0, end));
    cursor.setPosition(std::clamp(range.end(), 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextView::setTextContainerInset(const EdgeInsets& insets)
{
    textContainerInset_ = insets;
    applyInsets();
}

void TextView::applyInsets()
{
    const EdgeInsets& inset = textContainerInset_;
    // Fractional insets are rounded to whole pixels, and kLinePadding is added on the left and
    // right only: a left inset of 0 gives a margin of 5.
    setViewportMargins(int(std::lround(inset.left)) + kLinePadding, int(std::lround(inset.top)),
                       int(std::lround(inset.right)) + kLinePadding, int(std::lround(inset.bottom)));
}

void TextView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TextView::heightThatFits(int width) const
{
    // The frame is taken from the width for layout and added back to the height. It is 0 while the
    // frame shape stays NoFrame.
    const int frame = 2 * frameWidth();
    return heightThatFits(toPlainText(), font(), width - frame, textContainerInset_) + frame;
}

int TextView::heightThatFits(const QString& text, const QFont& font, int width, const EdgeInsets& insets)
{
    // Laid out as the view lays out its blocks: wrapped at words, or anywhere in a long word.
    const qreal lineWidth = std::max<qreal>(1, width - insets.horizontal() - 2 * kLinePadding);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal height = 0;
    // Each line of the normalized text is laid out on its own, as the view makes one block per
    // line.
    for (const QString& paragraph : TextEditKey::normalizedLineBreaks(text).split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
        }
        layout.endLayout();
    }
    // The view scrolls unless a pixel is left below its last line.
    return int(std::ceil(height + insets.vertical())) + 1;
}

void TextView::scrollToBottom()
{
    // An empty document has nothing to scroll to.
    if (document()->isEmpty())
        return;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

std::unique_ptr<QMenu> TextView::makeContextMenu()
{
    const bool editable = !isReadOnly();
    const bool selection = textCursor().hasSelection();
    // The entries run undo, redo, cut, copy, paste, delete, select all. Only copy and select all
    // stay available when the view is read-only. Paste reaches insertFromMimeData, so it is asked
    // about like typing.
    return EditMenu::make(*this, userEdits_, {
        { editable && document()->isUndoAvailable(), [this] { undo(); } },
        { editable && document()->isRedoAvailable(), [this] { redo(); } },
        { editable && selection, [this] { cutSelection(); } },
        { selection, [this] { copy(); } },
        { editable && canPaste(), [this] { paste(); } },
        { editable && selection, [this] { deleteSelection(); } },
        { !document()->isEmpty(), [this] { selectAll(); } },
    });
}

bool TextView::event(QEvent* event)
{
    // Other events pass straight through without a scope, so changes they cause are never
    // reported.
    if (!UserEditTracker::isUserInput(event->type()))
        return QPlainTextEdit::event(event);
    UserEditTracker::Scope scope(userEdits_);
    return QPlainTextEdit::event(event);
}

// Mouse events arrive at the viewport rather than the widget, so they need their own scope. The
// tracker's depth lets this scope nest inside one opened by event.
bool TextView::viewportEvent(QEvent* event)
{
    if (!UserEditTracker::isUserInput(event->type()))
        return QPlainTextEdit::viewportEvent(event);
    UserEditTracker::Scope scope(userEdits_);
    return QPlainTextEdit::viewportEvent(event);
}

bool TextView::shouldChange(const TextRange& range, const QString& replacement)
{
    // With no delegate, every change is allowed.
    return !delegate_ || delegate_->textViewShouldChangeText(*this, range, replacement);
}

void TextView::applyChange(const TextRange& range, const QString& replacement)
{
    replace(range, replacement);
    // Scrolls so that the caret after the accepted edit stays in sight.
    ensureCursorVisible();
}

TextRange TextView::deletionRange(TextEditKey::Kind kind)
{
    // The cursor is moved with KeepAnchor, so the range runs from the anchor to where the move
    // stops. With "hello world" and the caret at 4, a backward word deletion gives {0, 4}. A move
    // that cannot go further leaves the cursor where it was.
    QTextCursor cursor = textCursor();
    switch (kind) {
    case TextEditKey::Kind::deleteBackward:
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        break;
    case TextEditKey::Kind::deleteForward:
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        break;
    case TextEditKey::Kind::deleteWordBackward:
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        break;
    case TextEditKey::Kind::deleteWordForward:
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        break;
    case TextEditKey::Kind::deleteToEndOfLine:
        // At the end of a line the line break goes, joining the next line.
        if (cursor.atBlockEnd())
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        break;
    case TextEditKey::Kind::deleteLine:
        // The anchor first moves without keeping, so the line's text is selected from its start.
        // The line break itself stays, leaving an empty line.
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        break;
    // Other kinds give the cursor's current range unchanged.
    default:
        break;
    }
    return rangeOfCursor(cursor);
}

void TextView::returnKey(QKeyEvent&)
{
    // Return is proposed as a line break in place of the selection, so the delegate can refuse it
    // like any typed text.
    proposeChange(selectedRange(), QStringLiteral("\n"));
}

void TextView::composeWithoutCommit(QInputMethodEvent& event)
{
    // Rebuilt from only the preedit string and attributes, so the composition shows while its
    // commit string is left out. The display's document changes are not counted.
    QInputMethodEvent withoutCommit(event.preeditString(), event.attributes());
    userEdits_.ignoringChanges([&] { QPlainTextEdit::inputMethodEvent(&withoutCommit); });
}

bool TextView::shouldBeginEditing()
{
    return !delegate_ || delegate_->textViewShouldBeginEditing(*this);
}

void TextView::didBeginEditing()
{
    if (delegate_)
        delegate_->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing()
{
    if (delegate_)
        delegate_->textViewDidEndEditing(*this);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (!editKey(*event))
        QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    switch (editInputMethod(*event)) {
    case Composition::displayOnly:
        // The document announces the composition's display as a change; its text stays.
        userEdits_.ignoringChanges([&] { QPlainTextEdit::inputMethodEvent(event); });
        break;
    case Composition::allowed:
        // Passed on whole. A commit it makes is counted as the user's change.
        QPlainTextEdit::inputMethodEvent(event);
        break;
    case Composition::refused:
        break;
    }
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    // Only editable views accept text from mime data. Line breaks are normalized, and an empty
    // result proposes nothing.
    if (isReadOnly() || !source || !source->hasText())
        return;
    const QString text = TextEditKey::normalizedLineBreaks(source->text());
    if (!text.isEmpty())
        proposeChange(selectedRange(), text);
}

void TextView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu runs inside the user scope opened for the ContextMenu event, so an edit chosen from
    // it is reported once when the event ends. The menu is deleted after exec returns.
    std::unique_ptr<QMenu> menu = makeContextMenu();
    menu->exec(event->globalPos());
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    focusGained();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    focusLost(event->reason());
}

void TextView::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, so an enclosing scroll area scrolls instead.
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

} // namespace vimble
