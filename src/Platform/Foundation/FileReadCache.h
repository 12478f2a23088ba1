#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

namespace vimble {

/// What was made of files, each kept until its file changes on disk (its time or its size):
/// files read again and again, such as string tables, layouts and drawings, are read and parsed
/// once; built-in resources are read once for good. Any thread.
template <class Value>
class FileReadCache {
public:
    using Read = std::function<Value(const QString& path)>;

    explicit FileReadCache(Read read)
        : read_(std::move(read))
    {
    }

    Value value(const QString& path)
    {
        // Resources built into the program never change, so only the first read looks at them.
        if (path.startsWith(QLatin1Char(':'))) {
            std::lock_guard lock(mutex_);
            if (const auto it = entries_.constFind(path); it != entries_.cend())
                return it->value;
        }
        const QFileInfo info(path);
        const QDateTime modified = info.lastModified();
        const qint64 size = info.size();
        std::lock_guard lock(mutex_);
        auto it = entries_.find(path);
        if (it == entries_.end() || it->modified != modified || it->size != size)
            it = entries_.insert(path, Entry { modified, size, read_(path) });
        return it->value;
    }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        Value value;
    };

    Read read_;
    std::mutex mutex_;
    QHash<QString, Entry> entries_;
};

} // namespace vimble
