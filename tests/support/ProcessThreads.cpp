/*
 * Lists this process's thread names by reading each task's comm file under /proc/self/task.
 */
#include "support/ProcessThreads.h"

#include <QDir>
#include <QFile>

namespace vimble::test {

QStringList threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A task whose file won't open is skipped; trimming drops the file's trailing newline.
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return names;
}

} // namespace vimble::test
