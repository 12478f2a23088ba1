#include "Platform/Ui/ImageFilePicker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace vimble {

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
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // Raster photos only; icons, vector documents and bare bitmaps are no photos.
        static const QList<QByteArray> skipped { "svg", "svgz", "ico", "cur", "icns", "pbm", "pgm", "ppm", "xbm", "xpm" };
        if (!skipped.contains(format))
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    }
    return patterns;
}

QStringList ImageFilePicker::photoLibraryExtensions()
{
    return { QStringLiteral("png"), QStringLiteral("jpeg"), QStringLiteral("jpg") };
}

QStringList ImageFilePicker::patterns(Source source)
{
    if (source == Source::files)
        return imagePatterns();
    QStringList patterns;
    for (const QString& extension : photoLibraryExtensions())
        patterns.append(QStringLiteral("*.") + extension);
    return patterns;
}

QFileDialog* ImageFilePicker::dialog() const
{
    return dialog_;
}

void ImageFilePicker::open(QWidget* parent)
{
    if (dialog_)
        return;
    const bool library = source_ == Source::photoLibrary;
    const auto location = library ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(tr("Images (%1)").arg(patterns(source_).join(QLatin1Char(' '))));
    dialog->setDirectory(QStandardPaths::writableLocation(location));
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
    // A typed name can get past the list's filter; hold it to the same patterns.
    if (result == QDialog::Accepted && files.size() == 1
        && QDir::match(imagePatterns(), QFileInfo(files.first()).fileName().toLower())) {
        Q_EMIT picked(QUrl::fromLocalFile(files.first()));
        return;
    }
    Q_EMIT cancelled();
}

} // namespace vimble
