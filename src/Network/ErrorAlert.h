#pragma once

#include "Platform/Ui/AlertAction.h"

#include <QString>

#include <optional>

namespace vimble {

class APIErrorHandlerViewInput;
class NetworkError;

/// The error alert of the view actions: the title or an empty one, the message or the error's own
/// text, one confirm button (titled `confirmTitle`, else the OK text) that runs `onConfirm`.
void showErrorAlert(APIErrorHandlerViewInput& view, const std::optional<QString>& title,
                    const std::optional<QString>& message, const NetworkError& error,
                    const std::optional<QString>& confirmTitle = std::nullopt, AlertAction::Handler onConfirm = {});

} // namespace vimble
