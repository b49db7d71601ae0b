#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace lumio {

/// Speech of a name as 16-bit signed mono PCM.
struct SpeechAudio
{
    QByteArray pcm;
    int sampleRate = 0;
    /// The audio as a RIFF WAVE file.
    QByteArray wav() const;
    /// Length in milliseconds.
    int durationMs() const;
};

/// The text spoken for a name: the numbered readings the name-quality checks chose, "wang2 ming2 xuan1", so a
/// polyphonic character is spoken as the program reads it elsewhere.
QString speechText(const QString &surname, const QString &givenName);

/// The voice used: espeak-ng's Mandarin voice that reads Latin text as numbered pinyin.
inline const char *speechVoice()
{
    return "cmn-latn-pinyin";
}

/// Speaks `pinyinText` (numbered syllables) with espeak-ng; BadInput for a text that is not numbered pinyin,
/// DataMissing when espeak-ng or its voice is missing. Serialised: espeak-ng keeps one global state.
Result<SpeechAudio> synthesizePinyin(const QString &pinyinText);
/// The full name spoken with its tones.
Result<SpeechAudio> synthesizeName(const QString &surname, const QString &givenName);

} // namespace lumio
