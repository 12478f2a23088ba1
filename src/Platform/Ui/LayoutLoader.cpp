#include "Platform/Ui/LayoutLoader.h"

#include "Platform/Ui/ViewLayer.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/AssetCatalog.h"
#include "Platform/Ui/LayoutTemplate.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaProperty>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vimble {

namespace {

const QByteArray kImageProperty = QByteArrayLiteral("vimbleImage");
// Marks the top-level widget of every loaded layout.
const char* const kLayoutRootProperty = "vimbleLayoutRoot";
const QByteArray kPropertyPrefix = QByteArrayLiteral("vimble");
const QByteArray kColorSuffix = QByteArrayLiteral("Color");
constexpr QSize kDefaultImageSize(24, 24);

// The objects of one layout: the root and its descendants, but not the content of a widget that
// loaded a layout of its own, which was connected and told it is ready by its own load.
QList<QObject*> treeOf(QWidget* root)
{
    QList<QObject*> objects { root };
    for (qsizetype i = 0; i < objects.size(); ++i) {
        for (QObject* child : objects.at(i)->children()) {
            if (!child->property(kLayoutRootProperty).toBool())
                objects.append(child);
        }
    }
    return objects;
}

bool writeProperty(QObject* object, const char* name, const QVariant& value)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return false;
    const QMetaProperty property = meta->property(index);
    if (!property.isWritable() || property.metaType() != value.metaType())
        return false;
    return property.write(object, value);
}

void applyImage(QObject* object, const QIcon& icon)
{
    if (writeProperty(object, "image", QVariant::fromValue(icon)) || writeProperty(object, "icon", QVariant::fromValue(icon)))
        return;
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setIcon(icon);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setIcon(icon);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        const QSize size = label->minimumSize().isEmpty() ? kDefaultImageSize : label->minimumSize();
        label->setPixmap(icon.pixmap(size));
    }
}

void applyColor(QObject* object, const QByteArray& role, const QColor& color)
{
    if (writeProperty(object, role.constData(), QVariant::fromValue(color)))
        return;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return;
    QPalette palette = widget->palette();
    if (role == "backgroundColor") {
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        widget->setAutoFillBackground(true);
    } else if (role == "textColor") {
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        palette.setColor(QPalette::ButtonText, color);
    } else if (role == "placeholderColor") {
        palette.setColor(QPalette::PlaceholderText, color);
    } else if (role == "tintColor") {
        palette.setColor(QPalette::Highlight, color);
        palette.setColor(QPalette::Link, color);
    } else {
        return;
    }
    widget->setPalette(palette);
}

// Assets that are missing leave their widget as the layout drew it.
void applyAssets(QWidget* root, const Bundle& assets)
{
    for (QObject* object : treeOf(root)) {
        for (const QByteArray& name : object->dynamicPropertyNames()) {
            if (!name.startsWith(kPropertyPrefix))
                continue;
            const QString assetName = object->property(name.constData()).toString();
            if (name == kImageProperty) {
                if (const auto icon = AssetCatalog::image(assets, assetName))
                    applyImage(object, *icon);
            } else if (name.endsWith(kColorSuffix) && name.size() > kPropertyPrefix.size() + kColorSuffix.size()) {
                QByteArray role = name.mid(kPropertyPrefix.size());
                role[0] = char(QChar::toLower(uint(role[0])));
                if (const auto color = AssetCatalog::color(assets, assetName))
                    applyColor(object, role, *color);
            }
        }
    }
}

void awakeFromNib(QWidget* root)
{
    for (QObject* object : treeOf(root)) {
        if (object->metaObject()->indexOfMethod("awakeFromNib()") >= 0)
            QMetaObject::invokeMethod(object, "awakeFromNib", Qt::DirectConnection);
    }
}

// Loaders are reused because the first one a process makes is slow; a layout that builds a
// widget which loads a layout of its own takes a second loader.
std::vector<std::unique_ptr<LayoutLoader>>& idleLoaders()
{
    static std::vector<std::unique_ptr<LayoutLoader>> loaders;
    return loaders;
}

} // namespace

LayoutLoader::LayoutLoader()
{
    // Widgets come from Qt and from the library's registry only, never from designer plugins.
    clearPluginPaths();
    setTranslationEnabled(false);
}

std::unique_ptr<QWidget> LayoutLoader::loadLayout(const QByteArray& layout, std::shared_ptr<const Bundle> assets,
                                                  QObject* owner)
{
    if (layout.isEmpty())
        return nullptr;
    // Tests and callers without a nib load the same few layouts again and again.
    static QHash<QByteArray, std::shared_ptr<const LayoutTemplate>> known;
    auto found = known.constFind(layout);
    if (found == known.constEnd())
        found = known.insert(layout, std::make_shared<const LayoutTemplate>(layout));
    return loadLayout(**found, std::move(assets), owner);
}

std::unique_ptr<QWidget> LayoutLoader::loadLayout(const LayoutTemplate& layout, std::shared_ptr<const Bundle> assets,
                                                  QObject* owner, Builder builder)
{
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "LayoutLoader", "layouts load on the main thread");
    if (layout.layout().isEmpty())
        return nullptr;
    auto& idle = idleLoaders();
    std::unique_ptr<LayoutLoader> loader;
    if (idle.empty()) {
        loader.reset(new LayoutLoader());
    } else {
        loader = std::move(idle.back());
        idle.pop_back();
    }
    std::unique_ptr<QWidget> root = loader->build(layout, builder);
    idleLoaders().push_back(std::move(loader));
    if (!root)
        return nullptr;
    root->setProperty(kLayoutRootProperty, true);
    if (assets)
        applyAssets(root.get(), *assets);
    ViewLayer::adoptDynamicProperties(*root);
    connectOutlets(root.get(), root.get());
    if (owner && owner != root.get())
        connectOutlets(owner, root.get());
    awakeFromNib(root.get());
    return root;
}

std::unique_ptr<QWidget> LayoutLoader::build(const LayoutTemplate& layout, Builder builder)
{
    extends_ = layout.extends();
    std::unique_ptr<QWidget> root;
    if (builder == Builder::fastest) {
        root = layout.instantiate([this](const QString& className, QWidget* parent, const QString& name) {
            return createWidget(className, parent, name);
        });
    }
    if (!root)
        root = buildWithQtLoader(layout.layout());
    extends_.clear();
    return root;
}

std::unique_ptr<QWidget> LayoutLoader::buildWithQtLoader(const QByteArray& layout)
{
    QByteArray data = layout;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return std::unique_ptr<QWidget>(load(&buffer));
}

QWidget* LayoutLoader::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    QString resolved = className;
    QWidget* widget = WidgetRegistry::shared().create(resolved, parent);
    // A chain of custom classes ends in a Qt class; the guard stops a layout that loops.
    for (int depth = 0; !widget && extends_.contains(resolved) && depth < 8; ++depth) {
        resolved = extends_.value(resolved);
        widget = WidgetRegistry::shared().create(resolved, parent);
    }
    if (!widget)
        widget = QUiLoader::createWidget(resolved, parent, name);
    if (widget)
        widget->setObjectName(name);
    return widget;
}

void LayoutLoader::connectOutlets(QObject* owner, QWidget* root)
{
    if (!owner || !root)
        return;
    const QList<QObject*> tree = treeOf(root);
    const QMetaObject* meta = owner->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QMetaType type = property.metaType();
        if (!property.isWritable() || !(type.flags() & QMetaType::PointerToQObject) || !type.metaObject())
            continue;
        const QString name = QString::fromLatin1(property.name());
        const auto found = std::find_if(tree.cbegin(), tree.cend(), [&](QObject* object) { return object->objectName() == name; });
        if (found == tree.cend() || !(*found)->metaObject()->inherits(type.metaObject()))
            continue;
        QObject* target = *found;
        property.write(owner, QVariant(type, &target));
    }
}

} // namespace vimble
