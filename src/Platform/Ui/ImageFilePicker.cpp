#include "Platform/Ui/ImageFilePicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace vimble {

namespace {

// Names that a person may type past the offered list and still mean a picture; the photo sources
// then say what they make of it.
QStringList pictureNamePatterns()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // Raster photos only; icons, vector documents and bare bitmaps are no photos.
        static const QList<QByteArray> skipped { "svg", "svgz", "ico", "cur", "icns", "pbm", "pgm", "ppm", "xbm", "xpm" };
        if (!skipped.contains(format))
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    }
    return patterns;
}

} // namespace

ImageFilePicker::ImageFilePicker(Source source, QObject* parent)
    : QObject(parent)
    , source_(source)
{
}

ImageFilePicker::~ImageFilePicker()
{
    if (dialog_)
        dialog_->deleteLater();
}

QStringList ImageFilePicker::imagePatterns()
{
    QStringList patterns;
    for (const QString& extension : photoLibraryExtensions())
        patterns.append(QStringLiteral("*.") + extension);
    return patterns;
}

QStringList ImageFilePicker::photoLibraryExtensions()
{
    return { QStringLiteral("png"), QStringLiteral("jpeg"), QStringLiteral("jpg") };
}

QString ImageFilePicker::startDirectory()
{
    // A folder that does not exist would leave the dialog in the working folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QFileDialog* ImageFilePicker::dialog() const
{
    return dialog_;
}

void ImageFilePicker::open(QWidget* parent)
{
    if (dialog_)
        return;
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(tr("Images (%1)").arg(imagePatterns().join(QLatin1Char(' '))));
    dialog->setDirectory(startDirectory());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &ImageFilePicker::finished);
    dialog_ = dialog;
    dialog->open();
}

void ImageFilePicker::finished(int result)
{
    const QStringList files = dialog_ ? dialog_->selectedFiles() : QStringList();
    dialog_.clear();
    if (result == QDialog::Accepted && files.size() == 1
        && QDir::match(pictureNamePatterns(), QFileInfo(files.first()).fileName().toLower())) {
        Q_EMIT picked(QUrl::fromLocalFile(files.first()));
        return;
    }
    Q_EMIT cancelled();
}

} // namespace vimble
