/*
 * Classifies a key press as the edit it asks for, works out which stretch an input method's commit
 * replaces, and turns every kind of line break into one character. The classifier tests the
 * platform's standard sequences before raw keys, so a key maps to one Kind on every input.
 */
#include "Platform/TextInput/TextEditKey.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace vimble {

TextEditKey::Kind TextEditKey::kind(const QKeyEvent& event)
{
    // Standard sequences first: on some desktops Shift+Delete cuts and Ctrl+Backspace is a word.
    if (event.matches(QKeySequence::Cut))
        return Kind::cut;
    if (event.matches(QKeySequence::Paste))
        return Kind::paste;
    if (event.matches(QKeySequence::DeleteStartOfWord))
        return Kind::deleteWordBackward;
    if (event.matches(QKeySequence::DeleteEndOfWord))
        return Kind::deleteWordForward;
    if (event.matches(QKeySequence::DeleteEndOfLine))
        return Kind::deleteToEndOfLine;
    if (event.matches(QKeySequence::DeleteCompleteLine))
        return Kind::deleteLine;
    // Only Ctrl, Alt and Meta count as commands, so Shift+Backspace still deletes backward and
    // Shift+Return is still a line break.
    const Qt::KeyboardModifiers commands = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event.key() == Qt::Key_Backspace && !commands)
        return Kind::deleteBackward;
    if (event.matches(QKeySequence::Delete))
        return Kind::deleteForward;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return commands ? Kind::shortcut : Kind::lineBreak;
    const QString text = event.text();
    if (text.isEmpty())
        return Kind::other;
    // Characters outside the first plane (emoji) arrive as a surrogate pair.
    const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(text[0], text[1])
        : char32_t(text[0].unicode());
    // Tab counts as text even though it is not printable; any other control character falls to
    // other.
    if (QChar::isPrint(first) || first == U'\t')
        return Kind::insertText;
    return Kind::other;
}

TextRange TextEditKey::inputMethodRange(const QInputMethodEvent& event, const TextRange& selection)
{
    // Example: with the caret at 10, nothing selected, a replacementStart of -2 and a
    // replacementLength of 2, the range is {8, 2}. A non-empty selection takes precedence over the
    // event's stretch.
    if (selection.length > 0 || event.replacementLength() == 0)
        return selection;
    return { selection.location + event.replacementStart(), event.replacementLength() };
}

QString TextEditKey::normalizedLineBreaks(QString text, QChar lineBreak)
{
    // "\r\n" is replaced first, so it becomes a single break rather than two.
    text.replace(QStringLiteral("\r\n"), QString(lineBreak));
    for (const QChar separator : { QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator) })
        text.replace(separator, lineBreak);
    return text;
}

} // namespace vimble
