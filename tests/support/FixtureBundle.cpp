/*
 * Builds a test bundle folder step by step: each call writes into the temporary directory and
 * returns the fixture for chaining, and bundle() opens whatever the folder holds at that moment.
 */
#include "support/FixtureBundle.h"

#include "Platform/Foundation/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vimble {

FixtureBundle::FixtureBundle() = default;

FixtureBundle& FixtureBundle::write(const QString& relativePath, const QByteArray& contents)
{
    const QString target = dir_.filePath(relativePath);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    // A file that cannot be opened is skipped silently, so the chain goes on without it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    return *this;
}

FixtureBundle& FixtureBundle::folder(const QString& relativePath)
{
    QDir().mkpath(dir_.filePath(relativePath));
    return *this;
}

FixtureBundle& FixtureBundle::copy(const QString& from, const QString& relativePath)
{
    QFile file(from);
    if (file.open(QIODevice::ReadOnly))
        write(relativePath, file.readAll());
    return *this;
}

std::shared_ptr<const Bundle> FixtureBundle::bundle() const
{
    return Bundle::atPath(dir_.path());
}

} // namespace vimble
