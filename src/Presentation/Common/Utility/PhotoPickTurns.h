#pragma once

#include <QtGlobal>

namespace vimble {

/// The order of one screen's photo picks across its sources. A pick takes its turn once the user
/// has chosen its photo, before the photo is read, and what it brings counts only while no later
/// pick or deletion has taken a turn since: of two picks still loading, only the latest applies,
/// whichever is read first. Main thread.
class PhotoPickTurns {
public:
    using Turn = quint64;

    Turn take() { return ++latest_; }
    bool isLatest(Turn turn) const { return turn == latest_; }

private:
    Turn latest_ = 0;
};

} // namespace vimble
