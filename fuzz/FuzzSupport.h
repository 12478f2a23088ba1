#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace vimble::fuzz {

/// A broken expectation is a crash, so that libFuzzer keeps the input that caused it.
inline void expect(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "expectation broken: %s\n", what);
    std::abort();
}

/// The console lines printed since the last `take`, kept instead of printed.
class Console {
public:
    static void install()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            lines().append(message);
        });
    }
    static QStringList take() { return std::exchange(lines(), {}); }

private:
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }
};

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace vimble::fuzz
