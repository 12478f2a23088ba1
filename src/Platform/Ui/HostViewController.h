#pragma once

#include "Platform/Ui/ViewController.h"

#include <QPointer>

namespace vimble {

/// Stands for one of the host application's own windows so the library can present over it.
/// The window stays the host's: it is never deleted, restyled or reparented here.
class HostViewController final : public ViewController {
    Q_OBJECT

public:
    explicit HostViewController(QWidget& window);

    QWidget* hostWindow() const { return hostWindow_; }

protected:
    void loadView() override;

private:
    QPointer<QWidget> hostWindow_;
};

} // namespace vimble
