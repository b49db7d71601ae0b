/*
 * Speaks a name's pinyin through espeak-ng, which is loaded from its shared library at run time.
 * synthesizeName takes the numbered readings the name-quality checks choose for the name.
 * synthesizePinyin accepts only syllable text, then, under one process-wide mutex, sets espeak-ng
 * up once and synthesises. The callback appends 16-bit samples to the buffer of the SpeechAudio
 * passed as user data. SpeechAudio::wav wraps those samples in a mono 16-bit PCM WAV header, and
 * durationMs derives the length from the sample count.
 */
#include "namescience/NameSpeech.h"

#include "base/SharedLibrary.h"
#include "namescience/NameQuality.h"

#include <QMutex>
#include <QRegularExpression>
#include <QtEndian>

#include <espeak-ng/speak_lib.h>

namespace lumio {
namespace {

QMutex &speechMutex()
{
    static QMutex m;
    return m;
}

// espeak-ng is opened at the first word spoken: a process that never speaks does not load it.
struct Espeak
{
    SharedLibrary library{"libespeak-ng.so.1"};
    decltype(&::espeak_Initialize) initialize = nullptr;
    decltype(&::espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&::espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&::espeak_Synth) synth = nullptr;
    // Members initialise in declaration order, so the library and pointers exist before this line.
    // ok is true only when all four symbols resolve.
    bool ok = library.resolve(initialize, "espeak_Initialize") &&
              library.resolve(setSynthCallback, "espeak_SetSynthCallback") &&
              library.resolve(setVoiceByName, "espeak_SetVoiceByName") && library.resolve(synth, "espeak_Synth");
};

// Called under the speech mutex only.
const Espeak &espeak()
{
    // Allocated once and never deleted, so the library stays loaded until the process ends.
    static const Espeak *api = new Espeak;
    return *api;
}

int collect(short *samples, int count, espeak_EVENT *events)
{
    // user_data is the QByteArray that synthesizePinyin passes to synth; count samples take two
    // bytes each. Returning 0 lets synthesis continue.
    if (samples && count > 0 && events && events->user_data) {
        auto *pcm = static_cast<QByteArray *>(events->user_data);
        pcm->append(reinterpret_cast<const char *>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    }
    return 0;
}

// espeak-ng is set up once per process; 0 when it could not be.
int sampleRate()
{
    // -1 means not yet tried. A failure is cached as 0, so setup is not retried. The plain static
    // relies on the speech mutex.
    static int rate = -1;
    if (rate < 0) {
        const Espeak &api = espeak();
        // In synchronous mode, initialisation returns the output sample rate, or a non-positive
        // value on failure.
        rate = api.ok ? api.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) : 0;
        if (rate > 0) {
            api.setSynthCallback(collect);
            if (api.setVoiceByName(speechVoice()) != EE_OK)
                rate = 0;
        } else {
            rate = 0;
        }
    }
    return rate;
}

} // namespace

QByteArray SpeechAudio::wav() const
{
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size excludes the first 8 bytes: the 44-byte header minus 8 leaves 36, plus the
    // data.
    u32(quint32(36 + pcm.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    // Byte rate is rate * 2 and block align is 2, for one channel of 16-bit samples.
    u32(quint32(sampleRate * 2));
    u16(2);
    u16(16);
    out.append("data");
    u32(quint32(pcm.size()));
    out.append(pcm);
    return out;
}

int SpeechAudio::durationMs() const
{
    // Two bytes per sample. Example: 44100 bytes at 22050 Hz are 22050 samples, or 1000 ms.
    return sampleRate > 0 ? int(qint64(pcm.size() / 2) * 1000 / sampleRate) : 0;
}

QString speechText(const QString &surname, const QString &givenName)
{
    return checkNameQuality(surname, givenName).readings.join(QLatin1Char(' '));
}

Result<SpeechAudio> synthesizePinyin(const QString &pinyinText)
{
    // Only numbered syllables reach the synthesiser: anything else would be read letter by letter.
    static const QRegularExpression syllables(QStringLiteral("^[a-zü]+[1-5]?( [a-zü]+[1-5]?)*$"));
    QString text = pinyinText.trimmed().toLower();
    // ü is written v before the pattern is tested.
    text.replace(QChar(0xFC), QLatin1Char('v'));
    if (text.isEmpty() || !syllables.match(text).hasMatch())
        return failure(ErrorKind::BadInput, QStringLiteral("没有可朗读的拼音：") + pinyinText);
    QMutexLocker lock(&speechMutex());
    const int rate = sampleRate();
    if (rate <= 0)
        return failure(ErrorKind::DataMissing, QStringLiteral("无法使用 espeak-ng 的普通话语音（") +
                                                   QLatin1String(speechVoice()) +
                                                   QStringLiteral("），请安装 espeak-ng-data"));
    SpeechAudio audio;
    audio.sampleRate = rate;
    const QByteArray utf8 = text.toUtf8();
    // The length counts the terminating NUL, and &audio.pcm reaches collect as user data.
    const espeak_ERROR result = espeak().synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                               espeakCHARS_UTF8, nullptr, &audio.pcm);
    if (result != EE_OK || audio.pcm.isEmpty())
        return failure(ErrorKind::DataMissing, QStringLiteral("espeak-ng 未能朗读：") + text);
    return audio;
}

Result<SpeechAudio> synthesizeName(const QString &surname, const QString &givenName)
{
    return synthesizePinyin(speechText(surname, givenName));
}

} // namespace lumio
