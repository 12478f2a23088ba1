#include "Platform/Ui/AssetCatalog.h"

#include "Platform/Foundation/Bundle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSvgRenderer>

#include <algorithm>
#include <mutex>

namespace vimble {

namespace {

// A file's parsed form stays valid while its modification time and size stay the same, so fixture
// bundles that change on disk are read again.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;

    static FileStamp of(const QString& path)
    {
        const QFileInfo info(path);
        return { info.lastModified(), info.size() };
    }
    bool operator==(const FileStamp&) const = default;
};

using ColorTable = QHash<QString, QColor>;

std::shared_ptr<const ColorTable> loadColors(const QString& path)
{
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const ColorTable> table;
    };
    static std::mutex mutex;
    static QHash<QString, Entry> cache;

    const FileStamp stamp = FileStamp::of(path);
    std::lock_guard lock(mutex);
    if (auto it = cache.constFind(path); it != cache.constEnd() && it->stamp == stamp)
        return it->table;
    auto table = std::make_shared<ColorTable>();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (const auto color = AssetCatalog::parseHexColor(it.value().toString()))
                table->insert(it.key(), *color);
        }
    }
    cache.insert(path, { stamp, table });
    return table;
}

std::optional<QIcon> loadIcon(const QString& path)
{
    struct Entry {
        FileStamp stamp;
        std::optional<QIcon> icon;
    };
    static std::mutex mutex;
    static QHash<QString, Entry> cache;

    const FileStamp stamp = FileStamp::of(path);
    std::lock_guard lock(mutex);
    if (auto it = cache.constFind(path); it != cache.constEnd() && it->stamp == stamp)
        return it->icon;
    // The icon engine would accept a broken file and draw nothing, so the drawing is parsed first.
    std::optional<QIcon> icon;
    if (QSvgRenderer(path).isValid())
        icon = QIcon(path);
    cache.insert(path, { stamp, icon });
    return icon;
}

} // namespace

std::optional<QColor> AssetCatalog::parseHexColor(const QString& text)
{
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(1);
    const bool allHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!allHex)
        return std::nullopt;
    const uint value = digits.toUInt(nullptr, 16);
    if (text.size() == 7)
        return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return QColor::fromRgb((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::optional<QColor> AssetCatalog::color(const Bundle& bundle, const QString& name)
{
    const auto path = bundle.pathForResource(QStringLiteral("colors"), QStringLiteral("json"), QStringLiteral("Assets"));
    if (!path)
        return std::nullopt;
    const auto table = loadColors(*path);
    const auto it = table->constFind(name);
    if (it == table->constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QIcon> AssetCatalog::image(const Bundle& bundle, const QString& name)
{
    // An empty name would otherwise stand for the first drawing of the folder.
    if (name.isEmpty())
        return std::nullopt;
    const auto path = bundle.pathForResource(name, QStringLiteral("svg"), QStringLiteral("Assets/images"));
    if (!path)
        return std::nullopt;
    return loadIcon(*path);
}

} // namespace vimble
