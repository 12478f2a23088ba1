#include "EndToEnd/ChildHost.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/Topics/TopicsVC.h"

#include "support/ChildProcess.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace vimble;
using namespace vimble::test;

namespace {

const char* const kHostLine = "the host's own warning after the send";

/// The host's own logging: every message on stderr, marked as the host's.
void hostLogHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "host log: %s\n", qPrintable(message));
}

int sendFailed(const char* what)
{
    std::fprintf(stderr, "host: %s\n", what);
    return 3;
}

/// A host with a message handler of its own opens the library against the local service, opens
/// the first topic's thread and sends a message from it, with the library's own sent sound.
int sendFromThread(const QStringList&)
{
    qInstallMessageHandler(hostLogHandler);
    UiEnvironment::setAnimationsEnabled(false);
    ChildHost host;
    QString error;
    if (!host.start(QStringLiteral("5A1E0B2C-0000-4000-8000-0000000050D0"), &error))
        return sendFailed(qPrintable(error));
    host.entry->show();

    if (!waitUntil([&host] {
            auto* screen = host.topScreen<TopicsVC>();
            return screen && screen->tableView(TopicType::all)->numberOfRows(0) > 0;
        }))
        return sendFailed("no topics");
    // The seeded welcome topic, which has messages.
    TableView& topics = *host.topScreen<TopicsVC>()->tableView(TopicType::all);
    std::optional<IndexPath> welcome;
    for (int row = 0; row < topics.numberOfRows(0) && !welcome; ++row) {
        topics.scrollToRow(IndexPath { 0, row }, TableView::ScrollPosition::none, false);
        topics.layoutIfNeeded();
        QWidget* cell = topics.cellForRow(IndexPath { 0, row });
        auto* title = cell ? cell->findChild<QLabel*>(QStringLiteral("titleLabel")) : nullptr;
        if (title && title->text() == QLatin1String("Welcome to Vimble"))
            welcome = IndexPath { 0, row };
    }
    if (!welcome)
        return sendFailed("no welcome topic");
    QTest::mouseClick(topics.viewport(), Qt::LeftButton, {}, topics.rectForRow(*welcome).center() - topics.contentOffset());
    if (!waitUntil([&host] {
            auto* thread = host.topScreen<TopicDetailVC>();
            return thread && thread->tableView()->numberOfRows(0) > 0;
        }))
        return sendFailed("no thread");
    TopicDetailVC& thread = *host.topScreen<TopicDetailVC>();
    const int before = thread.tableView()->numberOfRows(0);
    thread.inputTextView()->setFocus();
    QTest::keyClicks(thread.inputTextView(), QStringLiteral("Sent on a quiet machine"));
    if (!waitUntil([&thread] { return thread.sendMessageButton()->isVisible(); }))
        return sendFailed("no send button");
    thread.sendMessageButton()->click();
    if (!waitUntil([&thread, before] { return thread.tableView()->numberOfRows(0) == before + 1; }))
        return sendFailed("the message was not sent");
    // A sound would load, and look for its device, on a thread of its own.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    qWarning("%s", kHostLine);
    // The host quits as hosts do, so the library closes its store and threads.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

const bool sendEntryRegistered = ChildProcess::registerEntry("send-without-sound-server", sendFromThread);

/// A loopback port nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

TEST(SentSound, ASendWithoutASoundServerPrintsNothingOfItAndTheHostsLoggingStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A runtime folder of its own holds no sound server's socket, and the server named is not there:
    // no socket at all, or a port that refuses, which the backend reports in other words.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("runtime")));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList servers { QStringLiteral("unix:") + folder.filePath(QStringLiteral("no-server")),
                                QStringLiteral("tcp:127.0.0.1:%1").arg(closedPort()) };
    for (const QString& server : servers) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("PULSE_SERVER"), server);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));

        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QCoreApplication::applicationFilePath(), ChildProcess::argumentsFor("send-without-sound-server", {}));
        ASSERT_TRUE(host.waitForStarted());
        ASSERT_TRUE(host.waitForFinished(int(2 * waitLimit.count())));
        const QString printed = QString::fromLocal8Bit(host.readAllStandardError());
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << server.toStdString();
        EXPECT_EQ(host.exitCode(), 0) << server.toStdString() << "\n" << printed.toStdString();

        static const QRegularExpression sound(QStringLiteral("pulse|audio|sound"), QRegularExpression::CaseInsensitiveOption);
        const QStringList soundLines = printed.split(QLatin1Char('\n')).filter(sound);
        EXPECT_TRUE(soundLines.isEmpty()) << server.toStdString() << "\n" << soundLines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("host log: ") + QLatin1String(kHostLine)))
            << server.toStdString() << "\n" << printed.toStdString();
    }
}

} // namespace
