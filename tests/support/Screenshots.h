#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace vimble::test {

/// Saves `picture` as screens/<name>.png in the build folder: the one scripts/test names, else
/// the one the test binary was built in. Whether it was saved.
inline bool saveScreenshot(const QPixmap& picture, const QString& name)
{
    const QString build = qEnvironmentVariable("VIMBLE_TEST_BUILD_DIR",
                                               QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QDir folder(build + QStringLiteral("/screens"));
    folder.mkpath(QStringLiteral("."));
    return picture.save(folder.filePath(name + QStringLiteral(".png")));
}

/// Saves what `widget` shows now.
inline bool saveScreenshot(QWidget& widget, const QString& name)
{
    return saveScreenshot(widget.grab(), name);
}

} // namespace vimble::test
