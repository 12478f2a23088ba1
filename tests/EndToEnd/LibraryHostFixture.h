#pragma once

#include "EndToEnd/LocalServiceFixture.h"
#include "EntryObject.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Topics/TopicsVC.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace vimble::test {

/// The library as a host application shows it, against the local service: a host window of a
/// phone's proportions, with the pointer resting off it so nothing shows as hovered, animations
/// off, and the entry object over a device's services, presenting over whatever shows on top.
class LibraryHostFixture : public LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        if (HasFatalFailure())
            return;
        UiEnvironment::setAnimationsEnabled(false);
        QCursor::setPos(2000, 2000);
        host->setWindowTitle(QStringLiteral("Host"));
        host->resize(480, 720);
        host->show();
    }

    void TearDown() override
    {
        closeLibrary();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        library.manager_.reset();
        UiEnvironment::setAnimationsEnabled(true);
        LocalServiceFixture::TearDown();
    }

    /// The entry object over `library`, as a host's first use of the library prepares it.
    void openLibrary(const QString& deviceId) { openLibrary(library, deviceId); }
    /// The same over another device's services, connected to the local service here.
    void openLibrary(DeviceServices& device, const QString& deviceId)
    {
        if (!device.manager_)
            device.connect(service_->baseUrl());
        EntryObject::Environment environment;
        environment.identity = &device.identity;
        environment.deviceId = [deviceId] { return deviceId; };
        // The screens register with the run's identifier too, as the library's own constant is
        // the same for both.
        environment.makeContainer = [&device, deviceId](std::function<void()> closeLibrary) {
            ComposerEnvironment screens = device.environment();
            screens.deviceId = [deviceId] { return deviceId; };
            return EntryObject::makeLibraryContainer(screens, std::move(closeLibrary));
        };
        environment.topViewController = [this] {
            ViewController* top = KeyWindow::rootViewController(host.get());
            while (top && top->presentedViewController())
                top = top->presentedViewController();
            return top;
        };
        entry = std::make_unique<EntryObject>(environment);
        entry->prepare();
    }

    /// The host lets go of the entry object; the screens it showed go with it.
    void closeLibrary()
    {
        entry.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// The navigation container `depth` presentations above the host's window.
    BaseNavigationController* container(int depth = 0)
    {
        ViewController* screen = KeyWindow::rootViewController(host.get());
        for (int i = 0; i <= depth && screen; ++i)
            screen = screen->presentedViewController();
        return dynamic_cast<BaseNavigationController*>(screen);
    }
    TopicsVC* topicsScreen(int depth = 0)
    {
        return container(depth) ? dynamic_cast<TopicsVC*>(container(depth)->topViewController()) : nullptr;
    }
    QWidget* libraryWindow() { return container() ? container()->view()->window() : nullptr; }

    /// Lets queued work and painting run for a moment.
    static void settle()
    {
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
    }

    /// Saves what `window` shows now as build/screens/<name>.png.
    static void snap(const QString& name, QWidget* window)
    {
        ASSERT_NE(window, nullptr) << name.toStdString();
        settle();
        EXPECT_TRUE(saveScreenshot(*window, name)) << name.toStdString();
    }

    /// The button the bar of `navigation` shows for `item`.
    static QAbstractButton* barButton(BaseNavigationController* navigation, const std::shared_ptr<BarItem>& item)
    {
        if (!navigation || !item || !navigation->navigationBar())
            return nullptr;
        return qobject_cast<QAbstractButton*>(navigation->navigationBar()->widgetFor(*item));
    }

    static QMenu* openMenu()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        }
        return nullptr;
    }

    /// The library's device, apart from the fixture's own, with which tests act as another member.
    DeviceServices library;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::unique_ptr<EntryObject> entry;
};

} // namespace vimble::test
