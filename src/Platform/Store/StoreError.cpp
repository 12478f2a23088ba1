#include "Platform/Store/StoreError.h"

#include <QSqlError>

namespace vimble {

StoreError StoreError::from(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    return StoreError { text.isEmpty() ? QStringLiteral("unknown database error") : text };
}

} // namespace vimble
