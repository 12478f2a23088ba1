/*
 * Shows a network failure on a view as a confirm alert in the accent colour.
 */
#include "Network/ErrorAlert.h"

#include "Common/AccentColor.h"
#include "Common/NetworkError.h"
#include "Network/APIErrorHandlerViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

void showErrorAlert(APIErrorHandlerViewInput& view, const std::optional<QString>& title,
                    const std::optional<QString>& message, const NetworkError& error,
                    const std::optional<QString>& confirmTitle, AlertAction::Handler onConfirm)
{
    // Each missing part falls back: an empty title, the error's localized text as the message, and
    // the localized OK as the button title.
    view.showAlertWithConfirm(title.value_or(QString()), message.value_or(error.localizedText()), accentColor(),
                              confirmTitle.value_or(localizedString(Localizations::General::vimbleDialogOk)),
                              std::move(onConfirm));
}

} // namespace vimble
