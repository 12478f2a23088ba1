#pragma once

#include <QHash>
#include <QList>

namespace vimble {

/// The records a screen changed in the store itself, in the order it did. A read sent before such a
/// change can be answered after it, with the record as it was: writing that copy would undo the
/// change. Main thread only.
class LocalChanges {
public:
    /// Where the changes stood when a read was sent.
    using Mark = quint64;

    Mark mark() const { return count_; }
    /// Record `id` is being written with a change of this screen's own.
    void changed(qint64 id) { changedAt_.insert(id, ++count_); }

    /// `records` without those changed here after `mark`. Records have an `id`.
    template <class Record>
    QList<Record> unchangedSince(Mark mark, const QList<Record>& records) const
    {
        if (count_ == mark)
            return records;
        QList<Record> kept;
        kept.reserve(records.size());
        for (const Record& record : records) {
            if (changedAt_.value(record.id, 0) <= mark)
                kept.append(record);
        }
        return kept;
    }

private:
    Mark count_ = 0;
    QHash<qint64, Mark> changedAt_;
};

} // namespace vimble
