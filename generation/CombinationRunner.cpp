#include "generation/CombinationRunner.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

namespace lumio {

CombinationRunner::CombinationRunner(QObject *parent)
    : QObject(parent)
{
}

CombinationRunner::~CombinationRunner()
{
    stop();
    waitForWorker();
}

void CombinationRunner::start(const QString &surname, const QStringList &characters)
{
    waitForWorker();
    const quint64 id = ++m_runId;
    m_control = std::make_shared<RunControl>();
    m_active = true;
    m_thread.reset(QThread::create([this, surname, characters, control = m_control, id] {
        const auto post = [this, id](auto function) {
            QMetaObject::invokeMethod(
                this,
                [this, id, function] {
                    if (id == m_runId)
                        function();
                },
                Qt::QueuedConnection);
        };
        constexpr qint64 intervalMs = 40;
        ResultRows batch;
        qint64 done = 0, total = 0;
        QElapsedTimer since;
        since.start();
        const auto flush = [&] {
            post([this, rows = std::move(batch), done, total] {
                if (!rows.isEmpty())
                    emit rowsReady(rows);
                emit progressChanged(done, total);
            });
            batch = ResultRows();
            since.restart();
        };
        CombinationSink sink;
        sink.row = [&batch](ResultRow &&row) { batch.append(std::move(row)); };
        sink.progress = [&](qint64 d, qint64 t) {
            done = d;
            total = t;
            if (since.elapsed() >= intervalMs)
                flush();
        };
        const bool complete = runCombination(surname, characters, sink, *control);
        flush();
        if (complete) {
            post([this] {
                m_active = false;
                emit finished();
            });
        }
    }));
    m_thread->start();
}

void CombinationRunner::stop()
{
    if (!m_control)
        return;
    ++m_runId;
    m_active = false;
    m_control->cancel();
}

void CombinationRunner::waitForWorker()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

} // namespace lumio
