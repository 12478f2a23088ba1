#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <vector>

namespace vimble::devservice {

class Router;
struct ItemRow;
struct ServiceContext;
struct Exchange;

/// The reads shared by a topic's messages and a message's replies, under `base`: first (oldest),
/// last (newest), before and after a pivot id, and the changes since a time between two ids.
/// `locate` answers the thread's topic and parent from the path, or answers 404 and returns false.
/// `render` turns the items into the answer's list.
struct ThreadPages {
    using Locate = std::function<bool(ServiceContext&, Exchange&, qint64& chatId, qint64& parentId)>;
    using Render = std::function<QJsonArray(ServiceContext&, const std::vector<ItemRow>&)>;

    static void install(Router& router, ServiceContext& context, const QByteArray& base, const char* listKey,
                        Locate locate, Render render);
};

} // namespace vimble::devservice
