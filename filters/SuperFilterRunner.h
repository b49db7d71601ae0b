#pragma once

#include "base/Worker.h"
#include "filters/SuperFilter.h"

#include <QObject>
#include <QVector>

#include <memory>

namespace lumio {

/// What a window run starts from: the downloads are fetched on the worker.
struct SuperFilterStart
{
    QString surname;
    bool boy = true;
    SuperFilterElementConditions conditions;
    std::shared_ptr<SuperFilterListSlot> lists;
    SuperFilterDownloads *downloads = nullptr;
};

/// Runs the super filter on a worker thread and reports in the owner's thread: rows in batches and counters at
/// most ~25 times a second, exact at a pause and at the end.
class SuperFilterRunner final : public QObject, public Runner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuperFilterRunner)

public:
    enum class Failure { ElementTable, Pool };
    Q_ENUM(Failure)

    explicit SuperFilterRunner(QObject *parent = nullptr);

    /// Pause, resume and stop act between two pairs.
    void start(const SuperFilterStart &start);

signals:
    /// The downloads are there: the pool, the surname's elements and the pool's element indices.
    void prepared(const QStringList &pool, const QString &surnameElements, const QList<quint8> &poolElements);
    void failed(lumio::SuperFilterRunner::Failure failure);
    void rowsReady(const QVector<lumio::SuperFilterRow> &rows);
    void progress(qint64 tried, qint64 total, qint64 found);
    void parked();
    void finished(qint64 tried, qint64 total, qint64 found);
};

} // namespace lumio
