// Raw HTTP requests through every route of the local service, so its request readers (query,
// form, JSON, multipart) meet anything. Placeholders in an input stand for a signed-in user's
// tokens and nickname; each is as long as what it stands for, so content lengths stay right. A
// request is answered, never with 500: bad input is the client's fault.

#include "devservice/Router.h"
#include "devservice/Seeder.h"
#include "devservice/ServiceContext.h"
#include "devservice/ServiceRoutes.h"

#include "FuzzSupport.h"

#include <httplib.h>

#include <cstring>

using namespace vimble::devservice;
using namespace vimble::fuzz;

namespace {

constexpr qint64 kNow = 1'700'000'000'000;

/// Reads the input as what arrives on the connection; keeps what the service writes back.
class InputStream final : public httplib::Stream {
public:
    explicit InputStream(std::string input)
        : input_(std::move(input))
    {
    }

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override
    {
        const size_t count = std::min(size, input_.size() - position_);
        std::memcpy(ptr, input_.data() + position_, count);
        position_ += count;
        return ssize_t(count);
    }
    ssize_t write(const char* ptr, size_t size) override
    {
        output_.append(ptr, size);
        return ssize_t(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 9090;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    const std::string& output() const { return output_; }

private:
    std::string input_;
    size_t position_ = 0;
    std::string output_;
};

class ServiceUnderTest final : public httplib::Server {
public:
    ServiceUnderTest()
        : context_(QString(), [] { return kNow; }, 3'600'000)
    {
        context_.wire = WireRecords(QStringLiteral("https://localhost:9090"));
        Router router(*this, context_);
        installServiceRoutes(router, context_);
    }

    /// The service as it starts for every input: the demo content and a signed-in user.
    struct SignedIn {
        QString uid;
        TokenPair tokens;
    };

    SignedIn reset()
    {
        Database::Transaction transaction(context_.db);
        context_.db.execute("DELETE FROM reports; DELETE FROM itemMarks; DELETE FROM items; DELETE FROM members; "
                            "DELETE FROM chats; DELETE FROM files; DELETE FROM accessTokens; "
                            "DELETE FROM refreshTokens; DELETE FROM users; DELETE FROM sqlite_sequence;");
        seedDemoContent(context_, kNow);
        const UserRow user = context_.accounts.createUser(QStringLiteral("fuzz-device"), QStringLiteral("ios"), kNow);
        const TokenPair tokens = context_.accounts.issueTokens(user.id, kNow, context_.tokenLifetimeMs);
        transaction.commit();
        return { user.uid, tokens };
    }

    std::string answer(std::string request)
    {
        InputStream stream(std::move(request));
        bool closed = false;
        process_request(stream, true, closed, [](httplib::Request&) { });
        return stream.output();
    }

private:
    ServiceContext context_;
};

/// `name` padded with '@' to the length of what it stands for.
std::string placeholder(const char* name, const QString& value)
{
    std::string text(name);
    text.resize(size_t(value.size()), '@');
    return text;
}

void replaceAll(std::string& text, const char* name, const QString& value)
{
    const std::string from = placeholder(name, value);
    const std::string to = value.toStdString();
    expect(from.size() == to.size() && from.size() > std::strlen(name), "a placeholder longer than its value");
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Console::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ServiceUnderTest service;
    const auto user = service.reset();
    std::string request(reinterpret_cast<const char*>(data), size);
    replaceAll(request, "@TOKEN", user.tokens.accessToken);
    replaceAll(request, "@REFRESH", user.tokens.refreshToken);
    replaceAll(request, "@UID", user.uid);

    const std::string answer = service.answer(std::move(request));
    expect(answer.rfind("HTTP/1.1 500", 0) != 0, "the service failed on a request instead of refusing it");
    Console::take();
    return 0;
}
