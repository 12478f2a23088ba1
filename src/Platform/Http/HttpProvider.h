#pragma once

#include "Platform/Http/HttpCancellable.h"
#include "Platform/Http/HttpResult.h"

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkRequest;

namespace vimble {

class HttpPlugin;
class Scheduler;
class TargetType;

/// Sends endpoint targets over QNetworkAccessManager, or answers them from their sample data.
/// Writes that must not be applied twice (POST, PATCH) are sent at most once, each over a
/// connection of its own. Lives on the main thread; every completion runs there, exactly once,
/// unless the provider is destroyed first.
class HttpProvider {
public:
    enum class Stubbing { never, delayed };

    struct Options {
        /// Asked in order to prepare every outgoing request.
        std::vector<std::shared_ptr<const HttpPlugin>> plugins;
        Stubbing stubbing = Stubbing::never;
        /// How long after the call a delayed stub answers.
        std::chrono::milliseconds stubDelay { 400 };
        /// How long a request may wait for further data before it fails.
        std::chrono::milliseconds transferTimeout { 60'000 };
        /// Replaces every target's base URL when set.
        std::optional<QUrl> baseUrl;
        /// Where delayed stubs are scheduled; the main loop by default.
        Scheduler* scheduler = nullptr;
    };

    using Completion = std::function<void(HttpResult)>;

    explicit HttpProvider(Options options);
    ~HttpProvider();

    HttpProvider(const HttpProvider&) = delete;
    HttpProvider& operator=(const HttpProvider&) = delete;

    /// Starts the request and returns at once.
    HttpCancellable request(const TargetType& target, Completion completion);

    /// The target's full URL, query included.
    QUrl url(const TargetType& target) const;

private:
    HttpCancellable requestStub(const TargetType& target, Completion completion);
    HttpCancellable requestNetwork(const TargetType& target, Completion completion);

    Options options_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<QNetworkAccessManager> onceNetwork_;
};

} // namespace vimble
