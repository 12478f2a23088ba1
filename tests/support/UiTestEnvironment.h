#pragma once

#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/PresentationWindow.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewController.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vimble::testing {

/// Widget tests: virtual time, no slide animations, and a shown host window to present over.
/// The host window goes first on tear-down, taking every presentation over it along.
class UiTest : public ::testing::Test {
public:
    UiTest()
    {
        UiEnvironment::setScheduler(&scheduler);
        UiEnvironment::setAnimationsEnabled(false);
        host->resize(800, 600);
        host->move(100, 100);
        host->show();
    }

    ~UiTest() override
    {
        host.reset();
        UiEnvironment::setAnimationsEnabled(true);
        UiEnvironment::setScheduler(nullptr);
    }

    /// The screen that stands for the host window.
    ViewController& hostScreen() { return *KeyWindow::rootViewController(host.get()); }

    static QList<PresentationWindow*> openWindows() { return PresentationWindow::openWindows(); }

    FakeScheduler scheduler;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
};

/// Closes `window` as a person does, from the window manager's close button: a close the
/// application did not ask for itself.
inline void closeAsTheUser(QWidget& window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

/// A screen that writes its life cycle into a shared log as "<name>.<event>".
class RecordingScreen : public ViewController {
public:
    RecordingScreen(std::string name, std::vector<std::string>& log)
        : name_(std::move(name))
        , log_(log)
    {
    }

    const std::string& name() const { return name_; }

protected:
    void viewDidLoad() override { record("viewDidLoad"); }
    void viewWillAppear(bool) override { record("viewWillAppear"); }
    void viewDidAppear(bool) override { record("viewDidAppear"); }
    void viewWillDisappear(bool) override { record("viewWillDisappear"); }
    void viewDidDisappear(bool) override { record("viewDidDisappear"); }

    void record(const std::string& event) { log_.push_back(name_ + "." + event); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

} // namespace vimble::testing
