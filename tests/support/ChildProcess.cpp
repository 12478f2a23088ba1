/*
 * Keeps a table from names to entries. `argumentsFor` builds a "--child <name>" command line, and
 * `runFromCommandLine` reads one back and runs the named entry.
 */
#include "support/ChildProcess.h"

#include <QHash>

namespace vimble::test {

namespace {

const QString kChildFlag = QStringLiteral("--child");

QHash<QString, ChildProcess::Entry>& entries()
{
    // A function-local static is built on first use, so registrations from other files work
    // whatever order they are initialized in.
    static QHash<QString, ChildProcess::Entry> registered;
    return registered;
}

} // namespace

bool ChildProcess::registerEntry(const char* name, Entry entry)
{
    entries().insert(QString::fromLatin1(name), std::move(entry));
    return true;
}

std::optional<int> ChildProcess::runFromCommandLine(const QStringList& arguments)
{
    // A missing flag, or a flag with no name after it, means a normal test run. An unknown name
    // exits with 2.
    const qsizetype flag = arguments.indexOf(kChildFlag);
    if (flag < 0 || flag + 1 >= arguments.size())
        return std::nullopt;
    const auto entry = entries().constFind(arguments.at(flag + 1));
    if (entry == entries().constEnd())
        return 2;
    // For {"--child", "crash", "x"}, entry "crash" gets {"x"}.
    return (*entry)(arguments.mid(flag + 2));
}

QStringList ChildProcess::argumentsFor(const char* name, const QStringList& arguments)
{
    return QStringList { kChildFlag, QString::fromLatin1(name) } + arguments;
}

} // namespace vimble::test
