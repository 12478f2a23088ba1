#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <type_traits>

namespace vimble {

class Bundle;

template <class T>
bool isNil(const std::optional<T>& value)
{
    return !value.has_value();
}

/// The text form of an optional: a text unchanged, another value its usual description, and
/// `fallback` (or the empty text) when there is no value.
template <class T>
QString stringValue(const std::optional<T>& value, const std::optional<QString>& fallback = std::nullopt)
{
    if (!value)
        return fallback.value_or(QString());
    if constexpr (std::is_convertible_v<T, QString>)
        return QString(*value);
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(*value);
    else
        return QVariant::fromValue(*value).toString();
}

/// The element at `index`, or none outside the container's bounds.
template <class Container>
auto elementAt(const Container& container, qsizetype index) -> std::optional<std::decay_t<decltype(*std::begin(container))>>
{
    if (index < 0 || index >= qsizetype(std::size(container)))
        return std::nullopt;
    return *(std::begin(container) + index);
}

/// The elements of `set` that hold a `T`, in the set's order; the others are dropped.
template <class T>
QList<T> toArray(const QVariantList& set)
{
    QList<T> result;
    const QMetaType wanted = QMetaType::fromType<T>();
    for (const QVariant& element : set) {
        if (element.metaType() == wanted)
            result.append(element.value<T>());
    }
    return result;
}

/// How many characters a person sees in `text`: grapheme clusters, so an emoji with its modifiers
/// or a letter with combining marks counts once. Text limits count this way.
int graphemeCount(const QString& text);

/// "CFBundleDisplayName", else "CFBundleName"; none unless one of them holds a text.
std::optional<QString> displayName(const Bundle& bundle);
/// "CFBundleShortVersionString" when it holds a text.
std::optional<QString> versionNumber(const Bundle& bundle);
/// "CFBundleVersion" when it holds a text.
std::optional<QString> buildNumber(const Bundle& bundle);
/// "CFBundleName" when it holds a text.
std::optional<QString> bundleName(const Bundle& bundle);

namespace NotificationNames {
/// Posted when a topic thread closes; the topics list then refreshes both lists.
const Notification::Name& needUpdateTopics();
} // namespace NotificationNames

} // namespace vimble
