#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace vimble {

/// What the library ends when the application quits: once, when the application is about to quit
/// (its event loop has ended, Qt is still whole), or when the application object goes without
/// that signal; never during static destruction. The windows close first, so the screens end
/// before the services they use stop; within a stage, what was added last ends first.
class ApplicationQuit {
public:
    enum class Stage { windows, services };
    using Work = std::function<void()>;

    /// Tied to the application object; never destroyed.
    static ApplicationQuit& shared();

    ApplicationQuit() = default;
    ApplicationQuit(const ApplicationQuit&) = delete;
    ApplicationQuit& operator=(const ApplicationQuit&) = delete;

    /// Runs `work` when the application quits; at once when it already has.
    void add(Stage stage, Work work);
    /// Runs the work added so far and whatever that work adds; later calls do nothing.
    void run();
    /// Whether the quit is over, so that work added now runs at once.
    bool hasFinished() const;

private:
    void connectToApplication();

    mutable std::mutex mutex_;
    std::vector<Work> windows_;
    std::vector<Work> services_;
    bool started_ = false;
    bool finished_ = false;
    bool connected_ = false;
};

} // namespace vimble
