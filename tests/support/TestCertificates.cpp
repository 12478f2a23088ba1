/*
 * Gives the paths of the test certificates, all under a directory fixed at compile time, and adds
 * the test authority to the process-wide default SSL configuration.
 */
#include "support/TestCertificates.h"

#include <QSslCertificate>
#include <QSslConfiguration>

namespace vimble::test {

QString TestCertificates::directory()
{
    return QStringLiteral(VIMBLE_TEST_CERT_DIR);
}

QString TestCertificates::caPath()
{
    return directory() + QStringLiteral("/ca.pem");
}

QString TestCertificates::serverCertificatePath()
{
    return directory() + QStringLiteral("/server.pem");
}

QString TestCertificates::serverKeyPath()
{
    return directory() + QStringLiteral("/server.key");
}

void TestCertificates::trustTestAuthority()
{
    // A function-local static runs this setup once per process, even when callers race, so
    // repeated calls never add the authority twice.
    static const bool done = [] {
        auto configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromPath(caPath()));
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    (void)done;
}

} // namespace vimble::test
