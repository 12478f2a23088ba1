#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QFileDialog;
class QWidget;

namespace vimble {

/// Lets the user pick one image file: from the pictures folder (the photo library) or from
/// anywhere (the files). A window-modal, non-native file dialog that lists image files only.
class ImageFilePicker : public QObject {
    Q_OBJECT

public:
    enum class Source { photoLibrary, files };

    explicit ImageFilePicker(Source source, QObject* parent = nullptr);
    ~ImageFilePicker() override;

    Source source() const { return source_; }
    /// The file name patterns offered for the files, such as "*.png".
    static QStringList imagePatterns();
    /// The extensions of the photo library's files; it offers only these.
    static QStringList photoLibraryExtensions();
    /// The patterns `source` offers.
    static QStringList patterns(Source source);

    /// Opens over `parent`'s window and returns at once; does nothing while already open.
    void open(QWidget* parent);
    /// The dialog while it is open.
    QFileDialog* dialog() const;

Q_SIGNALS:
    /// A file with an image name was chosen.
    void picked(const QUrl& file);
    /// Closed without an image file.
    void cancelled();

private:
    void finished(int result);

    Source source_;
    QPointer<QFileDialog> dialog_;
};

} // namespace vimble
