#pragma once

#include "Platform/Ui/Button.h"

#include <functional>

namespace vimble {

/// A button made in code that carries its own tap handler, run once for every click.
class StoredActionButton : public Button {
    Q_OBJECT

public:
    explicit StoredActionButton(std::function<void()> action, QWidget* parent = nullptr);

    /// What a click runs.
    void executeTapAction();

private:
    const std::function<void()> action_;
};

} // namespace vimble
