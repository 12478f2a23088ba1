/*
 * Lends an existing host window as the controller's view without taking ownership.
 */
#include "Platform/Ui/HostViewController.h"

#include <QWidget>

namespace vimble {

HostViewController::HostViewController(QWidget& window)
    : hostWindow_(&window)
{
}

void HostViewController::loadView()
{
    if (hostWindow_)
        setView(hostWindow_, false);
}

} // namespace vimble
