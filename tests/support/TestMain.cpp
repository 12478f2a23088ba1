#include "support/ChildProcess.h"

#include <QApplication>

#include <gtest/gtest.h>

// One application object for every test executable; widget tests need it and the others
// need its event loop for the main scheduler.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VimbleTests"));
    if (const auto exitCode = vimble::test::ChildProcess::runFromCommandLine(QCoreApplication::arguments()))
        return *exitCode;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
