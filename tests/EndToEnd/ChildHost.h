#pragma once

#include "EndToEnd/DeviceServices.h"
#include "EntryObject.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Platform/Ui/KeyWindow.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "devservice/DevService.h"

#include "support/TestCertificates.h"

#include <QWidget>

#include <memory>

namespace vimble::test {

/// A host application in a child process, as a real one embeds the library: one window of its
/// own, the library's own store and defaults, and the local service in the same process.
class ChildHost {
public:
    /// Starts the service, shows the window and makes the entry object over it; false, with the
    /// reason in `error`, when the service does not start.
    bool start(const QString& deviceId, QString* error)
    {
        TestCertificates::trustTestAuthority();
        devservice::DevServiceOptions options;
        options.certificatePath = TestCertificates::serverCertificatePath();
        options.keyPath = TestCertificates::serverKeyPath();
        options.seed = true;
        service = std::make_unique<devservice::DevService>(options);
        if (!service->start(error))
            return false;
        manager = std::make_unique<NetworkManager>(device.tokens, device.status, device.requests,
                                                   NetworkManager::Configuration { .baseUrl = service->baseUrl() });

        window.setWindowTitle(QStringLiteral("Host"));
        window.resize(480, 720);
        window.show();

        EntryObject::Environment environment;
        environment.identity = &device.identity;
        environment.deviceId = [deviceId] { return deviceId; };
        environment.openStore = [] { CoreDataManager::shared(); };
        environment.makeContainer = [this](std::function<void()> closeLibrary) {
            ComposerEnvironment composers;
            composers.networkManager = manager.get();
            composers.tokens = &device.tokens;
            composers.identity = &device.identity;
            composers.renewal = &device.renewal;
            composers.keychain = &device.keyChain;
            return EntryObject::makeLibraryContainer(composers, std::move(closeLibrary));
        };
        environment.topViewController = [this] { return KeyWindow::rootViewController(&window); };
        entry = std::make_unique<EntryObject>(environment);
        entry->prepare();
        return true;
    }

    /// The library's navigation container over the window; none while it is not shown.
    BaseNavigationController* container()
    {
        ViewController* root = KeyWindow::rootViewController(&window);
        return root ? dynamic_cast<BaseNavigationController*>(root->presentedViewController()) : nullptr;
    }

    /// The library's top screen, when it is a `Screen`.
    template <class Screen>
    Screen* topScreen()
    {
        BaseNavigationController* shown = container();
        return shown ? dynamic_cast<Screen*>(shown->topViewController()) : nullptr;
    }

    // The keychain and connectivity are the test's; the store and the defaults the library's own.
    DeviceSession device;
    std::unique_ptr<devservice::DevService> service;
    std::unique_ptr<NetworkManager> manager;
    QWidget window;
    std::unique_ptr<EntryObject> entry;
};

} // namespace vimble::test
