#include "Platform/Dispatch/ApplicationQuit.h"

#include <QCoreApplication>

namespace vimble {

ApplicationQuit& ApplicationQuit::shared()
{
    static ApplicationQuit* quit = [] {
        auto* made = new ApplicationQuit();
        // A host that never runs the event loop, or destroys the application without quitting it.
        qAddPostRoutine([] { ApplicationQuit::shared().run(); });
        return made;
    }();
    quit->connectToApplication();
    return *quit;
}

void ApplicationQuit::connectToApplication()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    std::lock_guard lock(mutex_);
    if (connected_)
        return;
    connected_ = true;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, [this] { run(); });
}

void ApplicationQuit::add(Stage stage, Work work)
{
    {
        std::lock_guard lock(mutex_);
        // While the quit runs, it picks this up in its stage.
        if (!finished_) {
            (stage == Stage::windows ? windows_ : services_).push_back(std::move(work));
            return;
        }
    }
    // Whatever is made after the quit ends at once.
    work();
}

void ApplicationQuit::run()
{
    {
        std::lock_guard lock(mutex_);
        if (started_)
            return;
        started_ = true;
    }
    for (;;) {
        Work work;
        {
            std::lock_guard lock(mutex_);
            std::vector<Work>& stage = windows_.empty() ? services_ : windows_;
            if (stage.empty()) {
                finished_ = true;
                return;
            }
            work = std::move(stage.back());
            stage.pop_back();
        }
        work();
    }
}

bool ApplicationQuit::hasFinished() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

} // namespace vimble
