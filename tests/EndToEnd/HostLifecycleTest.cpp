#include "API/FilesAPIService.h"
#include "API/TopicsAPIService.h"
#include "EndToEnd/ChildHost.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Store/SqlStore.h"
#include "Platform/Ui/TableView.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Presentation/Topics/TopicsVC.h"
#include "devservice/ServiceControl.h"

#include "support/ChildProcess.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/ProcessThreads.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <cstdio>

using namespace vimble;
using namespace vimble::test;

namespace {

constexpr qint64 kWrittenTopicId = 990'001;
constexpr int kWrittenMessages = 3'000;

/// What the host does between opening the library and quitting.
enum class Before {
    /// The library is open with its topics.
    nothing,
    /// The person opened a topic's thread.
    openThread,
    /// The host dismissed the library.
    dismissal,
    /// The host quits right after `show()`, before any answer came.
    nothingYet,
    /// A read is on its way and the service holds its answer.
    heldAnswer,
    /// An upload is on its way and the service holds its answer.
    heldUpload,
    /// A large write has just been queued on the store.
    storeWrite,
};

struct LifecycleCase {
    const char* name;
    Before before;
    /// Ends the event loop with `exit()`, which closes no window, rather than `quit()`.
    bool exits = false;
};

void PrintTo(const LifecycleCase& c, std::ostream* os)
{
    *os << c.name;
}

int fail(const char* what)
{
    std::fprintf(stderr, "host: %s\n", what);
    return 3;
}

/// The names of the library's threads still running in this process.
QStringList libraryThreads()
{
    QStringList names = threadNames();
    names.removeIf([](const QString& name) {
        return !name.startsWith(QLatin1String("vimble.")) && !name.startsWith(QLatin1String("topicDetail."))
            && name != QLatin1String("Keychain");
    });
    return names;
}

/// A host application with one window of its own: it opens the library over that window against
/// the local service, with the library's own store and defaults, does what the case says and
/// quits. Its exit code is the event loop's. Nothing here touches Qt SQL before the library does,
/// as in a host.
int runHost(const QStringList& arguments)
{
    const auto before = static_cast<Before>(arguments.value(0).toInt());
    const bool exits = arguments.value(1) == QLatin1String("exit");

    ChildHost host;
    QString error;
    if (!host.start(QStringLiteral("5A1E0B2C-0000-4000-8000-00000000L1FE"), &error))
        return fail(qPrintable(error));
    TopicsAPIService topics(*host.manager);
    FilesAPIService files(*host.manager);
    host.entry->show();

    if (before != Before::nothingYet) {
        const bool topicsShown = waitUntil([&host] {
            auto* screen = host.topScreen<TopicsVC>();
            return screen && screen->tableView(TopicType::all)->numberOfRows(0) > 0;
        });
        if (!topicsShown)
            return fail("no topics");
    }

    switch (before) {
    case Before::nothing:
    case Before::nothingYet:
        break;
    case Before::dismissal:
        host.entry->dismiss();
        break;
    case Before::openThread: {
        TableView& table = *host.topScreen<TopicsVC>()->tableView(TopicType::all);
        table.layoutIfNeeded();
        const QPoint point = table.rectForRow(IndexPath { 0, 0 }).center() - table.contentOffset();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, point);
        if (!waitUntil([&host] { return host.topScreen<TopicDetailVC>() != nullptr; }))
            return fail("no thread");
        break;
    }
    case Before::heldAnswer:
    case Before::heldUpload: {
        // Sent with the session the library registered for its topics.
        const bool upload = before == Before::heldUpload;
        host.service->control().failNext(upload ? "POST" : "GET", upload ? "/v1/files/upload" : "/v1/chats/window", 1,
                                   devservice::Fault::held(false));
        if (upload)
            files.uploadFile(UploadFileRequest { QByteArray(256 * 1024, 'x') }, nullptr, [](const APIFile&) { }, {});
        else
            topics.getTopics(GetTopicsRequest {}, nullptr, [](const APITopics&) { }, {});
        if (!waitUntil([&host] { return !host.service->control().idle(); }))
            return fail("the request never reached the service");
        break;
    }
    case Before::storeWrite: {
        APITopic topic;
        topic.id = kWrittenTopicId;
        topic.title = QStringLiteral("Written at quit");
        CoreDataService& storage = CoreDataService::background();
        TopicsProvider().update({ topic, 0 }, storage);
        QList<MessageUpdate> updates;
        for (int i = 0; i < kWrittenMessages; ++i) {
            APIMessage message;
            message.id = kWrittenTopicId * 10'000 + i;
            message.authorId = 1;
            message.type = QStringLiteral("text");
            message.content = QStringLiteral("message %1").arg(i);
            message.chatId = kWrittenTopicId;
            message.createdAt = message.updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + i, QTimeZone::utc());
            updates.append({ message, kWrittenTopicId });
        }
        MessagesProvider().updateAll(updates, storage);
        break;
    }
    }

    // As a host's quit action does it: from inside the running event loop.
    QTimer::singleShot(0, qApp, [exits] {
        if (exits)
            QCoreApplication::exit(0);
        else
            QCoreApplication::quit();
    });
    const int exitCode = QCoreApplication::exec();
    // The library ended its threads when the application was about to quit.
    if (const QStringList left = libraryThreads(); !left.isEmpty())
        return fail(qPrintable(QStringLiteral("threads left after the quit: ") + left.join(QStringLiteral(", "))));
    return exitCode;
}

const bool registered = ChildProcess::registerEntry("host-lifecycle", runHost);

class HostLifecycleTest : public ::testing::TestWithParam<LifecycleCase> { };

TEST_P(HostLifecycleTest, TheHostQuitsAtOnceAndExitsCleanly)
{
    ASSERT_TRUE(registered);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The library's store and defaults live under the host's own data and settings folders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath("data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath("config"));

    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QCoreApplication::applicationFilePath(),
               ChildProcess::argumentsFor("host-lifecycle", { QString::number(int(GetParam().before)),
                                                              GetParam().exits ? QStringLiteral("exit") : QString() }));
    ASSERT_TRUE(host.waitForStarted());
    // Starting the service and showing the topics takes a few seconds, and quitting must not add
    // to it; a host still running twice as long as a test waits for anything hangs.
    if (!host.waitForFinished(int(2 * waitLimit.count()))) {
        host.kill();
        host.waitForFinished();
        FAIL() << "the host did not quit";
    }
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << "the host crashed on its way out";
    EXPECT_EQ(host.exitCode(), 0);

    // What the library wrote is whole, and the store opens as it was left.
    ConsoleCapture console;
    const QString storePath
        = folder.filePath("data/") + QCoreApplication::applicationName() + QStringLiteral("/VimbleDatabase.sqlite");
    CoreDataManager reopened(storePath);
    CoreDataService storage(reopened.backgroundContext());
    EXPECT_TRUE(console.linesStartingWith("CDERROR").isEmpty()) << console.lines().join('\n').toStdString();
    EXPECT_FALSE(storage.moc()->isInMemory());
    const qsizetype written
        = DataProvider<Message>().allObjects(storage, Message::Predicate::topicId(kWrittenTopicId), {}).size();
    EXPECT_TRUE(written == 0 || written == kWrittenMessages) << written << " messages of one write";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostLifecycleTest,
                         ::testing::Values(LifecycleCase { "QuitWithTheLibraryOpen", Before::nothing },
                                           LifecycleCase { "QuitWithAThreadOpen", Before::openThread },
                                           LifecycleCase { "ExitWithAThreadOpen", Before::openThread, true },
                                           LifecycleCase { "DismissThenQuit", Before::dismissal },
                                           LifecycleCase { "QuitRightAfterShow", Before::nothingYet },
                                           LifecycleCase { "QuitWithAnAnswerHeld", Before::heldAnswer },
                                           LifecycleCase { "QuitWithAnUploadHeld", Before::heldUpload },
                                           LifecycleCase { "QuitWithAStoreWriteQueued", Before::storeWrite }),
                         [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

} // namespace
