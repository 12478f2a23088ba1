/*
 * Finds a named layout file in a bundle's Layouts folder, reads it through a shared cache and
 * builds widget trees from it on demand. A Nib with no bundle, no name or no such file stays empty
 * and instantiates nothing.
 */
#include "Platform/Ui/Nib.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileReadCache.h"
#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/LayoutTemplate.h"

#include <QFile>
#include <QWidget>

namespace vimble {

namespace {

// Layouts are read for every row a table makes; each version of a file is read once.
std::shared_ptr<const LayoutTemplate> readLayout(const QString& path)
{
    static FileReadCache<std::shared_ptr<const LayoutTemplate>> layouts([](const QString& file) {
        QFile layout(file);
        // A file that cannot be opened still yields a template built from empty bytes, so isEmpty
        // reports it rather than meeting a null pointer.
        return std::make_shared<const LayoutTemplate>(layout.open(QIODevice::ReadOnly) ? layout.readAll() : QByteArray());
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

bool Nib::isEmpty() const
{
    return !layout_ || layout_->layout().isEmpty();
}

std::unique_ptr<QWidget> Nib::instantiate(QObject* owner) const
{
    if (isEmpty())
        return nullptr;
    return LayoutLoader::loadLayout(*layout_, bundle_, owner);
}

} // namespace vimble
