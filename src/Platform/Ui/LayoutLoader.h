#pragma once

#include <QHash>
#include <QString>
#include <QUiLoader>

#include <memory>

namespace vimble {

class Bundle;
class LayoutTemplate;

/// Builds widget trees from Qt Designer layouts (.ui). Classes of the library come from the
/// `WidgetRegistry`, which may also name a Qt class (a QLabel is made as the library's `Label`); a
/// custom class that is not registered stands in as the Qt class it extends. Each layout is read
/// once into a `LayoutTemplate`, which builds its trees; QUiLoader builds what a template cannot.
/// Layouts name colours and images through dynamic properties that hold asset names:
/// `vimbleImage` sets the image of a label, button or action (or a QIcon `image` property), and
/// `vimble<Role>Color` sets a QColor `<role>Color` property of the widget, or else the matching
/// palette roles for background, text, placeholder and tint.
class LayoutLoader : public QUiLoader {
    Q_OBJECT

public:
    /// The widget tree of `layout`, its assets taken from `assets`; none when the layout does not
    /// parse. The outlets of the root and of `owner` connect (see connectOutlets), then every object
    /// of the tree that declares an invokable `awakeFromNib()` is told that it is ready. Main thread.
    static std::unique_ptr<QWidget> loadLayout(const QByteArray& layout, std::shared_ptr<const Bundle> assets,
                                               QObject* owner = nullptr);

    /// What makes a layout's widgets: its template where it can (see LayoutTemplate), or QUiLoader
    /// always, the reference the template's trees are held to.
    enum class Builder { fastest, qtLoader };
    /// As above, for a layout read before.
    static std::unique_ptr<QWidget> loadLayout(const LayoutTemplate& layout, std::shared_ptr<const Bundle> assets,
                                               QObject* owner = nullptr, Builder builder = Builder::fastest);

    /// Sets every writable QObject-pointer property of `owner` to the object of the same name in
    /// `root`'s layout (the root included, the content of nested layouts not) when that object has
    /// the property's type.
    static void connectOutlets(QObject* owner, QWidget* root);

protected:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;

private:
    LayoutLoader();

    std::unique_ptr<QWidget> build(const LayoutTemplate& layout, Builder builder);
    std::unique_ptr<QWidget> buildWithQtLoader(const QByteArray& layout);

    QHash<QString, QString> extends_;
};

} // namespace vimble
