#pragma once

#include <QPushButton>

#include <functional>
#include <utility>

class QAudioSink;
class QBuffer;

namespace lumio {

/// A speaker button: speaks a full name in Mandarin with its tones (espeak-ng) through the default audio output.
class SpeakButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeakButton)

public:
    /// `name` gives the surname and given name at the moment the button is pressed.
    SpeakButton(std::function<std::pair<QString, QString>()> name, QWidget *parent = nullptr);
    ~SpeakButton() override;

    /// Speaks the name now.
    void speak();

signals:
    /// The audio was made and handed to the output (`pinyin` as spoken, the length in milliseconds).
    void spoken(const QString &pinyin, int durationMs);
    /// Nothing could be spoken; `message` says why.
    void failed(const QString &message);

private:
    std::function<std::pair<QString, QString>()> m_name;
    QAudioSink *m_sink = nullptr;
    QBuffer *m_buffer = nullptr;
};

} // namespace lumio
