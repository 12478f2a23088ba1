/*
 * Runs an HTTPS server from cpp-httplib on a thread of its own for tests. It answers GET requests
 * from a table of scripted answers kept per path, and records how often each path was asked and
 * which header names arrived. All of this lives in State, which is shared between the handler on
 * the server's threads and the test's own calls and is guarded by one mutex. A held answer makes
 * its handler wait on the condition variable until release() names its path or the destructor sets
 * stopping, so a test can keep a request in flight. The constructor binds a free port and waits
 * until the server runs; the destructor wakes held handlers before it stops the server and joins
 * the thread.
 */
#include "TlsImageServer.h"

#include "support/TestCertificates.h"

#include <QBuffer>
#include <QImage>

// The distribution's library is built with these; its classes must be seen the same way.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace vimble::test {

// Owned through a unique_ptr, so the handler and thread can capture a plain pointer to it that
// stays valid until the destructor has joined the thread.
struct TlsImageServer::State {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, Answer> answers;
    // Never cleared, so once a path is released, every later held request for it answers at once.
    std::set<std::string> releasedPaths;
    // Counts every request, including those for paths with no answer that get a 404.
    std::map<std::string, int> counts;
    std::set<std::string> headerNames;
    // Set only by the destructor; it wakes every held handler whatever its path.
    bool stopping = false;
};

TlsImageServer::TlsImageServer()
    : state_(std::make_unique<State>())
{
    const QByteArray certificate = TestCertificates::serverCertificatePath().toLocal8Bit();
    const QByteArray key = TestCertificates::serverKeyPath().toLocal8Bit();
    state_->server = std::make_unique<httplib::SSLServer>(certificate.constData(), key.constData());
    State* state = state_.get();
    state->server->Get(R"(/.*)", [state](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(state->mutex);
        // Counted before the lookup, so requestCount() also sees requests that end in a 404.
        ++state->counts[request.path];
        for (const auto& header : request.headers)
            state->headerNames.insert(QByteArray::fromStdString(header.first).toLower().toStdString());
        const auto found = state->answers.find(request.path);
        if (found == state->answers.end()) {
            response.status = 404;
            return;
        }
        // Copied before the wait drops the lock, so a setAnswer() for this path while the request
        // is held does not change this response.
        const Answer answer = found->second;
        if (answer.held) {
            // The wait gives up the mutex, so other requests and the test's calls go on while this
            // one is held; the predicate is checked again on every wake-up.
            state->released.wait(lock, [state, &request] {
                return state->stopping || state->releasedPaths.count(request.path) > 0;
            });
        }
        response.status = answer.status;
        response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
    });
    // Binding before listening gives the port at once, so url() can be used as soon as the
    // constructor returns.
    state->port = state->server->bind_to_any_port("127.0.0.1");
    state->thread = std::thread([state] { state->server->listen_after_bind(); });
    // stop() only reaches a loop that runs, so let it start first.
    while (!state->server->is_running())
        std::this_thread::yield();
}

// stopping is set under the lock so a handler cannot check the predicate, miss the flag and then
// sleep; held handlers are woken before the loop is stopped and its thread joined.
TlsImageServer::~TlsImageServer()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->released.notify_all();
    state_->server->stop();
    state_->thread.join();
}

void TlsImageServer::setAnswer(const QString& path, const Answer& answer)
{
    std::lock_guard lock(state_->mutex);
    state_->answers[path.toStdString()] = answer;
}

void TlsImageServer::release(const QString& path)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->releasedPaths.insert(path.toStdString());
    }
    // Wakes every waiter, and each one checks releasedPaths for its own path again.
    state_->released.notify_all();
}

QUrl TlsImageServer::url(const QString& path, const QString& scheme) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(state_->port).arg(path));
}

int TlsImageServer::requestCount(const QString& path) const
{
    std::lock_guard lock(state_->mutex);
    const auto found = state_->counts.find(path.toStdString());
    return found == state_->counts.end() ? 0 : found->second;
}

bool TlsImageServer::sawHeader(const QByteArray& name) const
{
    std::lock_guard lock(state_->mutex);
    return state_->headerNames.count(name.toLower().toStdString()) > 0;
}

// Encodes into memory through a QBuffer over the returned byte array; nothing is written to disk.
QByteArray pngOf(const QSize& size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace vimble::test
