#include "filters/ListFilterRunner.h"

#include "filters/ListRestore.h"
#include "filters/ResultFilter.h"
#include "generation/RunControl.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

namespace lumio {
namespace {

// Progress and rows reach the window at most this often.
constexpr qint64 ReportIntervalMs = 40;

} // namespace

ListFilterRunner::ListFilterRunner(QObject *parent)
    : QObject(parent)
{
}

ListFilterRunner::~ListFilterRunner()
{
    if (m_control)
        m_control->cancel();
    waitForWorker();
}

void ListFilterRunner::waitForWorker()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

void ListFilterRunner::run(
    std::function<void(const std::function<void(std::function<void()>)> &post, RunControl &control)> task)
{
    waitForWorker();
    m_busy = true;
    m_control = std::make_shared<RunControl>();
    std::shared_ptr<RunControl> control = m_control;
    m_thread.reset(QThread::create([this, control, task = std::move(task)] {
        const auto post = [this](std::function<void()> function) {
            QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
        };
        task(post, *control);
    }));
    m_thread->setObjectName(QStringLiteral("ListFilter"));
    m_thread->start();
}

void ListFilterRunner::startFilter(ResultRows rows, std::function<bool(const ResultRow &)> keep)
{
    run([this, rows = std::move(rows), keep = std::move(keep)](const auto &post, RunControl &control) {
        QElapsedTimer since;
        since.start();
        const std::optional<ResultRows> kept = filterRows(
            rows, keep,
            [&](int percent) {
                if (since.elapsed() >= ReportIntervalMs) {
                    since.restart();
                    post([this, percent] { emit filterProgress(percent); });
                }
            },
            &control);
        if (!kept)
            return;
        post([this, kept = *kept] {
            m_busy = false;
            emit filterProgress(100);
            emit filtered(kept);
        });
    });
}

void ListFilterRunner::startRestore(const QString &path, bool readStored)
{
    run([this, path, readStored](const auto &post, RunControl &control) {
        ResultRows batch;
        int stored = 0;
        QElapsedTimer since;
        since.start();
        RestoreSink sink;
        sink.row = [&](ResultRow &&row) { batch.append(std::move(row)); };
        sink.progress = [&](int n, int count) {
            // Rows go out with the count that reports them.
            stored = count;
            if (since.elapsed() < ReportIntervalMs)
                return;
            since.restart();
            post([this, rows = std::move(batch), n, count] {
                emit restoreRows(rows);
                emit restoreProgress(n, count);
            });
            batch = ResultRows();
        };
        const RestoreResult result = restoreFromWorkDatabase(path, readStored, sink, &control);
        if (result.cancelled)
            return;
        post([this, rows = std::move(batch), result, stored, readStored] {
            if (!rows.isEmpty())
                emit restoreRows(rows);
            if (readStored && result.opened)
                emit restoreProgress(result.rows, stored);
            m_busy = false;
            emit restored(result.opened, result.rows);
        });
    });
}

} // namespace lumio
