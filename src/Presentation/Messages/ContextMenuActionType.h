#pragma once

#include <QHashFunctions>
#include <QIcon>
#include <QString>

#include <array>

namespace vimble {

/// The actions of a message's context menu, in the menu's order.
enum class ContextMenuActionType { edit, copy, comment, delete_, report };

namespace ContextMenuActionTypeCases {
constexpr std::array<ContextMenuActionType, 5> allCases { ContextMenuActionType::edit, ContextMenuActionType::copy,
                                                         ContextMenuActionType::comment,
                                                         ContextMenuActionType::delete_,
                                                         ContextMenuActionType::report };
} // namespace ContextMenuActionTypeCases

/// The entry's title, read from the string table each time.
QString title(ContextMenuActionType action);
/// The entry's icon; empty when the bundle lacks it.
QIcon image(ContextMenuActionType action);

inline size_t qHash(ContextMenuActionType action, size_t seed = 0)
{
    return ::qHash(static_cast<int>(action), seed);
}

} // namespace vimble
