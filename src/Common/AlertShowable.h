#pragma once

#include "Common/AccentColor.h"
#include "Common/Presentable.h"
#include "Platform/Ui/AlertAction.h"
#include "Platform/Ui/AlertController.h"
#include "Resources/Localizations.h"

#include <QColor>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace vimble {

class NetworkError;

/// The four alert forms every screen offers. None of them shows inside the call: the general
/// alert and the decide dialog appear on a later turn of the main loop, the confirm alert 0.2 s
/// later. Adopters are view controllers (QObjects); the confirm alert holds them weakly.
class AlertShowable : public virtual Presentable {
public:
    static constexpr std::chrono::milliseconds confirmDelay { 200 };

    /// One default-style button whose handler is `completion`; shown light, 0.2 s later, and not
    /// at all once the receiver is gone.
    virtual void showAlertWithConfirm(std::optional<QString> title, std::optional<QString> message,
        std::optional<QColor> tintColor = accentColor(), std::optional<QString> confirmTitle = std::nullopt,
        AlertAction::Handler completion = {});

    /// The given actions in order, or a single OK button that only closes the alert. `completion`
    /// runs once the alert is on screen, not when a button is tapped.
    virtual void showAlert(std::optional<QString> title, std::optional<QString> message,
        AlertController::Style style = AlertController::Style::alert, std::optional<QColor> tintColor = accentColor(),
        QList<std::shared_ptr<AlertAction>> actions = {}, Completion completion = {});

    /// The confirm button first (default style), the decline button second (cancel style).
    virtual void showDecideDialog(std::optional<QString> title, std::optional<QString> message,
        std::optional<QColor> tintColor = accentColor(),
        std::optional<QString> confirmTitle = localizedString(Localizations::General::vimbleDialogOk),
        std::optional<QString> declineTitle = localizedString(Localizations::General::vimbleCancel),
        AlertAction::Handler declineCompletion = {}, AlertAction::Handler confirmCompletion = {});

    /// The error's text under an empty title, with the single OK button.
    virtual void showAlert(const NetworkError& error);

protected:
    ~AlertShowable() override = default;

private:
    static std::shared_ptr<AlertController> alertController(std::optional<QString> title,
        std::optional<QString> message, AlertController::Style style, const QList<std::shared_ptr<AlertAction>>& actions);
    void presentOnNextTurn(std::shared_ptr<AlertController> alert, Completion completion);
};

} // namespace vimble
