#pragma once

#include "Platform/TextInput/ReturnKeyType.h"
#include "Platform/TextInput/TextEditing.h"
#include "Platform/TextInput/UserEditTracker.h"
#include "Platform/Ui/EdgeInsets.h"

#include <QPlainTextEdit>

#include <memory>

class QMenu;

namespace vimble {

class TextViewDelegate;

/// A multi-line plain-text input. Every change the user proposes (typing, a paste, an input
/// method's commit, a cut, a deletion, a line break) is first put to the delegate, which may
/// refuse it; the user's changes are then reported, text set in code never is. Drops are not
/// taken.
class TextView : public QPlainTextEdit, public TextEditing {
    Q_OBJECT

public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    TextViewDelegate* delegate() const { return delegate_; }
    /// Not owned; an owner that goes first sets none.
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

    QString text() const { return toPlainText(); }
    /// Text from code: nobody is asked or told. The same text again changes nothing, so the caret
    /// and the undo history stay; another text puts the caret at its end and starts a new history.
    void setText(const QString& text);
    /// Puts `text` in place of `range` without asking the delegate; typing one character after
    /// another undoes as a run, anything else as a step of its own. While the user's event is
    /// handled it counts as part of that event's change.
    void replace(const TextRange& range, const QString& text);

    TextRange selectedRange() const;
    void setSelectedRange(const TextRange& range);

    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    /// Room between the edges and the text; top and bottom 8 unless set.
    EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(const EdgeInsets& insets);

    /// Off: no scroll bar and no wheel scrolling; the view is meant to grow instead.
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);

    /// The height that shows all of the text at `width`, insets included.
    int heightThatFits(int width) const;
    /// The same for any text and font, with this kind of view's default look.
    static int heightThatFits(const QString& text, const QFont& font, int width,
                              const EdgeInsets& insets = defaultTextContainerInset());
    static EdgeInsets defaultTextContainerInset() { return { 8, 0, 8, 0 }; }

    /// Scrolls the end of the text into view.
    void scrollToBottom();

    /// The edit menu, whose edits are asked about and reported like the keys.
    std::unique_ptr<QMenu> makeContextMenu();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget& inputWidget() override { return *this; }
    bool isEditable() const override { return !isReadOnly(); }
    TextRange editedRange() const override { return selectedRange(); }
    TextRange deletionRange(TextEditKey::Kind kind) override;
    bool shouldChange(const TextRange& range, const QString& replacement) override;
    void applyChange(const TextRange& range, const QString& replacement) override;
    void copySelection() override { copy(); }
    void pasteClipboard() override { paste(); }
    void returnKey(QKeyEvent& event) override;
    void composeWithoutCommit(QInputMethodEvent& event) override;
    QChar lineBreak() const override { return u'\n'; }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;

    void applyInsets();

    TextViewDelegate* delegate_ = nullptr;
    UserEditTracker userEdits_;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultType;
    EdgeInsets textContainerInset_ = defaultTextContainerInset();
    bool scrollEnabled_ = true;
};

} // namespace vimble
