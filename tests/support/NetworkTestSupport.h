/*
 * Scaffolding for network-manager tests: TestAPI is an endpoint whose every setting is a public
 * field, Results gathers what completions receive, and NetworkFixture wires a manager over a
 * loopback server, fake network, scripted keychain, fake scheduler and fake clock. The fixture's
 * members are declared so that each is built before anything that takes it, and the manager is
 * built only on first use, so a test can script the server or keychain beforehand.
 */
#pragma once

#include "Network/KeyChain.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkRequestsStorage.h"
#include "Network/NetworkStatus.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Foundation/Clock.h"
#include "support/ScriptedKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"

#include "support/EventLoop.h"
#include "support/FakeNetwork.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace vimble::test {

/// An endpoint of the tests' own, with every setting adjustable.
class TestAPI final : public TargetTypeSettings {
public:
    // A name in the reserved .invalid domain, which never resolves to a real host.
    QUrl base = QUrl(QStringLiteral("https://service.invalid"));
    QString relativePath = QStringLiteral("v1/test");
    HttpMethod verb = HttpMethod::get;
    HttpTask work;
    QList<int> codes;
    bool stub = false;
    QByteArray sample;
    bool session = true;

    QUrl baseURL() const override { return base; }
    QString path() const override { return relativePath; }
    HttpMethod method() const override { return verb; }
    HttpTask task() const override { return work; }
    QByteArray sampleData() const override { return sample; }
    bool needStub() const override { return stub; }
    bool carriesSession() const override { return session; }
    QList<int> customStatusCodes() const override { return codes; }
    std::shared_ptr<const LocalizedTextError> localizedErrorForStatusCode(int statusCode) const override;

    /// The error `localizedErrorForStatusCode` hands out.
    class OwnError final : public LocalizedTextError {
    public:
        explicit OwnError(int code)
            : code(code)
        {
        }
        QString localizedText() const override { return QStringLiteral("own %1").arg(code); }
        int code;
    };
};

// Every status code gets an OwnError carrying it: 418 gives the text "own 418".
inline std::shared_ptr<const LocalizedTextError> TestAPI::localizedErrorForStatusCode(int statusCode) const
{
    return std::make_shared<OwnError>(statusCode);
}

/// Collects the results a completion receives.
struct Results {
    std::vector<NetworkResult> received;

    NetworkManager::Completion completion()
    {
        // The lambda captures this, so the Results must outlive every call of the completion.
        return [this](NetworkResult result) { received.push_back(std::move(result)); };
    }
    bool waitForCount(std::size_t count) const
    {
        // Returns waitUntil's answer for whether at least count results arrived.
        return waitUntil([&] { return received.size() >= count; });
    }
    // Calling back() on an empty vector is undefined, so use this only after a result has arrived.
    const NetworkResult& last() const { return received.back(); }
    std::optional<NetworkError::Kind> lastErrorKind() const
    {
        // Gives nullopt both when nothing arrived and when the last result carries no error.
        if (received.empty() || !received.back().error())
            return std::nullopt;
        return received.back().error()->kind();
    }
};

/// A network manager over a loopback server, a switchable network, an in-memory keychain, a
/// fixed clock and virtual time.
class NetworkFixture : public ::testing::Test {
protected:
    // access takes ownership of the raw keychain pointer, initialised just before it, while the
    // test keeps scripting the backend through keychain.
    NetworkFixture()
        : access(std::unique_ptr<KeychainBackend>(keychain))
        , keyChain(access)
        , tokens(keyChain)
        , identity(keyChain)
        , status(network.factory())
    {
        clock.setTimeZone(QTimeZone("Europe/Moscow"));
    }

    NetworkManager::Configuration configuration()
    {
        // Points the manager at the loopback server and hands it the fake scheduler and clock.
        return { .baseUrl = server.baseUrl(),
                 .requestTimeout = std::chrono::milliseconds(60'000),
                 .scheduler = &scheduler,
                 .clock = &clock };
    }

    NetworkManager& manager()
    {
        // Built on the first call, so settings made before then take effect; later calls return
        // the same manager.
        if (!manager_)
            manager_ = std::make_unique<NetworkManager>(tokens, status, storage, configuration());
        return *manager_;
    }

    TestAPI endpoint(QString path = QStringLiteral("v1/test"), HttpMethod method = HttpMethod::get) const
    {
        TestAPI api;
        api.relativePath = std::move(path);
        api.verb = method;
        return api;
    }

    LoopbackServer server;
    FakeNetwork network;
    FakeScheduler scheduler;
    FakeClock clock;
    /// The keychain's items, which can be made to fail; owned by `access`.
    ScriptedKeychainBackend* keychain = new ScriptedKeychainBackend();
    KeychainAccess access;
    KeyChain keyChain;
    TokenStorage tokens;
    UserDeviceStorage identity;
    NetworkStatus status;
    NetworkRequestsStorage storage;
    std::unique_ptr<NetworkManager> manager_;
};

} // namespace vimble::test
