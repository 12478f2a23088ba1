/*
 * Removes repeated author ids while keeping the order each first appears, loads those users in one
 * call, and renders them for the viewer.
 */
#include "devservice/Authors.h"

#include "devservice/ServiceContext.h"

#include <QSet>

namespace vimble::devservice {

QJsonArray authorsOf(ServiceContext& context, const std::vector<qint64>& authorIds, qint64 viewer)
{
    std::vector<qint64> distinct;
    QSet<qint64> seen;
    for (qint64 id : authorIds) {
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.push_back(id);
        }
    }
    return context.wire.users(context.accounts.users(distinct), viewer);
}

} // namespace vimble::devservice
