#pragma once

#include "Common/StubType.h"
#include "Persistance/Models/RequestMessageFilterType.h"

#include <QHashFunctions>
#include <QIcon>
#include <QString>

#include <array>
#include <optional>

namespace vimble {

/// The thread's filters. The raw value is also the tag of the filter's button.
enum class FilterMessagesType {
    /// Only the account holder's messages.
    my = 0,
    /// The most liked first.
    top = 1,
    /// Every message, newest first.
    newest = 2,
    /// No filter chosen: every message, oldest first. A thread opens in it.
    notSelected = 3,
};

namespace FilterMessagesTypeCases {
constexpr std::array<FilterMessagesType, 4> allCases { FilterMessagesType::my, FilterMessagesType::top,
                                                      FilterMessagesType::newest, FilterMessagesType::notSelected };
} // namespace FilterMessagesTypeCases

inline int rawValue(FilterMessagesType filter)
{
    return static_cast<int>(filter);
}

/// None for any number but 0 to 3.
inline std::optional<FilterMessagesType> filterMessagesTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<FilterMessagesType>(raw);
}

/// The button's title, read from the string table each time; empty for `notSelected`.
QString title(FilterMessagesType filter);
/// The button's image; an empty icon for `notSelected` or when the bundle lacks the asset.
QIcon image(FilterMessagesType filter);
/// The filter the service applies to a filtered page; only `my` and `top` have one.
std::optional<RequestMessageFilterType> getFilterRequestType(FilterMessagesType filter);
/// What the list shows when the filter leaves it empty.
StubType stubType(FilterMessagesType filter);
/// `my` and `top`: their list is built from local queries after each filtered page, not from the
/// thread's store stream.
bool isLocalFiltered(FilterMessagesType filter);

inline size_t qHash(FilterMessagesType filter, size_t seed = 0)
{
    return ::qHash(rawValue(filter), seed);
}

} // namespace vimble
