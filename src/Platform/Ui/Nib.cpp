#include "Platform/Ui/Nib.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/LayoutLoader.h"

#include <QFile>
#include <QWidget>

namespace vimble {

Nib::Nib(const QString& name, std::shared_ptr<const Bundle> bundle)
    : bundle_(std::move(bundle))
{
    if (!bundle_ || name.isEmpty())
        return;
    const auto path = bundle_->pathForResource(name, QStringLiteral("ui"), QStringLiteral("Layouts"));
    if (!path)
        return;
    QFile file(*path);
    if (file.open(QIODevice::ReadOnly))
        layout_ = file.readAll();
}

std::unique_ptr<QWidget> Nib::instantiate(QObject* owner) const
{
    return LayoutLoader::loadLayout(layout_, bundle_, owner);
}

} // namespace vimble
