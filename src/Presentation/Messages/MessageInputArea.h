#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Published.h"
#include "Presentation/Common/PlaceholderTextViewDelegate.h"
#include "Presentation/Messages/InputTextEcho.h"
#include "Presentation/Messages/MessageInputViewMode.h"
#include "Presentation/Messages/MessageTableCellModel.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class QAbstractButton;

namespace vimble {

class LayoutConstant;
class PlaceholderTextView;
class Scheduler;
class ShakeButton;
class TableView;

/// The docked input of the screens that write and edit messages: the text view that grows with
/// its text, the send button shown while there is text, and the edit panel over them. It keeps the
/// input and the view model's text in step without feeding the user's typing back, mirrors the
/// view model's mode, and takes Ctrl+Enter for a click on the send button; Enter breaks the line.
/// A send button that goes with its sent text leaves the focus to the input.
/// Each screen gives its own limits and how its rows are found. Main thread.
class MessageInputArea final : public QObject, public PlaceholderTextViewDelegate {
    Q_OBJECT

public:
    /// The screen's widgets of the input; any may be missing.
    struct Outlets {
        PlaceholderTextView* inputTextView = nullptr;
        QWidget* sendButtonContainerStackView = nullptr;
        ShakeButton* sendMessageButton = nullptr;
        QWidget* editMessageView = nullptr;
        QAbstractButton* scrollToEditMessageButton = nullptr;
        QAbstractButton* cancelEditMessageButton = nullptr;
    };

    /// What sets one screen's input apart from another's.
    struct Settings {
        int maxSymbols = 0;
        qreal inputTextViewMinHeight = 0;
        qreal inputTextViewMaxHeight = 0;
        /// Rows above this one never move (a replies screen's parent); the rest are followed by the
        /// id they had when the edit began.
        int firstMovableRow = 0;
    };

    /// The screen's side: its view model's text and mode, its table and the rows the table shows.
    struct Screen {
        Published<QString>& inputText;
        Published<MessageInputViewMode>& messageInputViewMode;
        TableView* tableView = nullptr;
        std::function<std::optional<MessageTableCellModel>(int row)> shownRow;
        std::function<void()> sendMessageButtonTapped;
    };

    static constexpr std::chrono::milliseconds editPanelAnimationDuration { 500 };
    static constexpr std::chrono::milliseconds inputResizeDuration { 200 };

    MessageInputArea(const Outlets& outlets, const Settings& settings, Screen screen, QObject* parent);
    ~MessageInputArea() override;

    /// Shows the view model's text and mode from now on, each a turn after it is set.
    void bind(Scheduler& scheduler);

    /// The row whose message the input edits, as it stood when the edit began; none in new mode.
    std::optional<int> editMessageIndex() const { return editMessageIndex_; }

    void sendMessageButtonTapped();
    void scrollToEditMessageButtonTapped();
    void cancelEditMessageButtonTapped();

    // PlaceholderTextViewDelegate
    void placeholderTextViewDidChangeText(const QString& text) override;
    void placeholderTextViewDidEndEditing(const QString& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupTextView();
    void resizeTextViewToFitText();
    void updateSendButtonContainer(const QString& text);
    void configureMessageInputView(const MessageInputViewMode& mode);
    bool canSendFromKeyboard() const;

    QPointer<PlaceholderTextView> inputTextView_;
    QPointer<QWidget> sendButtonContainerStackView_;
    QPointer<ShakeButton> sendMessageButton_;
    QPointer<QWidget> editMessageView_;
    QPointer<TableView> tableView_;
    QPointer<LayoutConstant> inputTextViewHeightLayoutContstraint_;
    QPointer<LayoutConstant> editMessageViewHeight_;
    const Settings settings_;
    Screen screen_;

    InputTextEcho inputTextEcho_;
    std::optional<int> editMessageIndex_;
    /// The edited message's id, for a row that moves as rows come and go.
    std::optional<qint64> editedMessageId_;
    CancellableBag cancellables_;
};

} // namespace vimble
