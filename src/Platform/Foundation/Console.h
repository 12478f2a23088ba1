#pragma once

#include <QString>

namespace vimble {

/// Prints one line to the console (Qt's message handler, info level).
void consolePrint(const QString& line);

} // namespace vimble
