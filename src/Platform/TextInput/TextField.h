#pragma once

#include "Platform/TextInput/TextEditing.h"
#include "Platform/TextInput/UserEditTracker.h"

#include <QLineEdit>

#include <memory>

class QMenu;

namespace vimble {

class TextFieldDelegate;

/// A single-line plain-text input. Every change the user proposes (typing, a paste, an input
/// method's commit, a cut, a deletion) is first put to the delegate, which may refuse it; line
/// breaks pasted in become spaces. `editingChanged` tells of the user's changes only, never of
/// text set in code. Drops are not taken.
class TextField : public QLineEdit, public TextEditing {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    TextFieldDelegate* delegate() const { return delegate_; }
    /// Not owned; an owner that goes first sets none.
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    /// Text from code: nobody is asked or told. The same text again changes nothing, so the caret
    /// and the undo history stay; another text puts the caret at its end and starts a new history.
    void setText(const QString& text);
    /// Puts `text` in place of `range` as one step the user can undo, without asking the delegate.
    void replace(const TextRange& range, const QString& text);

    TextRange selectedRange() const;

    /// The edit menu, whose edits are asked about and reported like the keys.
    std::unique_ptr<QMenu> makeContextMenu();

Q_SIGNALS:
    /// The user's event changed the text; once per event, after the change.
    void editingChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget& inputWidget() override { return *this; }
    bool isEditable() const override { return !isReadOnly(); }
    TextRange editedRange() const override { return selectedRange(); }
    TextRange deletionRange(TextEditKey::Kind kind) override;
    bool shouldChange(const TextRange& range, const QString& replacement) override;
    void applyChange(const TextRange& range, const QString& replacement) override { replace(range, replacement); }
    void copySelection() override { copy(); }
    void pasteClipboard() override;
    void returnKey(QKeyEvent& event) override;
    void composeWithoutCommit(QInputMethodEvent& event) override;
    QChar lineBreak() const override { return u' '; }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;

    TextFieldDelegate* delegate_ = nullptr;
    UserEditTracker userEdits_;
};

} // namespace vimble
