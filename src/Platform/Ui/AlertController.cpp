/*
 * Builds and runs an alert or action sheet whose actions are chosen by click, Enter, Escape or
 * closing the window. loadView builds the title, the message and an empty button box, then
 * rebuildButtons fills the box from displayOrder, which moves an action sheet's cancel actions to
 * the end. addAction and setTintColor rebuild the buttons only once the view exists. A button's
 * index in buttons_ matches its action's index in displayOrder, and viewDidAppear relies on that
 * to focus one. Every way of choosing goes through choose, which lets only the first choice of
 * each showing through.
 */
#include "Platform/Ui/AlertController.h"

#include "Platform/Ui/Label.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace vimble {

namespace {

// Fixed widths in pixels: 300 for an alert and 360 for an action sheet.
constexpr int alertWidth = 300;
constexpr int sheetWidth = 360;
// A destructive action's title is drawn in this colour in place of the tint.
const QColor destructiveColor(0xFF, 0x3B, 0x30);

// Titles and messages often carry what the server or another user wrote.
Label* makeLabel(QWidget& parent, const QString& objectName, const QString& text, int pixelSize, bool bold)
{
    auto* label = new Label(text, &parent);
    label->setObjectName(objectName);
    // Wrapping inside the fixed width lets a long text grow the label's height instead of widening
    // the window.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

AlertController::AlertController(std::optional<QString> title, std::optional<QString> message, Style preferredStyle)
    : title_(std::move(title))
    , message_(std::move(message))
    , style_(preferredStyle)
{
    // The title, when there is one, also becomes the view controller's own title.
    if (title_)
        setTitle(*title_);
}

AlertController::~AlertController() = default;

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    // Null actions are dropped, so the other methods can dereference every entry of actions_
    // without checking.
    if (!action)
        return;
    actions_.append(std::move(action));
    // Before loadView there are no buttons to update; loadView builds them from actions_ later.
    if (isViewLoaded())
        rebuildButtons();
}

void AlertController::setTintColor(std::optional<QColor> color)
{
    tintColor_ = color;
    if (isViewLoaded())
        rebuildButtons();
}

bool AlertController::repeats(const ViewController& other) const
{
    // Style, title, message and the action titles in order must all match; action styles and
    // handlers are not compared. qobject_cast gives null for any other kind of controller, which
    // counts as different.
    const auto* alert = qobject_cast<const AlertController*>(&other);
    if (!alert || alert->style_ != style_ || alert->title_ != title_ || alert->message_ != message_
        || alert->actions_.size() != actions_.size())
        return false;
    for (qsizetype i = 0; i < actions_.size(); ++i) {
        if (alert->actions_.at(i)->title() != actions_.at(i)->title())
            return false;
    }
    return true;
}

QList<QAbstractButton*> AlertController::actionButtons() const
{
    return buttons_;
}

std::shared_ptr<AlertAction> AlertController::cancelAction() const
{
    // The first cancel-style action in insertion order, or null when there is none.
    for (const auto& action : actions_) {
        if (action->style() == AlertAction::Style::cancel)
            return action;
    }
    return nullptr;
}

std::shared_ptr<AlertAction> AlertController::defaultAction() const
{
    // A lone action is returned whatever its style, even a cancel action. With [Cancel, Delete]
    // the loop returns Delete; with [Cancel, Save, Discard] it returns null as soon as it meets
    // Discard.
    if (actions_.size() == 1)
        return actions_.front();
    std::shared_ptr<AlertAction> found;
    for (const auto& action : actions_) {
        if (action->style() == AlertAction::Style::cancel)
            continue;
        if (found)
            return nullptr;
        found = action;
    }
    return found;
}

std::shared_ptr<AlertAction> AlertController::escapeAction() const
{
    if (auto cancel = cancelAction())
        return cancel;
    // A lone destructive action is not returned, so Escape and closing the window leave such an
    // alert open.
    if (actions_.size() == 1 && actions_.front()->style() == AlertAction::Style::defaultStyle)
        return actions_.front();
    return nullptr;
}

QList<std::shared_ptr<AlertAction>> AlertController::displayOrder() const
{
    // An alert keeps insertion order. A sheet keeps its non-cancel actions in order and moves the
    // cancel ones after them, so [Cancel, A, B] becomes [A, B, Cancel].
    if (style_ == Style::alert)
        return actions_;
    QList<std::shared_ptr<AlertAction>> ordered;
    for (const auto& action : actions_) {
        if (action->style() != AlertAction::Style::cancel)
            ordered.append(action);
    }
    for (const auto& action : actions_) {
        if (action->style() == AlertAction::Style::cancel)
            ordered.append(action);
    }
    return ordered;
}

void AlertController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("alertView"));
    root->setFixedWidth(style_ == Style::alert ? alertWidth : sheetWidth);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(16, 20, 16, 12);
    column->setSpacing(6);

    const bool sheet = style_ == Style::actionSheet;
    // An empty string is treated like a missing one, so no blank label takes room; a sheet's title
    // uses 13 pixels instead of 17.
    if (title_ && !title_->isEmpty())
        column->addWidget(makeLabel(*root, QStringLiteral("alertTitle"), *title_, sheet ? 13 : 17, true));
    if (message_ && !message_->isEmpty())
        column->addWidget(makeLabel(*root, QStringLiteral("alertMessage"), *message_, 13, false));
    column->addSpacing(8);

    auto* buttons = new QWidget(root);
    buttons->setObjectName(QStringLiteral("alertActions"));
    // Kept so that rebuildButtons can refill the box; its direction is set again on every rebuild.
    buttonLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, buttons);
    buttonLayout_->setContentsMargins(0, 0, 0, 0);
    buttonLayout_->setSpacing(4);
    column->addWidget(buttons);
    setView(root);
    rebuildButtons();
}

void AlertController::rebuildButtons()
{
    // Nothing is built before loadView has created the layout.
    if (!buttonLayout_)
        return;
    // The old buttons and every layout item, spacers included, are removed first, so repeated
    // rebuilds do not pile up.
    qDeleteAll(buttons_);
    buttons_.clear();
    while (QLayoutItem* item = buttonLayout_->takeAt(0))
        delete item;

    const auto ordered = displayOrder();
    // Only an alert with exactly two actions puts them side by side; one action, three or more,
    // and every sheet stack vertically.
    const bool sideBySide = style_ == Style::alert && ordered.size() == 2;
    buttonLayout_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QWidget* host = buttonLayout_->parentWidget();
    // Without a tint, the button box palette's Highlight colour is used.
    const QColor tint = tintColor_.value_or(host->palette().color(QPalette::Highlight));

    for (const auto& action : ordered) {
        const bool cancel = action->style() == AlertAction::Style::cancel;
        // In a sheet, a gap separates a cancel action from the buttons above it; there is no gap
        // when it would be the first button.
        if (cancel && style_ == Style::actionSheet && !buttons_.isEmpty())
            buttonLayout_->addSpacing(8);
        auto* button = new QPushButton(host);
        button->setObjectName(QStringLiteral("alertActionButton"));
        // A button would read '&' as a shortcut marker.
        button->setText(QString(action->title()).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setMinimumHeight(40);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText,
            action->style() == AlertAction::Style::destructive ? destructiveColor : tint);
        button->setPalette(palette);
        QFont font = button->font();
        font.setPixelSize(17);
        font.setWeight(cancel ? QFont::DemiBold : QFont::Normal);
        button->setFont(font);
        // The slot holds only a weak pointer; if the action no longer exists, a click does
        // nothing. Using this as the context ends the connection when the controller is destroyed.
        std::weak_ptr<AlertAction> weak = action;
        connect(button, &QPushButton::clicked, this, [this, weak] {
            if (auto chosen = weak.lock())
                choose(chosen);
        });
        buttonLayout_->addWidget(button);
        buttons_.append(button);
    }
}

void AlertController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // A kept alert can be shown again.
    chosen_ = false;
}

void AlertController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Enter presses the focused button: the one it takes without a focus, or the safe one.
    auto action = defaultAction();
    // With no single default action, the focus starts on the cancel action, or on no button when
    // there is none.
    if (!action)
        action = cancelAction();
    const auto ordered = displayOrder();
    // Buttons were appended in displayOrder's order, so index i in ordered and in buttons_ names
    // the same action.
    for (qsizetype i = 0; action && i < ordered.size() && i < buttons_.size(); ++i) {
        if (ordered.at(i) == action)
            buttons_.at(i)->setFocus(Qt::OtherFocusReason);
    }
}

void AlertController::choose(const std::shared_ptr<AlertAction>& action)
{
    // chosen_ ignores any further click or key until viewWillAppear clears it. The handler is
    // passed as dismiss's completion, and the lambda's copy of the shared pointer keeps the action
    // alive until then.
    if (chosen_)
        return;
    chosen_ = true;
    dismiss(true, [action] {
        if (action->handler())
            action->handler()(*action);
    });
}

bool AlertController::chooseIfAny(const std::shared_ptr<AlertAction>& action)
{
    if (!action)
        return false;
    choose(action);
    return true;
}

bool AlertController::escapePressed()
{
    return chooseIfAny(escapeAction());
}

bool AlertController::returnPressed()
{
    return chooseIfAny(defaultAction());
}

void AlertController::windowCloseRequested()
{
    // When no action answers Escape, the request falls back to ViewController's own handling.
    if (!chooseIfAny(escapeAction()))
        ViewController::windowCloseRequested();
}

} // namespace vimble
