#pragma once

#include <QStringList>

namespace vimble {

/// Whether the session bus is there and one of `names` runs on it or can be started by it.
bool sessionBusOffers(const QStringList& names);

} // namespace vimble
