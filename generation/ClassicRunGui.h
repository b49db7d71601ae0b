#pragma once

#include "base/Worker.h"
#include "generation/ClassicNames.h"
#include "generation/GenerationInputs.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace lumio {

/// The classic run: the 10 ms progress timer, the names from the cache file or the content server's classic
/// page, and the `ClassicNameText` shown in "编辑框2" (laid out again whenever the box changes size).
class ClassicRunGui final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassicRunGui)

public:
    /// `textBox` is "编辑框2", `progressBar` "进度条2"; `inputs` gives the current naming inputs.
    ClassicRunGui(QPlainTextEdit *textBox, QProgressBar *progressBar, std::function<GenerationInputs()> inputs,
                  QObject *parent = nullptr);
    ~ClassicRunGui() override;

    /// How the classic page is fetched from the content server (path → GB18030 bytes; empty on failure).
    void setFetch(ClassicPageSource::Fetch fetch) { m_source.setFetch(std::move(fetch)); }
    /// Message boxes' parent.
    void setMessageParent(QWidget *parent) { m_messageParent = parent; }

    /// Starts a classic run of the inputs; the cache file lives in `dataRoot`. `seed` 0 seeds from the clock.
    void start(const QString &dataRoot, quint32 seed = 0);
    bool isRunning() const { return m_running; }

    /// Stores the `ClassicNameText` and lays it out.
    void setClassicText(const QString &text);
    const QString &classicText() const { return m_text; }
    /// Lays the stored text out again for the box's width; a call during a layout is ignored.
    void layoutClassicText();

signals:
    /// The run is over and its text is shown; `failed` after the network message.
    void finished(bool failed);
    /// A name of the text was double-clicked: open its report as the results list does.
    void scoreRequested(const QString &surname, const QString &givenName, int year, int month, int day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();
    void maybeFinish();
    void nameDoubleClicked(const QPoint &position);

    QPlainTextEdit *m_textBox;
    QProgressBar *m_progressBar;
    std::function<GenerationInputs()> m_inputs;
    QWidget *m_messageParent = nullptr;
    ClassicPageSource m_source;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_running = false;
    bool m_timerDone = false;
    Worker m_worker{QStringLiteral("ClassicNames")};
    bool m_resultReady = false;
    ClassicResult m_result;
    QString m_text;
    bool m_layingOut = false;
};

} // namespace lumio
