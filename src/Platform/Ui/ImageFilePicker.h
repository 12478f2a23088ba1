#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QFileDialog;
class QWidget;

namespace vimble {

/// Lets the user pick one image file: for the photo library and for the files alike, a
/// window-modal, non-native file dialog that starts in the user's pictures folder (the home
/// folder where there is none) and lists only the formats an upload takes. A picture of another
/// format whose name is typed in is still reported, for the photo source to answer. The dialog's
/// words are the library's, whatever language the host's own windows speak.
class ImageFilePicker : public QObject {
    Q_OBJECT

public:
    enum class Source { photoLibrary, files };

    /// What the dialog says: its title, its buttons, the labels of its fields, and the name of
    /// the image filter, which the patterns follow.
    struct Texts {
        QString windowTitle;
        QString accept;
        QString reject;
        QString lookIn;
        QString fileName;
        QString fileType;
        QString images;
    };

    ImageFilePicker(Source source, Texts texts, QObject* parent = nullptr);
    ~ImageFilePicker() override;

    Source source() const { return source_; }
    /// The file name patterns offered, such as "*.png": the formats an upload takes.
    static QStringList imagePatterns();
    /// The one filter offered: the image filter's name with its patterns.
    QString nameFilter() const;
    /// The extensions of the files offered: PNG and JPEG.
    static QStringList photoLibraryExtensions();
    /// Where the dialog opens: never the process's working folder.
    static QString startDirectory();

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
    void applyTexts(QFileDialog& dialog) const;

    Source source_;
    Texts texts_;
    QPointer<QFileDialog> dialog_;
};

} // namespace vimble
