/*
 * Loads a layout named after the view's class into the view and pins its top-level widget to every
 * edge with a zero-margin layout. The loaded widget's size becomes the size hint.
 */
#include "Presentation/Common/NibView.h"

#include "Common/AppConstants.h"
#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Ui/Nib.h"

#include <QVBoxLayout>

namespace vimble {

namespace {

QString classNameWithoutNamespace(const QMetaObject& viewClass)
{
    const QString name = QString::fromLatin1(viewClass.className());
    // "ns::Foo" gives "Foo". A name without a colon is returned whole, since lastIndexOf gives -1
    // and mid(0) is the full string.
    return name.mid(name.lastIndexOf(u':') + 1);
}

} // namespace

NibView::NibView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
}

NibView::NibView(const QMetaObject& viewClass, QWidget* parent, const QString& nibName)
    : QWidget(parent)
    , nibName_(nibName.isEmpty() ? classNameWithoutNamespace(viewClass) : nibName)
{
    commonSetup();
}

void NibView::commonSetup()
{
    const auto bundle = BundleRegistry::shared().bundle(AppConstants::bundleIdentifier());
    if (!bundle)
        return;
    std::unique_ptr<QWidget> content = Nib(nibName_, bundle).instantiate(this);
    if (!content)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The raw pointer is kept before ownership passes into the layout.
    contentView_ = content.get();
    setIntrinsicContentSize(content->size());
    layout->addWidget(content.release());
}

void NibView::setIntrinsicContentSize(const QSize& size)
{
    intrinsicContentSize_ = size;
    updateGeometry();
}

QSize NibView::sizeHint() const
{
    return intrinsicContentSize_;
}

} // namespace vimble
