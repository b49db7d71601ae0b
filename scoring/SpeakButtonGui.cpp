/*
 * Speaks a name when the button is clicked. The callback gives the surname and given name,
 * speechText makes pinyin from them, and synthesizePinyin turns that into audio. The audio plays
 * from an in-memory buffer as signed 16-bit mono at the audio's sample rate. Each press replaces
 * the previous sink and buffer, so a new press cuts off an earlier playback.
 */
#include "scoring/SpeakButtonGui.h"

#include "base/Log.h"
#include "base/Prompts.h"
#include "namescience/NameSpeech.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QStyle>

namespace lumio {

SpeakButton::SpeakButton(std::function<std::pair<QString, QString>()> name, QWidget *parent)
    : QPushButton(QStringLiteral("朗读"), parent)
    , m_name(std::move(name))
{
    setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    setToolTip(QStringLiteral("用普通话读出全名（按名字用字检查选定的读音）"));
    connect(this, &QPushButton::clicked, this, &SpeakButton::speak);
}

SpeakButton::~SpeakButton()
{
    // The sink reads from the buffer, and both are children that are deleted after this body, so
    // playback is stopped first.
    if (m_sink)
        m_sink->stop();
}

void SpeakButton::speak()
{
    // The callback runs at press time, so the name reflects what is typed now.
    const auto [surname, given] = m_name();
    const QString pinyin = speechText(surname, given);
    const Result<SpeechAudio> audio = synthesizePinyin(pinyin);
    if (!audio) {
        const QString error = errorText(audio.error());
        qCWarning(lcScoring).noquote() << errorLogText(audio.error());
        setToolTip(error);
        prompts().information(this, QStringLiteral("朗读"), QStringLiteral("无法朗读：") + error);
        emit failed(error);
        return;
    }
    // The old sink is stopped and deleted before the buffer it reads is deleted below.
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    delete m_buffer;
    m_buffer = new QBuffer(this);
    m_buffer->setData(audio->pcm);
    m_buffer->open(QIODevice::ReadOnly);
    QAudioFormat format;
    format.setSampleRate(audio->sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // With no device the pinyin is still emitted through spoken, and a message shows it instead.
    if (device.isNull()) {
        // The audio is made all the same, but nobody hears it: say so where the user looks.
        setToolTip(QStringLiteral("没有可用的音频输出设备"));
        prompts().information(this, QStringLiteral("朗读"),
                              QStringLiteral("没有可用的音频输出设备：这台电脑没有找到声卡或扬声器，所以听不到朗读。\n"
                                             "这个名字读作：") +
                                  pinyin);
    } else {
        m_sink = new QAudioSink(device, format, this);
        m_sink->start(m_buffer);
    }
    emit spoken(pinyin, audio->durationMs());
}

} // namespace lumio
