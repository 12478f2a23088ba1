// From `show()` to the first topic row on screen, with the topics already in the store and a
// service that accepts connections but never answers, beside a bare window that reads the same
// rows with one SQL query and paints them. Both open the store file anew each time; the ratio of
// the two is reported as a counter. A third window reads the rows the same way but builds each
// row of plain Qt widgets, one for each part a topic row shows: what a row of widgets costs at
// the least.

#include "BenchSupport.h"

#include "EntryObject.h"
#include "Network/KeyChain.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkRequestsStorage.h"
#include "Network/NetworkStatus.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Store/StoreContext.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/Topics/TopicTableCell.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>

using namespace vimble;

namespace {

constexpr int kStoredTopics = 200;
constexpr int kAuthors = 20;
constexpr qint64 kHolder = 1;

/// Runs the event loop until `done` holds; false when ten seconds pass first.
bool runUntil(const std::function<bool()>& done)
{
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] { timedOut = true; });
    guard.start(std::chrono::seconds(10));
    while (!done() && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

/// Notices the first paint the application delivers to a topic row.
class FirstRowPaint : public QObject {
public:
    FirstRowPaint() { qApp->installEventFilter(this); }
    ~FirstRowPaint() override { qApp->removeEventFilter(this); }

    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TopicTableCell*>(watched))
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

/// A service that takes connections and says nothing on them.
class SilentService {
public:
    SilentService()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                socket->setParent(&server_);
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort())); }

private:
    QTcpServer server_;
};

/// The rows as the bare window shows them: what one topic row shows.
struct BareRow {
    QString author;
    QString title;
    qint64 messages = 0;
};

/// A window that paints rows of text read straight from the store file.
class BareTopicsWindow : public QWidget {
public:
    BareTopicsWindow(QList<BareRow> rows, QSize size)
        : rows_(std::move(rows))
    {
        resize(size);
    }

    bool paintedARow() const { return paintedARow_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int lineHeight = fontMetrics().height();
        int y = 8;
        for (const BareRow& row : rows_) {
            if (y > height())
                break;
            painter.setPen(Qt::gray);
            painter.drawText(16, y + lineHeight, row.author);
            painter.setPen(Qt::black);
            painter.drawText(16, y + 2 * lineHeight + 4, row.title);
            painter.setPen(Qt::gray);
            painter.drawText(16, y + 3 * lineHeight + 8, QStringLiteral("%1 msg.").arg(row.messages));
            y += 3 * lineHeight + 24;
            paintedARow_ = true;
        }
    }

private:
    QList<BareRow> rows_;
    bool paintedARow_ = false;
};

/// A window of rows made of plain widgets, as many as fit, each with the parts a topic row
/// shows: the upper line (a hidden new mark of an icon and a text, author, time), a hidden photo,
/// the title, the lower line (icon, count, last time), the actions button and the separator.
class WidgetRowsWindow : public QWidget {
public:
    WidgetRowsWindow(const QList<BareRow>& rows, QSize size)
    {
        resize(size);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        int height = 0;
        for (const BareRow& row : rows) {
            if (height > size.height())
                break;
            QWidget* widget = makeRow(row);
            column->addWidget(widget);
            height += widget->sizeHint().height();
        }
        column->addStretch();
    }

    bool paintedARow() const { return paintedARow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->property("row").toBool())
            paintedARow_ = true;
        return false;
    }

private:
    QWidget* makeRow(const BareRow& row)
    {
        auto* widget = new QWidget(this);
        widget->setProperty("row", true);
        widget->installEventFilter(this);
        auto* rowLayout = new QVBoxLayout(widget);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        auto* content = new QHBoxLayout;
        content->setContentsMargins(16, 12, 8, 12);
        rowLayout->addLayout(content);
        auto* stack = new QVBoxLayout;
        content->addLayout(stack);
        auto* top = new QHBoxLayout;
        stack->addLayout(top);
        auto* newMark = new QWidget(widget);
        auto* newLayout = new QHBoxLayout(newMark);
        newLayout->addWidget(new QLabel(newMark));
        newLayout->addWidget(new QLabel(QStringLiteral("New"), newMark));
        newMark->hide();
        top->addWidget(newMark);
        top->addWidget(new QLabel(row.author, widget));
        top->addWidget(new QLabel(QStringLiteral("now"), widget));
        top->addStretch();
        auto* photo = new QLabel(widget);
        photo->hide();
        stack->addWidget(photo);
        auto* title = new QLabel(row.title, widget);
        title->setWordWrap(true);
        stack->addWidget(title);
        auto* bottom = new QHBoxLayout;
        stack->addLayout(bottom);
        bottom->addWidget(new QLabel(widget));
        bottom->addWidget(new QLabel(QStringLiteral("%1 msg.").arg(row.messages), widget));
        bottom->addWidget(new QLabel(QStringLiteral("Last message now"), widget));
        bottom->addStretch();
        content->addWidget(new QPushButton(QStringLiteral("..."), widget), 0, Qt::AlignTop);
        auto* separator = new QWidget(widget);
        separator->setFixedHeight(1);
        rowLayout->addWidget(separator);
        return widget;
    }

    bool paintedARow_ = false;
};

/// The rows a bare window shows, read with one SQL query from the store file at `path`.
QList<BareRow> readBareRows(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT u.displayName, t.title, t.messageCount FROM Topic t "
                       "LEFT JOIN User u ON u.id = t.topicHolder WHERE t.isDeletedTopic = 0 "
                       "ORDER BY t.contentUpdatedAt DESC LIMIT ?1",
                       -1, &select, nullptr);
    sqlite3_bind_int(select, 1, kStoredTopics);
    QList<BareRow> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.append({ QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))),
                      sqlite3_column_int64(select, 2) });
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

/// The store file and session of a device that used the library before: topics stored, the
/// account holder and its session recorded.
class WarmDevice {
public:
    WarmDevice()
    {
        CoreDataManager manager(storePath());
        CoreDataService storage(manager.backgroundContext());
        UsersProvider users;
        for (qint64 id = 1; id <= kAuthors; ++id) {
            APIUser author;
            author.id = id;
            author.uid = QStringLiteral("author_%1").arg(id);
            author.displayName = QStringLiteral("Author %1").arg(id);
            author.createdAt = author.updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
            users.update(author, storage);
        }
        TopicsProvider topics;
        for (qint64 id = 1; id <= kStoredTopics; ++id) {
            APITopic topic;
            topic.id = id;
            topic.authorId = 1 + id % kAuthors;
            topic.title = QStringLiteral("Topic %1 about something people talk about").arg(id);
            topic.createdAt = topic.updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + id, QTimeZone::utc());
            topic.contentUpdatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + id * 60'000, QTimeZone::utc());
            topic.messagesCount = id % 17;
            topics.update({ topic, topic.authorId }, storage);
        }
        storage.moc()->performAndWait([](StoreContext&) { });

        cache.setAccountHolderId(kHolder);
        cache.setAllTopicsOffset(kStoredTopics);
        identity.save(UserDeviceModel { QStringLiteral("author_1") }, UserDeviceData::uid);
        identity.save(UserDeviceModel { QStringLiteral("BENCH-DEVICE") }, UserDeviceData::deviceId);
        tokens.save(TokenModel { QStringLiteral("access") }, Token::access);
        tokens.save(TokenModel { QStringLiteral("refresh") }, Token::refresh);
        host.resize(480, 720);
        host.show();
    }

    QString storePath() const { return folder.filePath(QStringLiteral("VimbleDatabase.sqlite")); }

    /// Seconds from `show()` to the first topic row painted.
    double showLibrary()
    {
        CoreDataManager store(storePath());
        CoreDataService storage(store.backgroundContext());
        ComposerEnvironment environment;
        environment.networkManager = &manager;
        environment.tokens = &tokens;
        environment.identity = &identity;
        environment.renewal = &renewal;
        environment.appCache = &cache;
        environment.storage = &storage;
        EntryObject::Environment entryEnvironment;
        entryEnvironment.identity = &identity;
        entryEnvironment.deviceId = [] { return QStringLiteral("BENCH-DEVICE"); };
        entryEnvironment.makeContainer = [&environment](std::function<void()> closeLibrary) {
            return EntryObject::makeLibraryContainer(environment, std::move(closeLibrary));
        };
        entryEnvironment.topViewController = [this] { return KeyWindow::rootViewController(&host); };
        EntryObject entry(entryEnvironment);

        const double seconds = showToFirstRow(entry);
        entry.dismiss();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seconds;
    }

    /// The timed part alone, a function of its own so that a profiler can be told to count only it.
    [[gnu::noinline]] static double showToFirstRow(EntryObject& entry)
    {
        FirstRowPaint row;
        QElapsedTimer timer;
        timer.start();
        entry.show();
        const bool painted = runUntil([&row] { return row.painted(); });
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        return painted ? seconds : -1;
    }

    /// Seconds from opening the store file to the first row painted in a bare window, and in a
    /// window whose rows are widgets.
    double showBareWindow() { return readAndPaint<BareTopicsWindow>(); }
    double showWidgetRows() { return readAndPaint<WidgetRowsWindow>(); }

    /// The timed part alone; the window it shows is closed untimed.
    template <class Window>
    [[gnu::noinline]] double readAndPaint()
    {
        std::unique_ptr<Window> window;
        QElapsedTimer timer;
        timer.start();
        window = std::make_unique<Window>(readBareRows(storePath()), host.size());
        window->show();
        const bool painted = runUntil([&window] { return window->paintedARow(); });
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        return painted ? seconds : -1;
    }

private:
    QTemporaryDir folder;
    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    NetworkRequestsStorage requests;
    UserDefaults defaults;
    AppCache cache { defaults };
    SessionRenewal renewal;
    SilentService service;
    NetworkManager manager { tokens, NetworkStatus::shared(), requests,
                             NetworkManager::Configuration { .baseUrl = service.url() } };
    QWidget host;
};

void showToFirstTopicRow(benchmark::State& state)
{
    UiEnvironment::setAnimationsEnabled(false);
    WarmDevice device;
    // Once each untimed: the first pass of either loads fonts and plugins both then share.
    device.showLibrary();
    device.showBareWindow();
    device.showWidgetRows();
    double library = 0;
    double bare = 0;
    double widgetRows = 0;
    for (auto _ : state) {
        const double shown = device.showLibrary();
        const double reference = device.showBareWindow();
        const double floor = device.showWidgetRows();
        if (shown < 0 || reference < 0 || floor < 0) {
            state.SkipWithError("a first row was never painted");
            return;
        }
        library += shown;
        bare += reference;
        widgetRows += floor;
        state.SetIterationTime(shown);
    }
    const auto runs = double(state.iterations());
    state.counters["library_ms"] = library / runs * 1000;
    state.counters["bare_window_ms"] = bare / runs * 1000;
    state.counters["ratio"] = library / bare;
    state.counters["widget_rows_ms"] = widgetRows / runs * 1000;
    state.counters["widget_rows_ratio"] = widgetRows / bare;
}
BENCHMARK(showToFirstTopicRow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vimble::bench::runWidgetBenchmarks(argc, argv);
}
