#include "Platform/Ui/Nib.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileReadCache.h"
#include "Platform/Ui/LayoutLoader.h"

#include <QFile>
#include <QWidget>

namespace vimble {

namespace {

// Layouts are read for every row a table makes.
QByteArray readLayout(const QString& path)
{
    static FileReadCache<QByteArray> layouts([](const QString& file) {
        QFile layout(file);
        return layout.open(QIODevice::ReadOnly) ? layout.readAll() : QByteArray();
    });
    return layouts.value(path);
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
