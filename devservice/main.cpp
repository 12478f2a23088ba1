/*
 * Runs the local development service from the command line. It blocks SIGINT and SIGTERM, parses
 * the port, database, seed, certificate, key and token lifetime options into DevServiceOptions,
 * and starts DevService. It then waits in sigwait until a stop signal arrives and stops the
 * service. Bad option numbers exit with 2 and a failed start with 1.
 */
#include "devservice/DevService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

using vimble::devservice::DevService;
using vimble::devservice::DevServiceOptions;

namespace {

// Writes to stderr in the local 8-bit encoding; it also serves as the service's log callback.
void printLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Block the stop signals in every thread so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Done before QCoreApplication is built, so threads created afterwards inherit the mask.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vimble-devservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Vimble chat service over HTTPS."));
    parser.addHelpOption();
    // The certificate directory comes from a build-time macro; the default certificate and key
    // paths sit inside it.
    const QString certDir = QStringLiteral(VIMBLE_DEVSERVICE_CERT_DIR);
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TLS port (default 9090; 0 picks one)."),
                                  QStringLiteral("port"), QStringLiteral("9090"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite file (default: in memory)."),
                                QStringLiteral("path"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Fill an empty service with demo content."));
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("Server certificate (PEM)."),
                                  QStringLiteral("path"), certDir + QStringLiteral("/server.pem"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Private key of the certificate (PEM)."),
                                 QStringLiteral("path"), certDir + QStringLiteral("/server.key"));
    const QCommandLineOption lifetime(QStringLiteral("token-lifetime"),
                                      QStringLiteral("Access token lifetime in seconds (default 3600)."),
                                      QStringLiteral("seconds"), QStringLiteral("3600"));
    parser.addOptions({port, db, seed, cert, key, lifetime});
    parser.process(app);

    DevServiceOptions options;
    bool portOk = false;
    const uint portValue = parser.value(port).toUInt(&portOk);
    bool lifetimeOk = false;
    options.tokenLifetimeSeconds = parser.value(lifetime).toLongLong(&lifetimeOk);
    // For example, --port 70000 parses but fails the range test, and --token-lifetime 0 fails the
    // positive test; both exit with 2.
    if (!portOk || portValue > 65535 || !lifetimeOk || options.tokenLifetimeSeconds <= 0) {
        printLine(QStringLiteral("vimble-devservice: --port takes 0 to 65535, --token-lifetime a positive number"));
        return 2;
    }
    options.port = quint16(portValue);
    // Without --db the value is empty.
    options.databasePath = parser.value(db);
    options.seed = parser.isSet(seed);
    options.certificatePath = parser.value(cert);
    options.keyPath = parser.value(key);
    options.log = printLine;

    DevService service(options);
    QString error;
    if (!service.start(&error)) {
        printLine(QStringLiteral("vimble-devservice: ") + error);
        return 1;
    }
    printLine(QStringLiteral("vimble-devservice: serving %1 (Ctrl-C stops)").arg(service.baseUrl().toString()));

    int received = 0;
    // app.exec is never called; the main thread waits here until a stop signal and then stops the
    // service.
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
