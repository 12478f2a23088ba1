#include "Platform/Ui/Nib.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/LayoutLoader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QWidget>

#include <mutex>

namespace vimble {

namespace {

// Layouts are read for every row a table makes; a file is read again only once it changed.
QByteArray readLayout(const QString& path)
{
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        QByteArray layout;
    };
    static std::mutex mutex;
    static QHash<QString, Entry> cache;

    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it == cache.end() || it->modified != modified || it->size != size) {
        QFile file(path);
        Entry entry { modified, size, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray() };
        it = cache.insert(path, std::move(entry));
    }
    return it->layout;
}

} // namespace

Nib::Nib(const QString& name, std::shared_ptr<const Bundle> bundle)
    : bundle_(std::move(bundle))
{
    if (!bundle_ || name.isEmpty())
        return;
    if (const auto path = bundle_->pathForResource(name, QStringLiteral("ui"), QStringLiteral("Layouts")))
        layout_ = readLayout(*path);
}

std::unique_ptr<QWidget> Nib::instantiate(QObject* owner) const
{
    return LayoutLoader::loadLayout(layout_, bundle_, owner);
}

} // namespace vimble
