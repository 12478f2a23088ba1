#pragma once

#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

class QSoundEffect;

namespace vimble {

/// Plays the library's own short sounds where the platform would play a system sound.
class SoundPlayer {
public:
    using SystemSoundId = quint32;
    /// Whether the machine has somewhere to play sound.
    using AudioOutputCheck = std::function<bool()>;
    /// The sound of a sent message.
    static constexpr SystemSoundId sentMessageSound = 1004;

    static SoundPlayer& shared();

    /// Without a check of its own the player asks the system for its default audio output.
    explicit SoundPlayer(AudioOutputCheck hasAudioOutput = {});

    /// The sound file that stands in for a system sound; empty for sounds the library lacks.
    static QUrl source(SystemSoundId id);
    /// Plays at once and returns; sounds the library lacks play nothing, and neither does a
    /// machine without audio output, which is asked once.
    void playSystemSound(SystemSoundId id);

private:
    AudioOutputCheck hasAudioOutput_;
    std::optional<bool> audible_;
    // Made on first use, owned by the application object.
    std::map<SystemSoundId, QPointer<QSoundEffect>> effects_;
};

} // namespace vimble
