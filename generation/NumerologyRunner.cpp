#include "generation/NumerologyRunner.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

namespace lumio {
namespace {

// Rows and texts reach the window at most this often while a run goes.
constexpr qint64 ReportIntervalMs = 40;

} // namespace

NumerologyRunner::NumerologyRunner(QObject *parent)
    : QObject(parent)
{
}

NumerologyRunner::~NumerologyRunner()
{
    stop();
    waitForWorker();
}

void NumerologyRunner::start(const NumerologyRun &run)
{
    waitForWorker();
    const quint64 id = ++m_runId;
    m_control = std::make_shared<RunControl>();
    m_active = true;
    std::shared_ptr<RunControl> control = m_control;

    m_thread.reset(QThread::create([this, run, control, id] {
        // Everything below runs on the worker; reports are posted to the owner's thread and dropped there
        // when the run was stopped meanwhile.
        const auto post = [this, id](auto function) {
            QMetaObject::invokeMethod(
                this,
                [this, id, function] {
                    if (id == m_runId)
                        function();
                },
                Qt::QueuedConnection);
        };
        ResultRows batch;
        QString pendingStatus;
        bool statusPending = false;
        int pendingPercent = 0;
        QElapsedTimer sinceRows, sinceStatus;
        sinceRows.start();
        sinceStatus.start();

        const auto flushRows = [&] {
            if (batch.isEmpty())
                return;
            post([this, rows = std::move(batch)] { emit rowsReady(rows); });
            batch = ResultRows();
            sinceRows.restart();
        };
        const auto flushStatus = [&] {
            if (!statusPending)
                return;
            post([this, status = pendingStatus, percent = pendingPercent] { emit progressChanged(status, percent); });
            statusPending = false;
            sinceStatus.restart();
        };
        const auto flushAll = [&] {
            flushRows();
            flushStatus();
        };

        NumerologySink sink;
        sink.row = [&](ResultRow &&row) {
            batch.append(std::move(row));
            if (sinceRows.elapsed() >= ReportIntervalMs)
                flushRows();
        };
        sink.progress = [&](const QString &status, int percent) {
            // A phase text must not be lost behind a later null text.
            if (!status.isNull() || !statusPending)
                pendingStatus = status;
            pendingPercent = percent;
            statusPending = true;
            if (sinceStatus.elapsed() >= ReportIntervalMs) {
                flushRows();
                flushStatus();
            }
        };
        sink.history = [&](bool loading) {
            flushAll();
            post([this, loading] { emit historyLoading(loading); });
        };
        sink.parked = [&] {
            flushAll();
            post([this] { emit parked(); });
        };

        const NumerologyResult result = runNumerology(run, sink, *control);
        flushAll();
        if (!result.cancelled) {
            post([this, result] {
                m_active = false;
                emit finished(result.computed, result.total, result.rows, result.storageFailed);
            });
        }
    }));
    m_thread->start();
}

void NumerologyRunner::pause()
{
    if (m_control)
        m_control->pause();
}

void NumerologyRunner::resume()
{
    if (m_control)
        m_control->resume();
}

void NumerologyRunner::stop()
{
    if (!m_control)
        return;
    ++m_runId;
    m_active = false;
    m_control->cancel();
}

void NumerologyRunner::waitForWorker()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

} // namespace lumio
