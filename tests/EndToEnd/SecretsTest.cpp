#include "EndToEnd/LocalServiceFixture.h"

#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Presentation/Topics/TopicsStoreWriter.h"

#include "support/ConsoleCapture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace vimble;
using namespace vimble::test;

namespace {

struct TemporaryFolder {
    QTemporaryDir folder;
};

/// A session whose store and defaults are files, and a console that is captured from the start.
class SecretsTest : private TemporaryFolder, public LocalServiceFixture {
protected:
    SecretsTest()
        : LocalServiceFixture(LocalServiceOptions { .storePath = folder.filePath("VimbleDatabase.sqlite"),
                                                 .defaultsPath = folder.filePath("UserDefaults.json") })
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        LocalServiceFixture::SetUp();
    }

    /// Every token the keychain has held, and the device id.
    void rememberSecrets()
    {
        for (Token token : { Token::access, Token::refresh }) {
            if (const auto stored = tokens.load(token); stored && !secrets.contains(stored->value))
                secrets << stored->value;
        }
    }

    /// The files the library wrote, by name.
    std::map<QString, QByteArray> writtenFiles()
    {
        storage.moc()->performAndWait([](StoreContext&) { });
        std::map<QString, QByteArray> files;
        for (const QString& name : { "UserDefaults.json", "VimbleDatabase.sqlite", "VimbleDatabase.sqlite-wal",
                                     "VimbleDatabase.sqlite-shm" }) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                files[name] = file.readAll();
        }
        return files;
    }

    ConsoleCapture console;
    QStringList secrets { kDeviceId };
};

TEST_F(SecretsTest, NoTokenNorTheDeviceIdReachesTheDefaultsTheStoreOrTheConsole)
{
    const APIAccountHolder holder = registerDevice();
    ASSERT_GT(holder.user.id, 0);
    rememberSecrets();

    // What the screens would keep of a topics page, a message and a reply.
    const auto page = await<APITopics>([&](Handler h, auto done) { topics->getTopics(GetTopicsRequest {}, h, done); });
    ASSERT_TRUE(page);
    const TopicsStoreWriter topicsScreen(std::make_shared<TopicsProvider>(), users, storage, cache, identity);
    topicsScreen.writePage(TopicType::all, *page, topicsScreen.mark(), 0);
    const qint64 topicId = page->chats->front().id;
    const auto message = await<APIMessage>([&](Handler h, auto done) {
        messages->createMessage(CreateMessageRequest(topicId, MessageType::text, "hello"), h, done);
    });
    ASSERT_TRUE(message);
    MessagesProvider().update({ *message, topicId }, storage);
    cache.saveAllMessagesFetchTime({ topicId, message->createdAt });

    // A reply across a refreshed access token, then a profile read across a restored session.
    expireAccessToken();
    const auto reply = await<APIReply>([&](Handler h, auto done) {
        replies->createReply(CreateReplyRequest(topicId, message->id, MessageType::text, "hi"), h, done);
    });
    ASSERT_TRUE(reply);
    RepliesProvider().update({ *reply, message->id }, storage);
    rememberSecrets();
    for (Token token : { Token::access, Token::refresh })
        tokens.remove(*tokens.load(token), token);
    ASSERT_TRUE(await<APIUser>([&](Handler h, auto done) { profiles->getCurrentUserProfile(h, done, {}); }));
    rememberSecrets();
    EXPECT_EQ(logged("POST /v1/auth/refresh"), QStringList { "200" });
    EXPECT_EQ(logged("POST /v1/auth/restore"), QStringList { "200" });

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    const auto avatar
        = await<APIFile>([&](Handler h, auto done) { files->uploadFile({ png, QStringLiteral("image/png") }, h, done); });
    ASSERT_TRUE(avatar);
    const auto renamed = await<APIUser>([&](Handler h, auto done) {
        profiles->updateProfile({ .uid = "night_owl", .avatarId = avatar->id }, h, done, {});
    });
    ASSERT_TRUE(renamed);
    rememberSecrets();
    // The device id, the refresh token and an access token from each of register, refresh and restore.
    ASSERT_GE(secrets.size(), 5);

    const auto files = writtenFiles();
    ASSERT_TRUE(files.count("UserDefaults.json") && files.count("VimbleDatabase.sqlite"));
    // The check reads what was written: the new nickname and the holder's id are in there.
    QByteArray everything;
    for (const auto& [name, bytes] : files)
        everything += bytes;
    EXPECT_TRUE(everything.contains("night_owl"));
    EXPECT_TRUE(files.at("UserDefaults.json").contains("accountHolderId"));
    for (const auto& [name, bytes] : files) {
        for (const QString& secret : secrets)
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << name.toStdString() << " holds a secret";
    }
    for (const QString& line : console.lines()) {
        for (const QString& secret : secrets)
            EXPECT_FALSE(line.contains(secret)) << "the console shows a secret: " << line.toStdString();
    }
}

} // namespace
