#include "Platform/Ui/SoundPlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>

namespace vimble {

SoundPlayer& SoundPlayer::shared()
{
    static SoundPlayer player;
    return player;
}

SoundPlayer::SoundPlayer(AudioOutputCheck hasAudioOutput)
    : hasAudioOutput_(hasAudioOutput ? std::move(hasAudioOutput)
                                     : [] { return !QMediaDevices::defaultAudioOutput().isNull(); })
{
}

QUrl SoundPlayer::source(SystemSoundId id)
{
    switch (id) {
    case sentMessageSound:
        return QUrl(QStringLiteral("qrc:/vimble/Sounds/sentMessage.wav"));
    default:
        return {};
    }
}

void SoundPlayer::playSystemSound(SystemSoundId id)
{
    const QUrl url = source(id);
    if (url.isEmpty() || !QCoreApplication::instance())
        return;
    // A sound effect without a device complains on the console at every sound.
    if (!audible_)
        audible_ = hasAudioOutput_();
    if (!*audible_)
        return;
    QPointer<QSoundEffect>& effect = effects_[id];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(url);
        effect->setVolume(0.6f);
    }
    effect->play();
}

} // namespace vimble
