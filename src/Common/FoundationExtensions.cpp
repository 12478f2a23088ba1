/*
 * Reads text entries from a bundle's info dictionary and counts grapheme clusters in text. Each
 * bundle accessor goes through textEntry, which gives none for a missing key or a non-string
 * value.
 */
#include "Common/FoundationExtensions.h"

#include "Platform/Foundation/Bundle.h"

#include <QJsonValue>
#include <QTextBoundaryFinder>

namespace vimble {

namespace {

std::optional<QString> textEntry(const Bundle& bundle, const char* key)
{
    const QJsonValue value = bundle.infoDictionary().value(QLatin1String(key));
    // A number or boolean stored under the key also gives none.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each step moves to the next cluster end and returns -1 past the end. "e" followed by a
    // combining accent is two code units but one boundary, so it counts 1; empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<QString> displayName(const Bundle& bundle)
{
    if (auto name = textEntry(bundle, "CFBundleDisplayName"))
        return name;
    return textEntry(bundle, "CFBundleName");
}

std::optional<QString> versionNumber(const Bundle& bundle)
{
    return textEntry(bundle, "CFBundleShortVersionString");
}

std::optional<QString> buildNumber(const Bundle& bundle)
{
    return textEntry(bundle, "CFBundleVersion");
}

std::optional<QString> bundleName(const Bundle& bundle)
{
    return textEntry(bundle, "CFBundleName");
}

namespace NotificationNames {

const Notification::Name& needUpdateTopics()
{
    // One static instance, so every caller gets the same name object.
    static const Notification::Name name { QStringLiteral("Topics.needUpdate") };
    return name;
}

} // namespace NotificationNames

} // namespace vimble
