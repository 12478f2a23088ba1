#pragma once

#include <QPointer>
#include <QUrl>

#include <map>

class QSoundEffect;

namespace vimble {

/// Plays the library's own short sounds where the platform would play a system sound.
class SoundPlayer {
public:
    using SystemSoundId = quint32;
    /// The sound of a sent message.
    static constexpr SystemSoundId sentMessageSound = 1004;

    static SoundPlayer& shared();

    /// The sound file that stands in for a system sound; empty for sounds the library lacks.
    static QUrl source(SystemSoundId id);
    /// Plays at once and returns; sounds the library lacks play nothing.
    void playSystemSound(SystemSoundId id);

private:
    // Made on first use, owned by the application object.
    std::map<SystemSoundId, QPointer<QSoundEffect>> effects_;
};

} // namespace vimble
