/*
 * Drives one classic run. A 10 ms timer fills the progress bar to 100 while a worker gets the
 * names from the cache or the page source, and the result is shown only when both have finished,
 * in either order. The stored text is laid out for the box's current width and laid out again on
 * each resize. Double-clicking a name in the box requests its score report.
 */
#include "generation/ClassicRunGui.h"

#include "base/Clock.h"
#include "base/Prompts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>

namespace lumio {

ClassicRunGui::ClassicRunGui(QPlainTextEdit *textBox, QProgressBar *progressBar,
                             std::function<GenerationInputs()> inputs, QObject *parent)
    : QObject(parent)
    , m_textBox(textBox)
    , m_progressBar(progressBar)
    , m_inputs(std::move(inputs))
{
    // One hundred ticks of 10 ms keep the progress bar up for about a second, even when the names
    // come from the cache.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ClassicRunGui::tick);
    m_textBox->installEventFilter(this);
    // Double-clicks arrive on the viewport and resizes on the box itself, so both objects are
    // filtered.
    m_textBox->viewport()->installEventFilter(this);
}

ClassicRunGui::~ClassicRunGui() = default;

void ClassicRunGui::start(const QString &dataRoot, quint32 seed)
{
    // A second start during a run is ignored; all finish flags are reset before the timer and
    // worker begin.
    if (m_running)
        return;
    m_running = true;
    m_ticks = 0;
    m_timerDone = false;
    m_resultReady = false;
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_timer.start();
    if (seed == 0)
        seed = quint32(clock::now().toMSecsSinceEpoch());
    // The page request blocks, so the names are made on a worker while the timer runs.
    const GenerationInputs inputs = m_inputs();
    m_worker.start([this, inputs, dataRoot, seed](const WorkerContext &context) {
        ClassicResult result = classicNameText(
            inputs, dataRoot, [this] { return m_source.page(); }, seed);
        // The result is stored and marked ready; maybeFinish shows it only once the timer has also
        // run out.
        context.finish([this, result] {
            m_result = result;
            m_resultReady = true;
            maybeFinish();
        });
    });
}

void ClassicRunGui::tick()
{
    ++m_ticks;
    m_progressBar->setValue(std::min(m_ticks, 100));
    if (m_ticks < 100)
        return;
    m_timer.stop();
    m_progressBar->hide();
    m_textBox->show();
    m_timerDone = true;
    maybeFinish();
}

void ClassicRunGui::maybeFinish()
{
    // Both halves must be done; m_running keeps a second call from finishing the same run twice.
    if (!m_timerDone || !m_resultReady || !m_running)
        return;
    m_worker.wait();
    if (m_result.failed)
        showFailure(m_messageParent, ErrorKind::ServerUnreachable, QStringLiteral("初始化网络数据失败"),
                    QStringLiteral("请检查您的网络,或将防火墙设置到例外"), lcGeneration());
    // The text is set even on failure, where it is empty, so the box is cleared.
    setClassicText(m_result.text);
    m_running = false;
    m_ticks = 0;
    emit finished(m_result.failed);
}

void ClassicRunGui::setClassicText(const QString &text)
{
    m_text = text;
    layoutClassicText();
}

void ClassicRunGui::layoutClassicText()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    const GenerationInputs in = m_inputs();
    // layoutClassicNames collapses the double spaces of m_text in place, and the CR LF line ends
    // it produces are turned into plain newlines for the text box.
    QString shown = layoutClassicNames(m_text, m_textBox->width(), in.lengthIndex, in.generationCharacter);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_textBox->setPlainText(shown);
    m_layingOut = false;
}

void ClassicRunGui::nameDoubleClicked(const QPoint &position)
{
    if (m_running)
        return;
    // The name is the run of text between the spaces around the click.
    const QTextCursor cursor = m_textBox->cursorForPosition(position);
    const QString line = cursor.block().text();
    const qsizetype at = cursor.positionInBlock();
    qsizetype from = at, to = at;
    // The code walks left and right from the click to the nearest whitespace; a click inside "王一鸣
    // 李" yields "王一鸣".
    while (from > 0 && !line.at(from - 1).isSpace())
        --from;
    while (to < line.size() && !line.at(to).isSpace())
        ++to;
    const QString name = line.mid(from, to - from);
    if (name.isEmpty())
        return;
    const GenerationInputs in = m_inputs();
    // The birth fields go through toInt, so a blank or non-numeric field gives 0.
    if (const std::optional<QString> given = givenNameOf(name, in.surname))
        emit scoreRequested(in.surname, *given, in.birth.year.toInt(), in.birth.month.toInt(), in.birth.day.toInt());
}

bool ClassicRunGui::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textBox->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            nameDoubleClicked(mouse->position().toPoint());
        // Double-clicks are passed on unconsumed, so the box still handles them itself.
        return QObject::eventFilter(watched, event);
    }
    // A resize lays the text out again only once there is text to lay out.
    if (watched == m_textBox && event->type() == QEvent::Resize && !m_text.isEmpty())
        layoutClassicText();
    return QObject::eventFilter(watched, event);
}

} // namespace lumio
