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
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vimble {

// The plain Qt classes most layouts are made of are built directly, without the Qt loader's
// search through every class it knows by name.
VIMBLE_REGISTER_WIDGET(QWidget)
VIMBLE_REGISTER_WIDGET(QPushButton)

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
            // The mark is a dynamic property: its list is far cheaper to look at than a lookup by name.
            const bool nested = child->dynamicPropertyNames().contains(kLayoutRootProperty)
                && child->property(kLayoutRootProperty).toBool();
            if (!nested)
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
        ViewLayer::setFillsBackground(*widget, true);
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

// What a bundle inside the application's own resources holds cannot change while it runs, so
// every row need not look its assets up again; a folder on disk is asked each time.
template <class Asset>
std::optional<Asset> lookedUp(const Bundle& assets, const QString& name,
                              std::optional<Asset> (*lookUp)(const Bundle&, const QString&))
{
    if (!assets.path().startsWith(u':'))
        return lookUp(assets, name);
    static QHash<QString, std::optional<Asset>> known;
    const QString key = assets.path() + u'\n' + name;
    auto found = known.constFind(key);
    if (found == known.constEnd())
        found = known.insert(key, lookUp(assets, name));
    return *found;
}

// Assets that are missing leave their widget as the layout drew it.
void applyAssets(const QList<QObject*>& tree, const Bundle& assets)
{
    for (QObject* object : tree) {
        for (const QByteArray& name : object->dynamicPropertyNames()) {
            if (!name.startsWith(kPropertyPrefix))
                continue;
            const QString assetName = object->property(name.constData()).toString();
            if (name == kImageProperty) {
                if (const auto icon = lookedUp<QIcon>(assets, assetName, &AssetCatalog::image))
                    applyImage(object, *icon);
            } else if (name.endsWith(kColorSuffix) && name.size() > kPropertyPrefix.size() + kColorSuffix.size()) {
                QByteArray role = name.mid(kPropertyPrefix.size());
                role[0] = char(QChar::toLower(uint(role[0])));
                if (const auto color = lookedUp<QColor>(assets, assetName, &AssetCatalog::color))
                    applyColor(object, role, *color);
            }
        }
    }
}

bool awakes(const QMetaObject* meta)
{
    // Every row asks the same few classes.
    static QHash<const QMetaObject*, bool> known;
    auto found = known.constFind(meta);
    if (found == known.constEnd())
        found = known.insert(meta, meta->indexOfMethod("awakeFromNib()") >= 0);
    return *found;
}

void awakeFromNib(const QList<QObject*>& tree)
{
    for (QObject* object : tree) {
        if (awakes(object->metaObject()))
            QMetaObject::invokeMethod(object, "awakeFromNib", Qt::DirectConnection);
    }
}

void connectOutletsIn(QObject* owner, const QList<QObject*>& tree)
{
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
    // The layers adopted below add no named objects and nothing that awakes, so one look at the
    // tree serves every step.
    const QList<QObject*> tree = treeOf(root.get());
    if (assets)
        applyAssets(tree, *assets);
    ViewLayer::adoptDynamicProperties(*root);
    connectOutletsIn(root.get(), tree);
    if (owner && owner != root.get())
        connectOutletsIn(owner, tree);
    awakeFromNib(tree);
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
    if (owner && root)
        connectOutletsIn(owner, treeOf(root));
}

} // namespace vimble
