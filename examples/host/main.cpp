// A host application of its own: a main window whose button opens the Vimble library over it.

#include <Vimble/Vimble.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QVBoxLayout>

#include <cstdio>

namespace {

/// Adds an authority to this process's trusted ones, as a test service's certificate needs.
bool trustAuthority(const QString& path)
{
    // An unreadable file or one without PEM certificates gives an empty list and so false.
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path);
    if (certificates.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    // Replaces the process-wide default, so sockets created later use the added authorities.
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VimbleHost"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(vimble::version()));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A host application that embeds the Vimble chat library."));
    parser.addHelpOption();
    const QCommandLineOption trust(QStringLiteral("trust-ca"),
                                   QStringLiteral("Also trust this certificate authority (PEM), in this process only."),
                                   QStringLiteral("file"));
    parser.addOption(trust);
    parser.process(app);
    // Exits with 2 before any window exists when the given file yields no certificate.
    if (parser.isSet(trust) && !trustAuthority(parser.value(trust))) {
        std::fprintf(stderr, "vimble-host: no certificate in %s\n", qPrintable(parser.value(trust)));
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vimble host"));
    // The label, button and layout are parented through central, and central through
    // setCentralWidget, so the window deletes them.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* text = new QLabel(QStringLiteral("This window belongs to the host application.\n"
                                           "The button opens the chat library over it."));
    text->setAlignment(Qt::AlignCenter);
    auto* open = new QPushButton(QStringLiteral("Open chat"));
    // Each click calls show on the shared library instance over this window; the lambda captures
    // nothing.
    QObject::connect(open, &QPushButton::clicked, [] { vimble::Vimble::shared().show(); });
    // The two stretches keep the label and button centred vertically.
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(open, 0, Qt::AlignHCenter);
    layout->addStretch();
    window.setCentralWidget(central);
    window.resize(480, 720);
    window.show();
    return app.exec();
}
