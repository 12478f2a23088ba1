/*
 * Looks up named colours and icons in a bundle's Assets folder, reading files through static
 * FileReadCache instances keyed by path. Colours come from a single JSON object whose string
 * values are hex colours; values that do not parse are skipped. An icon is an SVG file that
 * QSvgRenderer must accept before it becomes a QIcon.
 */
#include "Platform/Ui/AssetCatalog.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileReadCache.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSvgRenderer>

#include <algorithm>

namespace vimble {

namespace {

using ColorTable = QHash<QString, QColor>;

std::shared_ptr<const ColorTable> loadColors(const QString& path)
{
    static FileReadCache<std::shared_ptr<const ColorTable>> tables([](const QString& file) {
        auto table = std::make_shared<ColorTable>();
        QFile colors(file);
        // An unreadable file, or JSON that is not an object, leaves the table empty, so every
        // lookup in it misses.
        if (colors.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(colors.readAll()).object();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                if (const auto color = AssetCatalog::parseHexColor(it.value().toString()))
                    table->insert(it.key(), *color);
            }
        }
        return std::shared_ptr<const ColorTable>(std::move(table));
    });
    return tables.value(path);
}

std::optional<QIcon> loadIcon(const QString& path)
{
    static FileReadCache<std::optional<QIcon>> icons([](const QString& file) -> std::optional<QIcon> {
        // The icon engine would accept a broken file and draw nothing, so the drawing is parsed first.
        if (!QSvgRenderer(file).isValid())
            return std::nullopt;
        return QIcon(file);
    });
    return icons.value(path);
}

} // namespace

std::optional<QColor> AssetCatalog::parseHexColor(const QString& text)
{
    // Only '#' followed by six or eight digits passes: "#1A2B3C" passes, while "#FFF" and "1A2B3C"
    // give none.
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(1);
    // Each character is checked here, so the value parsed below comes from hex digits alone.
    const bool allHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!allHex)
        return std::nullopt;
    // At most eight hex digits fit the 32 bits of a uint, so the value cannot overflow.
    const uint value = digits.toUInt(nullptr, 16);
    // "#1A2B3C" gives 0x1A2B3C: red 0x1A, green 0x2B and blue 0x3C. With nine characters the last
    // byte is alpha, so "#1A2B3C80" has alpha 0x80.
    if (text.size() == 7)
        return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return QColor::fromRgb((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::optional<QColor> AssetCatalog::color(const Bundle& bundle, const QString& name)
{
    // Every colour of a bundle comes from its one Assets/colors.json; without that file every
    // colour is none.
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
    // The name is used as the file's base name inside Assets/images, with the svg extension.
    const auto path = bundle.pathForResource(name, QStringLiteral("svg"), QStringLiteral("Assets/images"));
    if (!path)
        return std::nullopt;
    return loadIcon(*path);
}

} // namespace vimble
