#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vimble {

class Bundle;

/// A bundle folder made for one test: files are written under a temporary directory that is
/// removed with the fixture.
class FixtureBundle {
public:
    FixtureBundle();

    /// Writes `contents` to `relativePath`, making its folders.
    FixtureBundle& write(const QString& relativePath, const QByteArray& contents);
    /// Makes an empty folder.
    FixtureBundle& folder(const QString& relativePath);
    /// Copies a file, for example from the library's own bundle under ":/vimble".
    FixtureBundle& copy(const QString& from, const QString& relativePath);

    QString path() const { return dir_.path(); }
    /// A bundle over the folder as it is now.
    std::shared_ptr<const Bundle> bundle() const;

private:
    QTemporaryDir dir_;
};

} // namespace vimble
