#pragma once

#include <QJsonArray>

#include <vector>

namespace vimble::devservice {

struct ServiceContext;

/// The `authors` list of a page: each distinct author once, in order of first appearance.
QJsonArray authorsOf(ServiceContext& context, const std::vector<qint64>& authorIds, qint64 viewer);

} // namespace vimble::devservice
