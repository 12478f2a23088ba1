/*
 * Builds alert controllers for the four alert forms and shows them on the UI scheduler instead of
 * inside the call. The general alert and the decide dialog go through presentOnNextTurn, which
 * posts to the next turn and holds the screen strongly when a shared pointer owns it. The confirm
 * alert is posted after confirmDelay and holds only a weak guard. Every posted task checks that
 * guard first, so a receiver destroyed in the meantime shows nothing.
 */
#include "Common/AlertShowable.h"

#include "Common/NetworkError.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewController.h"

#include <QPointer>

namespace vimble {

namespace {

/// A weak handle on the receiver, and a strong one when it is a screen owned by a shared pointer.
struct Receiver {
    // Null when the presentable is not a QObject, so such a receiver never presents anything. A
    // QPointer also becomes null once its object is destroyed.
    QPointer<QObject> guard;
    // Keeps a shared-pointer-owned screen alive until the posted task has run, so its guard stays
    // set.
    std::shared_ptr<ViewController> keepAlive;
};

Receiver receiverOf(Presentable* presentable, bool strong)
{
    Receiver receiver;
    receiver.guard = dynamic_cast<QObject*>(presentable);
    if (strong) {
        // The lock yields empty for a screen not owned by a shared pointer; only the weak guard
        // then applies.
        if (auto* screen = dynamic_cast<ViewController*>(presentable))
            receiver.keepAlive = screen->weak_from_this().lock();
    }
    return receiver;
}

} // namespace

void AlertShowable::showAlertWithConfirm(std::optional<QString> title, std::optional<QString> message,
    std::optional<QColor> tintColor, std::optional<QString> confirmTitle, AlertAction::Handler completion)
{
    auto alert = std::make_shared<AlertController>(std::move(title), std::move(message), AlertController::Style::alert);
    alert->setTintColor(tintColor);
    alert->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    alert->addAction(std::make_shared<AlertAction>(
        confirmTitle.value_or(QString()), AlertAction::Style::defaultStyle, std::move(completion)));

    // Weak only: if the screen goes away during the 200 ms wait, the alert is dropped.
    Receiver receiver = receiverOf(this, false);
    // Dereferenced only after the guard shows the object still exists.
    Presentable* self = this;
    UiEnvironment::scheduler().postAfter(confirmDelay, [receiver, self, alert] {
        if (receiver.guard)
            self->present(alert, true);
    });
}

void AlertShowable::showAlert(std::optional<QString> title, std::optional<QString> message,
    AlertController::Style style, std::optional<QColor> tintColor, QList<std::shared_ptr<AlertAction>> actions,
    Completion completion)
{
    auto alert = alertController(std::move(title), std::move(message), style, actions);
    alert->setTintColor(tintColor);
    alert->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    presentOnNextTurn(std::move(alert), std::move(completion));
}

void AlertShowable::showDecideDialog(std::optional<QString> title, std::optional<QString> message,
    std::optional<QColor> tintColor, std::optional<QString> confirmTitle, std::optional<QString> declineTitle,
    AlertAction::Handler declineCompletion, AlertAction::Handler confirmCompletion)
{
    auto alert = std::make_shared<AlertController>(std::move(title), std::move(message), AlertController::Style::alert);
    alert->setTintColor(tintColor);
    alert->addAction(std::make_shared<AlertAction>(
        confirmTitle.value_or(QString()), AlertAction::Style::defaultStyle, std::move(confirmCompletion)));
    alert->addAction(std::make_shared<AlertAction>(
        declineTitle.value_or(QString()), AlertAction::Style::cancel, std::move(declineCompletion)));
    // No completion: nothing runs when the dialog appears.
    presentOnNextTurn(std::move(alert), {});
}

void AlertShowable::showAlert(const NetworkError& error)
{
    // An empty action list makes alertController add the lone OK button.
    showAlert(QString(), error.localizedText(), AlertController::Style::alert, accentColor(), {}, {});
}

std::shared_ptr<AlertController> AlertShowable::alertController(std::optional<QString> title,
    std::optional<QString> message, AlertController::Style style, const QList<std::shared_ptr<AlertAction>>& actions)
{
    auto alert = std::make_shared<AlertController>(std::move(title), std::move(message), style);
    // The default OK button has no handler, so tapping it only dismisses the alert.
    if (actions.isEmpty()) {
        alert->addAction(std::make_shared<AlertAction>(
            localizedString(Localizations::General::vimbleDialogOk), AlertAction::Style::defaultStyle));
    }
    for (const auto& action : actions)
        alert->addAction(action);
    alert->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    alert->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    return alert;
}

void AlertShowable::presentOnNextTurn(std::shared_ptr<AlertController> alert, Completion completion)
{
    // Strong capture here, unlike the confirm alert: the screen outlives the wait, so the alert
    // still appears.
    Receiver receiver = receiverOf(this, true);
    Presentable* self = this;
    UiEnvironment::scheduler().post([receiver, self, alert = std::move(alert), completion = std::move(completion)] {
        if (receiver.guard)
            self->present(alert, true, completion);
    });
}

} // namespace vimble
