#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace vimble::test {

/// Keeps what `widget` shows as build/screens/<name> when the tests run from scripts/test.
inline void saveScreenPicture(QWidget& widget, const QString& name)
{
    const QByteArray build = qgetenv("VIMBLE_TEST_BUILD_DIR");
    if (build.isEmpty())
        return;
    const QDir dir(QString::fromLocal8Bit(build));
    dir.mkpath(QStringLiteral("screens"));
    widget.grab().save(dir.filePath(QStringLiteral("screens/") + name));
}

} // namespace vimble::test
