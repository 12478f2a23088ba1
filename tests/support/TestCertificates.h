#pragma once

#include <QString>

namespace vimble::test {

/// The local test authority and the localhost certificate made at build time.
struct TestCertificates {
    static QString directory();
    static QString caPath();
    static QString serverCertificatePath();
    static QString serverKeyPath();

    /// Makes this process trust the test authority, on top of the system's authorities.
    static void trustTestAuthority();
};

} // namespace vimble::test
