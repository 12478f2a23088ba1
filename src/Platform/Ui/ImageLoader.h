#pragma once

#include "Platform/Dispatch/Scheduler.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;

namespace vimble {

class ImageView;
class SerialQueue;

/// Loads remote images into image views. It has its own network manager, so nothing of the
/// service's requests (such as its token header) reaches image hosts; only https addresses are
/// loaded. Downloads are size-capped, timed out and decoded off the main thread with an
/// allocation limit; decoded images stay in a memory cache.
///
/// Every load belongs to its view: a new load or `cancel` supersedes the view's previous one,
/// whose answer then never reaches the view or its completion.
class ImageLoader : public QObject {
    Q_OBJECT

public:
    enum class Failure { refusedAddress, network, timedOut, tooLarge, undecodable };
    using Image = std::shared_ptr<const QImage>;
    using Result = std::variant<Image, Failure>;
    using Completion = std::function<void(const Result&)>;

    struct Limits {
        qint64 maximumBytes = 10 * 1024 * 1024;
        int allocationLimitMegabytes = 128;
        Scheduler::Duration timeout = std::chrono::seconds(30);
        qint64 cacheBytes = 64 * 1024 * 1024;
    };

    static ImageLoader& shared();

    ImageLoader();
    ImageLoader(Scheduler& scheduler, Limits limits, QObject* parent = nullptr);
    ~ImageLoader() override;

    /// Whether `url` may be loaded at all: https with a host.
    static bool isLoadable(const QUrl& url);

    /// Loads `url` into `view` (main thread only). A cached image shows at once; otherwise the
    /// view is emptied and shows its activity indicator (when it shows one) until the load ends.
    /// On success the image goes into the view before `completion` runs; a failure leaves the
    /// view empty. `completion` always runs on the main thread, and never for a superseded load.
    void load(const QUrl& url, ImageView& view, Completion completion = {});
    /// Ends the view's load, if any, without an answer.
    void cancel(ImageView& view);
    bool isLoading(const ImageView& view) const { return loads_.contains(&view); }

    Image cachedImage(const QUrl& url) const;

private:
    struct ViewLoad {
        quint64 token = 0;
        QUrl url;
        QPointer<ImageView> view;
        Completion completion;
        QMetaObject::Connection destroyed;
    };
    struct Download {
        QNetworkReply* reply = nullptr;
        QList<quint64> tokens;
        std::optional<Failure> failure;
    };

    void startDownload(const QUrl& url);
    void abortDownload(const QUrl& url, Failure failure);
    void downloadFinished(const QUrl& url, QNetworkReply* reply);
    void decoded(const QUrl& url, const QList<quint64>& tokens, QImage image);
    void deliver(const QList<quint64>& tokens, const Result& result);
    void forget(const ImageView* view);

    Scheduler& scheduler_;
    const Limits limits_;
    QNetworkAccessManager* network_;
    std::unique_ptr<SerialQueue> decoding_;
    QHash<const ImageView*, ViewLoad> loads_;
    QHash<QUrl, Download> downloads_;
    QCache<QUrl, Image> cache_;
    quint64 nextToken_ = 1;
};

} // namespace vimble
