#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vimble {

/// A view whose content is drawn in a layout of the library's bundle: it loads the layout named
/// after its class (or `nibName` when one is given), with itself as owner, and pins the layout's
/// top-level widget to its edges. Without the bundle or the layout it stays an empty view.
///
/// A subclass passes its own `staticMetaObject`, since a constructor cannot yet see the subclass.
/// Its own outlets connect once it calls `LayoutLoader::connectOutlets(this, contentView())`.
class NibView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName)

public:
    explicit NibView(QWidget* parent = nullptr);

    const QString& nibName() const { return nibName_; }
    /// The layout's top-level widget; none when nothing loaded.
    QWidget* contentView() const { return contentView_; }

    /// The size of the content as its layout draws it; zero when nothing loaded.
    QSize intrinsicContentSize() const { return intrinsicContentSize_; }
    /// Tells the layouts around the view of its new natural size.
    void setIntrinsicContentSize(const QSize& size);
    QSize sizeHint() const override;

protected:
    NibView(const QMetaObject& viewClass, QWidget* parent, const QString& nibName = {});

private:
    void commonSetup();

    QString nibName_;
    QPointer<QWidget> contentView_;
    QSize intrinsicContentSize_ { 0, 0 };
};

} // namespace vimble
