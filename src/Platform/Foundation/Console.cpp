/*
 * Writes console lines through Qt's info-level logging, without quotes.
 */
#include "Platform/Foundation/Console.h"

#include <QDebug>

namespace vimble {

void consolePrint(const QString& line)
{
    qInfo().noquote() << line;
}

} // namespace vimble
