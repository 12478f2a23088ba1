#pragma once

#include <QStringList>

namespace vimble::test {

/// The names of this process's running threads, as the system shows them (at most 15 bytes).
QStringList threadNames();

} // namespace vimble::test
