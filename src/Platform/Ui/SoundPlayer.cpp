#include "Platform/Ui/SoundPlayer.h"

#include <QCoreApplication>
#include <QSoundEffect>

namespace vimble {

SoundPlayer& SoundPlayer::shared()
{
    static SoundPlayer player;
    return player;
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
    QPointer<QSoundEffect>& effect = effects_[id];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(url);
        effect->setVolume(0.6f);
    }
    effect->play();
}

} // namespace vimble
