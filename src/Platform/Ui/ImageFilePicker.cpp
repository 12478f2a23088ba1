#include "Platform/Ui/ImageFilePicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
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

ImageFilePicker::ImageFilePicker(Source source, Texts texts, QObject* parent)
    : QObject(parent)
    , source_(source)
    , texts_(std::move(texts))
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

QString ImageFilePicker::nameFilter() const
{
    return QStringLiteral("%1 (%2)").arg(texts_.images, imagePatterns().join(QLatin1Char(' ')));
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
    dialog->setNameFilter(nameFilter());
    dialog->setDirectory(startDirectory());
    applyTexts(*dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &ImageFilePicker::finished);
    dialog_ = dialog;
    dialog->open();
}

void ImageFilePicker::applyTexts(QFileDialog& dialog) const
{
    dialog.setWindowTitle(texts_.windowTitle);
    dialog.setLabelText(QFileDialog::LookIn, texts_.lookIn);
    dialog.setLabelText(QFileDialog::FileName, texts_.fileName);
    dialog.setLabelText(QFileDialog::FileType, texts_.fileType);
    dialog.setLabelText(QFileDialog::Reject, texts_.reject);
    const auto accept = [&dialog, text = texts_.accept] { dialog.setLabelText(QFileDialog::Accept, text); };
    accept();
    // While a folder is chosen Qt puts its own "Open" on the button, in the host's language; the
    // library's goes back on after each such change.
    connect(&dialog, &QFileDialog::currentChanged, &dialog, accept);
    connect(&dialog, &QFileDialog::directoryEntered, &dialog, accept);
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, &dialog, accept);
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
