#pragma once

#include "Platform/TextInput/TextRange.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vimble {

inline void PrintTo(const TextRange& range, std::ostream* out)
{
    *out << "{" << range.location << ", " << range.length << "}";
}

} // namespace vimble

namespace vimble::test {

/// One change a text input put to its delegate.
struct Proposal {
    TextRange range;
    QString replacement;
    bool operator==(const Proposal&) const = default;
};

inline void PrintTo(const Proposal& proposal, std::ostream* out)
{
    *out << "{" << proposal.range.location << ", " << proposal.range.length << ", \""
         << proposal.replacement.toStdString() << "\"}";
}

/// Presses a key the way the keyboard does, with the text it types.
inline void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
}

inline void type(QWidget& widget, const QString& text)
{
    press(widget, 0, Qt::NoModifier, text);
}

inline void pressSequence(QWidget& widget, QKeySequence::StandardKey standard)
{
    const QKeyCombination combination = QKeySequence(standard)[0];
    press(widget, combination.key(), combination.keyboardModifiers());
}

/// An input method ends a composition with `commit`.
inline void commitComposition(QWidget& widget, const QString& commit)
{
    QInputMethodEvent event(QString(), {});
    event.setCommitString(commit);
    QApplication::sendEvent(&widget, &event);
}

} // namespace vimble::test
