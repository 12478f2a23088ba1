#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vimble {

class ViewController;

/// The window of one modal presentation: window-modal over the presenting window, covering it or
/// sized to its content and centred, always in the library's light palette. Its keyboard is the
/// library's own (`KeyboardFocus`, `TabOrder`).
class PresentationWindow final : public QWidget {
    Q_OBJECT

public:
    PresentationWindow(QWidget& anchor, ViewController& content, bool sizedToContent);
    ~PresentationWindow() override;

    ViewController* viewController() const { return content_; }
    QWidget* anchor() const { return anchor_; }
    bool isSizedToContent() const { return sizedToContent_; }

    /// Shows the window on top of the library's open windows.
    void open();
    /// Hides the window and hands the view back to its controller; the window deletes itself later.
    void release();

    /// The library's open presentation windows, oldest first. Kept by the library itself, so
    /// finding its top window never depends on the system's focus.
    static QList<PresentationWindow*> openWindows();
    /// Ends every open presentation without asking its screens, newest first; what the
    /// application's quit does.
    static void closeAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// Escape and Enter that no control took go to the controller.
    void keyPressEvent(QKeyEvent* event) override;
    /// Tab and Shift+Tab follow `TabOrder`, and so does the focus of a control that hides or is
    /// disabled.
    bool focusNextPrevChild(bool next) override;

private:
    void place();
    void detachContent();
    /// Dismisses the content with everything presented above it.
    void endPresentation();

    QPointer<ViewController> content_;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> contentView_;
    bool sizedToContent_;
};

} // namespace vimble
