#include "Platform/Ui/PresentationWindow.h"

#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/TabOrder.h"
#include "Platform/Ui/ViewController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace vimble {

namespace {

QList<QPointer<PresentationWindow>>& registry()
{
    static QList<QPointer<PresentationWindow>> windows;
    return windows;
}

void forget(PresentationWindow* window)
{
    registry().removeIf([window](const QPointer<PresentationWindow>& entry) {
        return entry.isNull() || entry == window;
    });
}

// A view without a size of its own still gets a usable sheet.
constexpr QSize fallbackSheetSize(420, 320);

} // namespace

PresentationWindow::PresentationWindow(QWidget& anchor, ViewController& content, bool sizedToContent)
    : QWidget(&anchor, Qt::Dialog)
    , content_(&content)
    , anchor_(&anchor)
    , sizedToContent_(sizedToContent)
{
    KeyboardFocus::install();
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    InterfaceStyle::apply(*this, UserInterfaceStyle::light);
    setAutoFillBackground(true);
    const QString title = content.title();
    setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    contentView_ = content.view();
    if (contentView_) {
        layout->addWidget(contentView_);
        contentView_->show();
        contentView_->installEventFilter(this);
    }
    anchor.installEventFilter(this);
    place();
}

PresentationWindow::~PresentationWindow()
{
    forget(this);
    // The view belongs to its controller, which may present it again.
    detachContent();
}

void PresentationWindow::open()
{
    static const bool closesOnQuit = [] {
        ApplicationQuit::shared().add(ApplicationQuit::Stage::windows, &PresentationWindow::closeAll);
        return true;
    }();
    Q_UNUSED(closesOnQuit)
    forget(this);
    registry().append(this);
    place();
    show();
    raise();
    // For the keyboard (Escape) only; finding this window never depends on focus.
    activateWindow();
}

void PresentationWindow::release()
{
    forget(this);
    hide();
    detachContent();
    if (anchor_)
        anchor_->removeEventFilter(this);
    deleteLater();
}

void PresentationWindow::closeAll()
{
    const QList<PresentationWindow*> windows = openWindows();
    QList<QPointer<PresentationWindow>> newestFirst(windows.crbegin(), windows.crend());
    // Closing one also closes those presented above it.
    for (const auto& window : newestFirst) {
        if (window)
            window->endPresentation();
    }
}

void PresentationWindow::endPresentation()
{
    if (ViewController* presenter = content_ ? content_->presentingViewController() : nullptr)
        presenter->dismiss(false);
}

QList<PresentationWindow*> PresentationWindow::openWindows()
{
    QList<PresentationWindow*> windows;
    for (const auto& window : registry()) {
        if (window)
            windows.append(window);
    }
    return windows;
}

void PresentationWindow::detachContent()
{
    if (!contentView_)
        return;
    contentView_->removeEventFilter(this);
    if (contentView_->parentWidget() == this) {
        contentView_->hide();
        contentView_->setParent(nullptr);
    }
    contentView_ = nullptr;
}

void PresentationWindow::place()
{
    if (!anchor_)
        return;
    const QRect area = anchor_->geometry();
    if (!sizedToContent_) {
        setGeometry(area);
        return;
    }
    // A wrapped text hints at the width it would like; a view of a fixed width takes the height
    // its text needs at that width.
    QSize size = contentView_
        ? contentView_->sizeHint().expandedTo(contentView_->minimumSize()).boundedTo(contentView_->maximumSize())
        : QSize();
    if (size.isEmpty())
        size = fallbackSheetSize;
    if (contentView_ && contentView_->hasHeightForWidth())
        size.setHeight(std::max(size.height(), contentView_->heightForWidth(size.width())));
    setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2), size));
}

bool PresentationWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool anchorMoved = watched == anchor_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize);
    const bool contentResized = watched == contentView_ && sizedToContent_ && event->type() == QEvent::LayoutRequest;
    if (anchorMoved || contentResized)
        place();
    return QWidget::eventFilter(watched, event);
}

void PresentationWindow::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        // The user's close from the window manager is a dismissal; the controller decides how it goes.
        event->ignore();
        if (content_)
            content_->windowCloseRequested();
        return;
    }
    // Any other close, the application's quit first of all, is never refused; the presentation
    // ends with it, so nothing stays presented in a hidden window.
    event->accept();
    endPresentation();
}

void PresentationWindow::keyPressEvent(QKeyEvent* event)
{
    const bool handled = content_
        && ((event->key() == Qt::Key_Escape && content_->escapePressed())
            || (KeyboardFocus::isPlainEnter(*event) && content_->returnPressed()));
    if (handled) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PresentationWindow::focusNextPrevChild(bool next)
{
    QWidget* current = QApplication::focusWidget();
    QWidget* target = TabOrder::next(*this, current, next);
    if (!target)
        return false;
    // A control that hides or goes disabled with the focus hands it on without a key pressed.
    if (current && isAncestorOf(current) && (!current->isVisibleTo(this) || !current->isEnabled()))
        KeyboardFocus::handOver(*target);
    else
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace vimble
