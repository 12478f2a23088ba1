#include "Platform/Foundation/FileReadCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vimble;

namespace {

// A file on disk is read again once it changes; a built-in resource, which cannot change, is read
// once and never looked at again.
TEST(FileReadCacheTest, ReadsAFileAgainOnlyWhenItChangesAndAResourceOnce)
{
    int reads = 0;
    FileReadCache<QByteArray> cache([&reads](const QString& path) {
        ++reads;
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.strings"));
    auto write = [&path](const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("first");
    EXPECT_EQ(cache.value(path), "first");
    EXPECT_EQ(cache.value(path), "first");
    EXPECT_EQ(reads, 1);
    write("second, longer");
    EXPECT_EQ(cache.value(path), "second, longer");
    EXPECT_EQ(reads, 2);

    const QString resource = QStringLiteral(":/vimble/Info.json");
    ASSERT_TRUE(QFile::exists(resource));
    const QByteArray info = cache.value(resource);
    EXPECT_FALSE(info.isEmpty());
    EXPECT_EQ(cache.value(resource), info);
    EXPECT_EQ(reads, 3);
}

} // namespace
