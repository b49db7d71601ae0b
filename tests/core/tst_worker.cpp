#include "base/Worker.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

#include <pthread.h>

using namespace lumio;

class TestWorker : public QObject
{
    Q_OBJECT

private slots:
    // Posts arrive in order on the owner's thread; finish ends the run before its report runs.
    void postsReachTheOwnerThreadInOrder()
    {
        Worker worker(QStringLiteral("test"));
        QList<int> seen;
        bool activeAtFinish = true;
        QThread *reportThread = nullptr;
        worker.start([&](const WorkerContext &context) {
            for (int i = 0; i < 100; ++i)
                context.post([&seen, i] { seen.append(i); });
            context.finish([&] {
                activeAtFinish = worker.isActive();
                reportThread = QThread::currentThread();
            });
        });
        QVERIFY(worker.isActive());
        QTRY_VERIFY(!worker.isActive());
        QCOMPARE(seen.size(), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(seen.at(i), i);
        QVERIFY(!activeAtFinish);
        QCOMPARE(reportThread, QThread::currentThread());
    }

    // After stop nothing of the run reaches the owner, even what it posted before.
    void stopDropsEverythingAfterIt()
    {
        Worker worker(QStringLiteral("test"));
        std::atomic_bool posted{false};
        int delivered = 0;
        worker.start([&](const WorkerContext &context) {
            context.post([&delivered] { ++delivered; });
            posted = true;
            while (context.control().checkpoint())
                QThread::msleep(1);
            context.post([&delivered] { ++delivered; });
        });
        while (!posted) // without turning the event loop, so the first post stays queued
            QThread::msleep(1);
        worker.stop();
        QVERIFY(!worker.isActive());
        worker.wait();
        QTest::qWait(20);
        QCOMPARE(delivered, 0);

        // A new run reports again.
        worker.start([](const WorkerContext &context) { context.finish([] {}); });
        QTRY_VERIFY(!worker.isActive());
    }

    // Pause holds the task at its checkpoint (it says so once), resume lets it go on.
    void pauseParksAndResumeContinues()
    {
        Worker worker(QStringLiteral("test"));
        std::atomic_int steps{0};
        std::atomic_int parks{0};
        std::atomic_bool release{false};
        worker.start([&](const WorkerContext &context) {
            while (!release)
                QThread::msleep(1);
            for (int i = 0; i < 1000; ++i) {
                if (!context.control().checkpoint([&parks] { ++parks; }))
                    return;
                ++steps;
            }
            context.finish([] {});
        });
        worker.pause();
        release = true;
        QTRY_COMPARE(parks.load(), 1);
        QCOMPARE(steps.load(), 0);
        worker.resume();
        QTRY_VERIFY(!worker.isActive());
        QCOMPARE(steps.load(), 1000);
        QCOMPARE(parks.load(), 1);
    }

    // Batches carry every row once and in order; with a limit in flight the task waits for the owner.
    void batchesKeepRowsAndBoundWhatIsInFlight()
    {
        Worker worker(QStringLiteral("test"));
        QList<int> rows;
        int batches = 0;
        std::atomic_int flushed{0};
        worker.start([&](const WorkerContext &context) {
            WorkerBatch<QList<int>> batch(
                context,
                [&](const QList<int> &b) {
                    rows += b;
                    ++batches;
                },
                2);
            for (int i = 0; i < 50; ++i) {
                batch.add(i);
                if (i % 5 == 4) {
                    batch.flush();
                    ++flushed;
                }
            }
            batch.flush([] {});
            context.finish([] {});
        });
        // The owner does not turn its event loop: the task stops after two batches in flight.
        QThread::msleep(100);
        QCOMPARE(flushed.load(), 2);
        QTRY_VERIFY(!worker.isActive());
        QCOMPARE(batches, 10);
        QList<int> expected;
        for (int i = 0; i < 50; ++i)
            expected.append(i);
        QCOMPARE(rows, expected);
    }

    // A background job's result comes back on the context's thread, and not at all once the context is gone.
    // An owned thread carries its name, and its owner's end waits for it, moved or not.
    void ownedThreadIsNamedAndJoinedByItsOwner()
    {
        std::atomic_bool done{false};
        QByteArray name(16, '\0');
        {
            OwnedThread first("LumioTestThread", [&] {
                pthread_getname_np(pthread_self(), name.data(), size_t(name.size()));
                QThread::msleep(50);
                done = true;
            });
            QVERIFY(first.isStarted());
            OwnedThread owner = std::move(first);
            QVERIFY(!first.isStarted());
            QVERIFY(owner.isStarted());
        }
        QVERIFY(done);
        QCOMPARE(QByteArray(name.constData()), QByteArray("LumioTestThread"));
        OwnedThread never;
        never.join(); // nothing started: nothing to wait for
    }

    void backgroundJobsAnswerTheirContextOnly()
    {
        QObject context;
        QThread *workThread = nullptr;
        QString answer;
        runInBackground<QString>(
            &context,
            [&workThread] {
                workThread = QThread::currentThread();
                return QStringLiteral("done");
            },
            [&answer](const QString &a) { answer = a; });
        QTRY_COMPARE(answer, QStringLiteral("done"));
        QVERIFY(workThread != QThread::currentThread());

        bool called = false;
        std::atomic_bool go{false};
        {
            QObject shortLived;
            runInBackground(
                &shortLived,
                [&go] {
                    while (!go)
                        QThread::msleep(1);
                },
                [&called] { called = true; });
        }
        go = true;
        waitForBackgroundJobs();
        QTest::qWait(20);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestWorker)
#include "tst_worker.moc"
