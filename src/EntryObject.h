#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace vimble {

class UserDeviceStoring;
class ViewController;
struct ComposerEnvironment;

/// What stands behind `Vimble`: it presents the library's navigation container over the host's
/// top screen and closes it again, and it closes it when the session service logs out. Each
/// `show()` presents a container of its own, whose close button closes that one; a dismissal and
/// a forced logout close every one still shown. It holds them weakly, so a dismissal after the
/// user closed the library touches none of the host's screens.
class EntryObject {
public:
    struct Environment {
        /// The keychain's identity items; the shared storage when left empty.
        UserDeviceStoring* identity = nullptr;
        /// This run's device identifier.
        std::function<QString()> deviceId;
        /// Makes sure the local store's manager exists.
        std::function<void()> openStore;
        /// The navigation container with the library's first screen, whose close button calls
        /// `closeLibrary`.
        std::function<std::shared_ptr<ViewController>(std::function<void()> closeLibrary)> makeContainer;
        /// The screen to present over; none when the host shows nothing.
        std::function<ViewController*()> topViewController;
    };

    /// Over the shared store, keychain and the topics screen.
    static EntryObject& shared();

    /// The library's navigation container with the topics screen, built on `environment`.
    static std::shared_ptr<ViewController> makeLibraryContainer(const ComposerEnvironment& environment,
                                                                std::function<void()> closeLibrary);

    /// Also makes this the entry object a forced logout closes.
    explicit EntryObject(Environment environment);
    ~EntryObject();

    EntryObject(const EntryObject&) = delete;
    EntryObject& operator=(const EntryObject&) = delete;

    /// Opens the store's manager and keeps this run's device identifier when the keychain holds
    /// none; a kept identifier, readable or not, is never replaced here.
    void prepare();
    void show();
    /// Closes every container `show()` presented that is still on screen.
    void dismiss();
    /// Whether anything `show()` presented is still on screen.
    bool isShown() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vimble
