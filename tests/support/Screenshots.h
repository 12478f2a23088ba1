#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>

namespace vimble::test {

/// Saves `picture` as build/screens/<name>.png when the suite runs from scripts/test; whether it
/// was saved (or there was nowhere to save it).
inline bool saveScreenshot(const QPixmap& picture, const QString& name)
{
    const QByteArray build = qgetenv("VIMBLE_TEST_BUILD_DIR");
    if (build.isEmpty())
        return true;
    const QString folder = QString::fromLocal8Bit(build) + QStringLiteral("/screens");
    QDir().mkpath(folder);
    return picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace vimble::test
