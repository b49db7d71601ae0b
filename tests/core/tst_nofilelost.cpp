// Every file users keep is either the old one or the new one, byte for byte, whenever the writing process dies;
// a full disk or a locked folder is reported and leaves the old file.
#include "base/GbkText.h"
#include "base/SettingsStore.h"
#include "generation/FavouritesFile.h"
#include "tools/BirthdayFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using namespace lumio;

namespace {

// Step k of a kind's writer: changes the file at `path` as users' actions would; false when the change failed.
using Step = std::function<bool(const QString &path, int k)>;

struct Writer
{
    const char *kind;
    const char *fileName;
    Step step;
};

QString padding(int k, int unit)
{
    return QString((k % 7) * unit, QChar(u'字'));
}

const QList<Writer> &writers()
{
    static const QList<Writer> list = {
        {"settings", "Namorasoft.p",
         [](const QString &path, int k) {
             return SettingsStore(path).write(QStringLiteral("key%1").arg(k % 5), QString::number(k) + padding(k, 700));
         }},
        {"favourites", "王_男_真_Name.txt",
         [](const QString &path, int k) { return FavouritesFile(path).add(QStringLiteral("王名%1").arg(k)); }},
        {"birthdays", "Birthday.txt",
         [](const QString &path, int k) {
             return BirthdayFile(path)
                 .add(QStringLiteral("宝宝%1").arg(k), QStringLiteral("2020"), QStringLiteral("1"),
                      QString::number(1 + k % 28))
                 .isEmpty();
         }},
        {"export", "名字导出.txt",
         [](const QString &path, int k) {
             return writeGbkFile(path, QStringLiteral("导出%1\r\n").arg(k) + padding(k, 30000));
         }},
    };
    return list;
}

const Writer *writerOf(const QString &kind)
{
    for (const Writer &w : writers()) {
        if (kind == QLatin1String(w.kind))
            return &w;
    }
    return nullptr;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Child process: "--writer KIND PATH FROM [FSIZE]" runs steps FROM, FROM+1, ... until killed; with FSIZE, one step
// under that file-size limit, exit 0 when the writer reported the failure.
int runWriter(const QStringList &args)
{
    const Writer *w = writerOf(args.value(0));
    if (!w)
        return 2;
    const QString path = args.value(1);
    int k = args.value(2).toInt();
    if (args.size() > 3) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(args.value(3).toLongLong()), rlim_t(args.value(3).toLongLong())};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return w->step(path, k) ? 3 : 0;
    }
    for (;; ++k)
        w->step(path, k);
}

} // namespace

class TestNoFileLost : public QObject
{
    Q_OBJECT

private:
    static QProcess *startWriter(const QStringList &args)
    {
        auto *p = new QProcess;
        p->start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--writer")} + args);
        return p;
    }

private slots:
    void killedWhileWriting_data()
    {
        QTest::addColumn<QString>("kind");
        for (const Writer &w : writers())
            QTest::newRow(w.kind) << QString::fromLatin1(w.kind);
    }
    void killedWhileWriting()
    {
        QFETCH(QString, kind);
        const Writer &w = *writerOf(kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(w.fileName));
        const QString scratch = dir.filePath(QStringLiteral("scratch/") + QString::fromUtf8(w.fileName));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("scratch"))));
        // The states the file may be in: after 0, 1, 2 ... steps, replayed on a scratch copy as needed.
        QList<QByteArray> states{bytesOf(scratch)};
        int start = 0;
        for (int round = 0; round < 6; ++round) {
            std::unique_ptr<QProcess> child(startWriter({kind, path, QString::number(start)}));
            QVERIFY(child->waitForStarted());
            QTest::qWait(20 + int(QRandomGenerator::global()->bounded(120)));
            child->kill(); // SIGKILL: no cleanup of any kind
            QVERIFY(child->waitForFinished());
            const QByteArray now = bytesOf(path);
            qsizetype found = states.indexOf(now);
            while (found < 0 && states.size() < 20000) {
                QVERIFY(w.step(scratch, int(states.size()) - 1));
                states.append(bytesOf(scratch));
                if (states.last() == now)
                    found = states.size() - 1;
            }
            QVERIFY2(found >= 0, qPrintable(kind + QStringLiteral(": the file is neither an old nor a new state")));
            start = int(found); // the next child goes on from the state the file is in
        }
    }

    void fullDiskAndLockedFolderKeepTheOldFile_data() { killedWhileWriting_data(); }
    void fullDiskAndLockedFolderKeepTheOldFile()
    {
        QFETCH(QString, kind);
        const Writer &w = *writerOf(kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(w.fileName));
        for (int k = 0; k < 3; ++k)
            QVERIFY(w.step(path, k));
        const QByteArray old = bytesOf(path);

        // A file-size limit one byte above the old size stands for a full disk: every step grows the file more.
        std::unique_ptr<QProcess> child(
            startWriter({kind, path, QStringLiteral("6"), QString::number(old.size() + 1)}));
        QVERIFY(child->waitForFinished());
        QCOMPARE(child->exitCode(), 0); // the writer said it failed
        QCOMPARE(bytesOf(path), old);

        // A folder nobody may change, root included.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
            QSKIP("chattr +i is not available here");
        const bool changed = w.step(path, 6);
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir.path()});
        QVERIFY(!changed);
        QCOMPARE(bytesOf(path), old);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QStringLiteral("--writer"))
        return runWriter(args.mid(2));
    TestNoFileLost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nofilelost.moc"
