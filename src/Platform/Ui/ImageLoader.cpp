/*
 * Loads remote images into ImageViews. Each view has at most one load, marked by a unique token,
 * and every load of the same URL shares one download that collects the tokens. A reply is checked
 * against size, time and HTTP status limits. It is then decoded on a serial queue and posted back
 * through the scheduler, and decoded images enter a cache keyed by URL whose cost is counted in
 * kilobytes. deliver maps tokens back to views, so a view that was cancelled, reloaded or
 * destroyed in the meantime is skipped. A download is aborted when its last waiting view goes.
 */
#include "Platform/Ui/ImageLoader.h"

#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "Platform/Imaging/ImageCodec.h"
#include "Platform/Ui/ImageView.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

namespace vimble {

ImageLoader& ImageLoader::shared()
{
    // Gone when the application quits, while the application object still exists: its network
    // thread closes the secure connections it keeps as it ends, which needs that object. One made
    // after the quit goes with the application object, its parent.
    static QPointer<ImageLoader> instance;
    // The QPointer turns null once the instance is deleted at quit, so a later call builds a new
    // one.
    if (!instance) {
        instance = new ImageLoader(Scheduler::main(), Limits {}, QCoreApplication::instance());
        ApplicationQuit& quit = ApplicationQuit::shared();
        // Once quitting has finished, no stage will run, so the instance is left to its parent.
        if (!quit.hasFinished())
            quit.add(ApplicationQuit::Stage::services, [] { delete instance.data(); });
    }
    return *instance;
}

ImageLoader::ImageLoader()
    : ImageLoader(Scheduler::main(), Limits())
{
}

ImageLoader::ImageLoader(Scheduler& scheduler, Limits limits, QObject* parent)
    : QObject(parent)
    , scheduler_(scheduler)
    , limits_(limits)
    , network_(new QNetworkAccessManager(this))
    , decoding_(std::make_unique<SerialQueue>("vimble.images.decoding"))
{
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Cost is counted in KiB: a cacheBytes of 52428800 gives a maximum cost of 51200, and the
    // floor of 1 avoids a zero limit.
    cache_.setMaxCost(qsizetype(std::max<qint64>(1, limits_.cacheBytes / 1024)));
}

ImageLoader::~ImageLoader()
{
    // Without this, a view destroyed later would call forget on a loader that is being destroyed.
    for (auto it = loads_.cbegin(); it != loads_.cend(); ++it)
        disconnect(it.value().destroyed);
    // Let running decodes finish before the network goes.
    decoding_.reset();
}

bool ImageLoader::isLoadable(const QUrl& url)
{
    // Only https addresses that have a host qualify.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

ImageLoader::Image ImageLoader::cachedImage(const QUrl& url) const
{
    const Image* cached = cache_.object(url);
    return cached ? *cached : nullptr;
}

void ImageLoader::load(const QUrl& url, ImageView& view, Completion completion)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // A new load for a view replaces its earlier one.
    cancel(view);

    // A cache hit answers synchronously and makes no token.
    if (Image cached = cachedImage(url)) {
        view.setImage(cached);
        if (completion)
            completion(Result(cached));
        return;
    }

    view.setImage(nullptr);
    // Tokens tell a view's successive loads apart, so a result that arrives for an older load
    // matches nothing.
    const quint64 token = nextToken_++;
    ViewLoad load;
    load.token = token;
    load.url = url;
    load.view = &view;
    load.completion = std::move(completion);
    // The view pointer is captured only as the map key, and it is never dereferenced after
    // destruction.
    load.destroyed = connect(&view, &QObject::destroyed, this, [this, key = &view] { forget(key); });
    loads_.insert(&view, std::move(load));
    view.setActivityIndicatorAnimating(true);

    if (!isLoadable(url)) {
        QPointer<ImageLoader> self(this);
        // Refused addresses also fail asynchronously, like downloads, so the completion never runs
        // inside load.
        scheduler_.post([self, token] {
            if (self)
                self->deliver({ token }, Result(Failure::refusedAddress));
        });
        return;
    }
    // Another view asking for the same URL joins the running download and adds only its token.
    if (!downloads_.contains(url))
        startDownload(url);
    downloads_[url].tokens.append(token);
}

void ImageLoader::cancel(ImageView& view)
{
    if (!loads_.contains(&view))
        return;
    const ViewLoad load = loads_.take(&view);
    disconnect(load.destroyed);
    view.setActivityIndicatorAnimating(false);
    const auto download = downloads_.find(load.url);
    if (download == downloads_.end())
        return;
    download->tokens.removeAll(load.token);
    // When the last waiter leaves, the download is aborted; the recorded failure then reaches no
    // one.
    if (download->tokens.isEmpty())
        abortDownload(load.url, Failure::network);
}

void ImageLoader::forget(const ImageView* view)
{
    // If the view had no load, the default ViewLoad has an empty URL, which matches no download,
    // because only loadable URLs start one.
    const ViewLoad load = loads_.take(view);
    const auto download = downloads_.find(load.url);
    if (download == downloads_.end())
        return;
    download->tokens.removeAll(load.token);
    if (download->tokens.isEmpty())
        abortDownload(load.url, Failure::network);
}

void ImageLoader::startDownload(const QUrl& url)
{
    QNetworkRequest request(url);
    // The policy refuses redirects from https to http, and the count is capped at five.
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = network_->get(request);
    downloads_.insert(url, Download { reply, {}, std::nullopt });

    connect(reply, &QNetworkReply::metaDataChanged, this, [this, url, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An oversized Content-Length aborts before the body arrives. The reply comparison ignores
        // stale replies for a URL that was later restarted.
        if (length.isValid() && length.toLongLong() > limits_.maximumBytes && downloads_.value(url).reply == reply)
            abortDownload(url, Failure::tooLarge);
    });
    // Covers servers that send no length or a wrong one.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, url, reply](qint64 received, qint64) {
        if (received > limits_.maximumBytes && downloads_.value(url).reply == reply)
            abortDownload(url, Failure::tooLarge);
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { downloadFinished(url, reply); });

    QPointer<QNetworkReply> watched(reply);
    QPointer<ImageLoader> self(this);
    // The timeout runs from the start regardless of progress, and it acts only if this same reply
    // is still the current one.
    scheduler_.postAfter(limits_.timeout, [self, watched, url] {
        if (self && watched && self->downloads_.value(url).reply == watched)
            self->abortDownload(url, Failure::timedOut);
    });
}

void ImageLoader::abortDownload(const QUrl& url, Failure failure)
{
    const auto download = downloads_.find(url);
    if (download == downloads_.end())
        return;
    download->failure = failure;
    // finished() follows at once and reports to whoever still waits.
    download->reply->abort();
}

void ImageLoader::downloadFinished(const QUrl& url, QNetworkReply* reply)
{
    // The reply is freed in every case, including stale ones.
    reply->deleteLater();
    const auto found = downloads_.find(url);
    if (found == downloads_.end() || found->reply != reply)
        return;
    const Download download = downloads_.take(url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted download reports the failure recorded at the abort, such as tooLarge or timedOut.
    // Other errors and non-2xx statuses report network.
    if (download.failure || reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        deliver(download.tokens, Result(download.failure.value_or(Failure::network)));
        return;
    }
    const QByteArray data = reply->readAll();
    // Final size check on the whole body.
    if (data.size() > limits_.maximumBytes) {
        deliver(download.tokens, Result(Failure::tooLarge));
        return;
    }
    QPointer<ImageLoader> self(this);
    Scheduler* scheduler = &scheduler_;
    const int limit = limits_.allocationLimitMegabytes;
    const QList<quint64> tokens = download.tokens;
    // Decoding runs on the serial queue; the result is posted back through the scheduler and is
    // used only if the loader still exists.
    decoding_->perform([self, scheduler, url, tokens, data, limit] {
        auto decoded = ImageCodec::decode(data, limit);
        // A failed decode becomes a null image, which decoded reports as undecodable.
        QImage image = std::holds_alternative<QImage>(decoded) ? std::get<QImage>(std::move(decoded)) : QImage();
        scheduler->post([self, url, tokens, image = std::move(image)]() mutable {
            if (self)
                self->decoded(url, tokens, std::move(image));
        });
    });
}

void ImageLoader::decoded(const QUrl& url, const QList<quint64>& tokens, QImage image)
{
    if (image.isNull()) {
        deliver(tokens, Result(Failure::undecodable));
        return;
    }
    auto shared = std::make_shared<const QImage>(std::move(image));
    // The cache owns the new Image. A 1000×1000 ARGB32 image has 4000000 bytes, which costs 3906.
    cache_.insert(url, new Image(shared), qsizetype(std::max<qint64>(1, shared->sizeInBytes() / 1024)));
    // Every view that waited receives the same shared image.
    deliver(tokens, Result(Image(shared)));
}

void ImageLoader::deliver(const QList<quint64>& tokens, const Result& result)
{
    for (quint64 token : tokens) {
        const ImageView* key = nullptr;
        // Linear search, because loads are keyed by view and not by token.
        for (auto it = loads_.cbegin(); it != loads_.cend(); ++it) {
            if (it.value().token == token) {
                key = it.key();
                break;
            }
        }
        // Superseded or cancelled meanwhile.
        if (!key)
            continue;
        ViewLoad load = loads_.take(key);
        disconnect(load.destroyed);
        // A load whose view pointer is null is dropped without a callback.
        if (!load.view)
            continue;
        if (const Image* image = std::get_if<Image>(&result))
            load.view->setImage(*image);
        // The completion runs after the view already shows the result.
        load.view->setActivityIndicatorAnimating(false);
        if (load.completion)
            load.completion(result);
    }
}

} // namespace vimble
