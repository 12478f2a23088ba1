#include "Platform/Ui/SoundPlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>

#include <atomic>
#include <cstdio>

namespace vimble {

namespace {

std::atomic<QtMessageHandler> passedOn { nullptr };

// Qt's PulseAudio backend says on the console that it found no sound server, the ordinary state
// of a machine without sound. Those lines alone are held back; the rest goes where it went.
void withoutSoundServerNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Some of them come quoted, as Qt's debug stream writes a string.
    const QStringView text = QStringView(message).startsWith(u'"') ? QStringView(message).mid(1) : QStringView(message);
    if (text.startsWith(u"PulseAudioService:"))
        return;
    if (const QtMessageHandler handler = passedOn.load())
        handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Asking for the default output is what first starts the backend, and with it its notices.
bool systemHasAudioOutput()
{
    passedOn.store(qInstallMessageHandler(withoutSoundServerNotices));
    const bool found = !QMediaDevices::defaultAudioOutput().isNull();
    const QtMessageHandler current = qInstallMessageHandler(passedOn.load());
    // A handler the host installed meanwhile stays.
    if (current != withoutSoundServerNotices)
        qInstallMessageHandler(current);
    passedOn.store(nullptr);
    return found;
}

} // namespace

SoundPlayer& SoundPlayer::shared()
{
    static SoundPlayer player;
    return player;
}

SoundPlayer::SoundPlayer(AudioOutputCheck hasAudioOutput)
    : hasAudioOutput_(hasAudioOutput ? std::move(hasAudioOutput) : AudioOutputCheck(systemHasAudioOutput))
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
