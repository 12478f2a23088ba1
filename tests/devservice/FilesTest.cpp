/*
 * Tests that uploads come back unchanged at an address on the service's own origin, that this
 * address shows up as topic and profile avatars, that non-image types are served as plain
 * downloads, and that avatar ids must name an upload.
 */
#include "ServiceFixture.h"

namespace vimble::test {
namespace {

using FilesTest = ServiceFixture;

TEST_F(FilesTest, AnUploadedPhotoIsServedOnTheSameOriginWhereverItIsUsed)
{
    auto client = signedInClient();
    // The bytes open with a JPEG marker but are not a whole image; they must come back unchanged
    // and with the declared type.
    const QByteArray photo = QByteArrayLiteral("\xFF\xD8\xFF\xE0 not really a jpeg");
    const auto uploaded = client->upload("/v1/files/upload", photo, "image/jpeg");
    ASSERT_EQ(uploaded.status, 200);
    const qint64 fileId = uploaded.json().value("id").toInteger();
    // The address both avatars are expected to carry: the base URL followed by the file path.
    const QString address = baseUrl().toString() + QStringLiteral("/v1/files/%1").arg(fileId);

    const auto topic = client->postJson("/v1/chats", {{"title", "with photo"}, {"avatarId", fileId}});
    ASSERT_EQ(topic.status, 200);
    EXPECT_EQ(topic.json().value("avatarUrl").toString(), address);
    const auto profile = client->putJson("/v1/auth/user", {{"uid", "photographer"}, {"avatarId", fileId}});
    ASSERT_EQ(profile.status, 200);
    EXPECT_EQ(profile.json().value("avatar").toString(), address);
    EXPECT_EQ(profile.json().value("avatarId").toInteger(), fileId);

    // Images load without the session header.
    const auto served = client->fetch(QUrl(address));
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.body, photo);
    EXPECT_EQ(served.contentType, "image/jpeg");
}

TEST_F(FilesTest, UploadsThatAreNoImagesAreServedAsOpaqueDownloads)
{
    auto client = signedInClient();
    const auto uploaded = client->upload("/v1/files/upload", "<script>alert(1)</script>", "text/html");
    ASSERT_EQ(uploaded.status, 200);
    const auto served =
        client->fetch(QUrl(baseUrl().toString() + QStringLiteral("/v1/files/%1").arg(uploaded.json().value("id").toInteger())));
    // Declared as HTML, but served as octet-stream, not as the type it was uploaded with.
    EXPECT_EQ(served.contentType, "application/octet-stream");
}

TEST_F(FilesTest, AvatarsMustNameAnUploadedFile)
{
    auto client = signedInClient();
    // 42 names no file uploaded in this test, so both avatar uses are refused.
    EXPECT_EQ(client->postJson("/v1/chats", {{"title", "t"}, {"avatarId", 42}}).status, 400);
    EXPECT_EQ(client->putJson("/v1/auth/user", {{"uid", "someone"}, {"avatarId", 42}}).status, 400);
    // An upload with no bytes is refused.
    EXPECT_EQ(client->upload("/v1/files/upload", {}, "image/jpeg").status, 400);
}

} // namespace
} // namespace vimble::test
