// Every file users keep is either the old one or the new one, byte for byte, whenever the writing process dies;
// a full disk or a locked folder is reported and leaves the old file.
#include "AsOrdinaryUser.h"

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

#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumio;

namespace {

// Step k of a kind's writer: changes the file at `path` as users' actions would; false when the change failed.
using Step = std::function<bool(const QString &path, int k)>;

// One kind of user file: kind names the test row and is passed to the child process, which finds
// the writer again through writerOf; fileName is the base name used in the temporary folder; step
// makes the k-th change.
struct Writer
{
    const char *kind;
    const char *fileName;
    Step step;
};

// Returns (k % 7) * unit copies of 字, so sizes rise and fall in cycles of seven steps; for k = 9
// and unit 700 that is 1400 characters, and every seventh step adds none.
QString padding(int k, int unit)
{
    return QString((k % 7) * unit, QChar(u'字'));
}

const QList<Writer> &writers()
{
    // The parent replays on a scratch copy the very steps the child runs, so any state the child
    // leaves behind can be found by its step count.
    static const QList<Writer> list = {
        {"settings", "Namorasoft.p",
         [](const QString &path, int k) {
             // Values rotate over five keys, key0 to key4, change every step and carry up to 4200
             // characters of padding.
             return SettingsStore(path).write(QStringLiteral("key%1").arg(k % 5), QString::number(k) + padding(k, 700));
         }},
        {"favourites", "王_男_真_Name.txt",
         [](const QString &path, int k) { return FavouritesFile(path).add(QStringLiteral("王名%1").arg(k)).ok(); }},
        {"birthdays", "Birthday.txt",
         [](const QString &path, int k) {
             // Days run from 1 to 28, a date every month has.
             return BirthdayFile(path)
                 .add(QStringLiteral("宝宝%1").arg(k), QStringLiteral("2020"), QStringLiteral("1"),
                      QString::number(1 + k % 28))
                 .ok();
         }},
        {"export", "名字导出.txt",
         [](const QString &path, int k) {
             // The whole file is rewritten each step with up to 180000 characters of padding, so a
             // kill can land in the middle of a large write.
             return writeGbkFile(path, QStringLiteral("导出%1\r\n").arg(k) + padding(k, 30000)).ok();
         }},
    };
    return list;
}

// Linear search by kind; an unknown kind gives nullptr, which runWriter turns into exit code 2.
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
    // A file that cannot be opened reads as the marker "<missing>", so absence is one more
    // comparable state; the scratch file does not exist before the first step, so the first
    // recorded state is this marker.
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
        // Ignoring SIGXFSZ makes a write past the limit fail with an error the writer has to
        // report, instead of the signal ending the process; soft and hard limits are set alike.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(args.value(3).toLongLong()), rlim_t(args.value(3).toLongLong())};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit 3 when the step claims success, so only a reported failure gives the expected 0.
        return w->step(path, k) ? 3 : 0;
    }
    // Runs until the parent kills it; the loop never ends by itself and step results are ignored.
    for (;; ++k)
        w->step(path, k);
}

// One run of the built lumio-cli: exit code and the JSON lines it printed.
struct CliRun
{
    // Stays -1 when the run timed out or did not exit normally.
    int exitCode = -1;
    // One object per non-empty stdout line; a line that is not a JSON object becomes an empty
    // object, so lookups on it give empty values.
    QList<QJsonObject> lines;
    QByteArray err;
};

CliRun runCli(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
    // After 60 seconds without finishing, the default CliRun with exit code -1 comes back.
    if (!p.waitForFinished(60000))
        return {};
    CliRun r{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, p.readAllStandardError()};
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            r.lines.append(QJsonDocument::fromJson(line).object());
    return r;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written; an existing file is truncated
    // first.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file system of its own at `path` (a small tmpfs), for a full disk or a read-only data folder; needs root.
class SmallDisk
{
public:
    // The 64 KiB tmpfs is mounted only when running as root and mount succeeds; otherwise the
    // folder stays a plain directory and isMounted tells the test to skip.
    explicit SmallDisk(const QString &path)
        : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted =
            ::geteuid() == 0 && QProcess::execute(QStringLiteral("mount"),
                                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=64k"), QStringLiteral("tmpfs"), path}) == 0;
    }
    ~SmallDisk()
    {
        // Lazy unmount detaches the disk even while something still holds it, and runs before the
        // enclosing temporary folder is removed, since the disk is declared after it.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }
    bool isMounted() const { return m_mounted; }
    /// Takes every free block.
    bool fill() const
    {
        QFile filler(m_path + QStringLiteral("/filler"));
        // Unbuffered, so each 4096-byte block reaches the file system at once and the first short
        // write ends the loop; the result only says whether the filler could be opened.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }
    bool makeReadOnly() const
    {
        // Remounts the disk read-only; the user's files on it stay readable.
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path}) == 0;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

// Builds "favourites OP --surname 王 --gender boy" plus the extra arguments; the list these act on
// is 王_男_真_Name.txt, as the paths in UserData show.
QStringList favouritesArgs(const QString &op, const QStringList &more = {})
{
    return QStringList{QStringLiteral("favourites"), op,
                       QStringLiteral("--surname"),  QStringLiteral("王"),
                       QStringLiteral("--gender"),   QStringLiteral("boy")} +
           more;
}

// Shared by checkWritesRefused and damagedWorkDatabaseIsSaid.
const QStringList generateArgs = {
    QStringLiteral("generate"), QStringLiteral("--surname"), QStringLiteral("王"),
    QStringLiteral("--gender"), QStringLiteral("boy"),       QStringLiteral("--length"),
    QStringLiteral("3"),        QStringLiteral("--birth"),   QStringLiteral("2020-01-02-3")};

// A user's data under `home` (XDG_DATA_HOME): the data folder, a list of favourites, a list of birthdays and the
// notice, as earlier runs of the program leave them.
struct UserData
{
    QString home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString favourites, birthdays;
    QByteArray favouritesBytes, birthdaysBytes;

    bool make(const QString &homeFolder, const QString &scratch)
    {
        home = homeFolder;
        // Only the data folder lies under home; config, temporary and runtime folders point into
        // scratch, so any fallback use shows up there for nothingMoved.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/config"));
        env.insert(QStringLiteral("TMPDIR"), scratch + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch + QStringLiteral("/run"));
        QDir().mkpath(scratch + QStringLiteral("/tmp"));
        QDir().mkpath(scratch + QStringLiteral("/run"));
        ::chmod(QFile::encodeName(scratch + QStringLiteral("/run")).constData(), 0700);
        // This first list run must succeed and leaves the Namora/Lumio folder in place; writeBytes
        // below does not create folders.
        if (runCli(favouritesArgs(QStringLiteral("list")), env).exitCode != 0)
            return false;
        favourites = home + QStringLiteral("/Namora/Lumio/王_男_真_Name.txt");
        birthdays = home + QStringLiteral("/Namora/Lumio/Birthday.txt");
        // 200 names, GBK with CRLF, the count checkWritesRefused expects to survive.
        for (int i = 0; i < 200; ++i)
            favouritesBytes += toGbk(QStringLiteral("王%1\r\n").arg(i));
        birthdaysBytes = toGbk(QStringLiteral("老大|2018年3月4日\r\n老二|2020年5月6日\r\n"));
        return writeBytes(favourites, favouritesBytes) && writeBytes(birthdays, birthdaysBytes);
    }
    /// Nothing went to the fallback folders.
    bool nothingMoved(const QString &scratch) const
    {
        // run/3d and the tmp folder are where fallbackDataFolderIsPrivate shows data goes when the
        // preferred folder fails, so both must stay untouched.
        return !QFileInfo::exists(scratch + QStringLiteral("/run/3d")) &&
               QDir(scratch + QStringLiteral("/tmp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

// Every write a user can ask for fails, says `why`, exits non-zero and keeps every line; reads still work.
void checkWritesRefused(const UserData &data, const QString &why)
{
    // Favourites report the failure in the "error" field of the first JSON line, birthdays in
    // "message".
    CliRun r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王新")}), data.env);
    QCOMPARE(r.exitCode, 1);
    const QString favouritesError = r.lines.value(0).value(QStringLiteral("error")).toString();
    QVERIFY2(favouritesError.contains(why), qPrintable(favouritesError));
    // Reads must still work after a refused write, and the file must stay byte for byte as make
    // left it.
    r = runCli(favouritesArgs(QStringLiteral("list")), data.env);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines.last().value(QStringLiteral("count")).toInt(), 200);
    QCOMPARE(bytesOf(data.favourites), data.favouritesBytes);

    r = runCli({QStringLiteral("birthdays"), QStringLiteral("--file"), data.birthdays, QStringLiteral("add"),
                QStringLiteral("老三"), QStringLiteral("2021"), QStringLiteral("1"), QStringLiteral("2")},
               data.env);
    QCOMPARE(r.exitCode, 1);
    const QString birthdaysError = r.lines.value(0).value(QStringLiteral("message")).toString();
    QVERIFY2(birthdaysError.contains(why), qPrintable(birthdaysError));
    r = runCli({QStringLiteral("birthdays"), QStringLiteral("--file"), data.birthdays, QStringLiteral("list")},
               data.env);
    QCOMPARE(r.exitCode, 0);
    // One output line per stored birthday, two here.
    QCOMPARE(r.lines.size(), 2);
    QCOMPARE(bytesOf(data.birthdays), data.birthdaysBytes);

    // A high-score run lists its names but cannot keep them: that is a failure.
    r = runCli(generateArgs, data.env);
    // The generate run gives its cause on stderr, not in the JSON lines.
    QVERIFY(r.exitCode != 0);
    QVERIFY2(QString::fromUtf8(r.err).contains(why), r.err.constData());
}

} // namespace

class TestNoFileLost : public QObject
{
    Q_OBJECT

private:
    // Starts this same test binary in writer mode, where main hands the arguments to runWriter;
    // the caller owns the returned process.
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
        // The child writes at path; scratch, a file of the same name in a scratch folder, is where
        // the parent replays steps to learn every state the file may be in.
        const QString path = dir.filePath(QString::fromUtf8(w.fileName));
        const QString scratch = dir.filePath(QStringLiteral("scratch/") + QString::fromUtf8(w.fileName));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("scratch"))));
        // The states the file may be in: after 0, 1, 2 ... steps, replayed on a scratch copy as needed.
        QList<QByteArray> states{bytesOf(scratch)};
        int start = 0;
        for (int round = 0; round < 6; ++round) {
            std::unique_ptr<QProcess> child(startWriter({kind, path, QString::number(start)}));
            QVERIFY(child->waitForStarted());
            // A random wait of 20 to 139 ms lets the kill land at different points of a write.
            QTest::qWait(20 + int(QRandomGenerator::global()->bounded(120)));
            child->kill(); // SIGKILL: no cleanup of any kind
            QVERIFY(child->waitForFinished());
            const QByteArray now = bytesOf(path);
            qsizetype found = states.indexOf(now);
            // Unknown bytes make the parent replay steps until they match; the 20000 cap ends the
            // replay when the file matches no state at all, which then fails below.
            while (found < 0 && states.size() < 20000) {
                // Step states.size() - 1 yields the next state: with 5 states held, step 4
                // produces states[5].
                QVERIFY(w.step(scratch, int(states.size()) - 1));
                states.append(bytesOf(scratch));
                if (states.last() == now)
                    found = states.size() - 1;
            }
            QVERIFY2(found >= 0, qPrintable(kind + QStringLiteral(": the file is neither an old nor a new state")));
            // A file matching states[5] has had steps 0 to 4, so the next child starts at step 5.
            start = int(found); // the next child goes on from the state the file is in
        }
    }

    // The same four kinds as killedWhileWriting.
    void fullDiskAndLockedFolderKeepTheOldFile_data() { killedWhileWriting_data(); }
    void fullDiskAndLockedFolderKeepTheOldFile()
    {
        QFETCH(QString, kind);
        const Writer &w = *writerOf(kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(w.fileName));
        // Three steps give an old file to protect.
        for (int k = 0; k < 3; ++k)
            QVERIFY(w.step(path, k));
        const QByteArray old = bytesOf(path);

        // A file-size limit one byte above the old size stands for a full disk: every step grows the file more.
        std::unique_ptr<QProcess> child(
            startWriter({kind, path, QStringLiteral("6"), QString::number(old.size() + 1)}));
        // The child runs only step 6 under the limit, then exits.
        QVERIFY(child->waitForFinished());
        QCOMPARE(child->exitCode(), 0); // the writer said it failed
        QCOMPARE(bytesOf(path), old);

        // A folder nobody may change, root included.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
            QSKIP("chattr +i is not available here");
        // The step runs in this process against a folder whose entries cannot change.
        const bool changed = w.step(path, 6);
        // Undone before the checks, since a failing QVERIFY returns at once and would leave a
        // folder the temporary folder cannot remove.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir.path()});
        QVERIFY(!changed);
        QCOMPARE(bytesOf(path), old);
    }

    void parallelBirthdayWritersKeepEveryLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Birthday.txt"));
        // One line to begin with, so 21 lines are expected after the 20 adds.
        QVERIFY(writeBytes(path, toGbk(QStringLiteral("老大|2018年3月4日\r\n"))));
        std::vector<std::unique_ptr<QProcess>> writers;
        // All 20 processes start before any is awaited, so their adds to the same file overlap; a
        // lost update would leave fewer than 21 lines.
        for (int k = 1; k <= 20; ++k) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"),
                     {QStringLiteral("birthdays"), QStringLiteral("--file"), path, QStringLiteral("add"),
                      QStringLiteral("宝宝%1").arg(k), QStringLiteral("2020"), QStringLiteral("1"),
                      QString::number(k)});
            writers.push_back(std::move(p));
        }
        for (auto &p : writers) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QStringList lines = fromGbk(bytesOf(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 21);
        for (int k = 1; k <= 20; ++k)
            QVERIFY(lines.contains(QStringLiteral("宝宝%1|2020年1月%1日").arg(k)));
    }

    void birthdayListOfAFolderSaysWhy()
    {
        QTemporaryDir dir;
        const CliRun r =
            runCli({QStringLiteral("birthdays"), QStringLiteral("--file"), dir.path(), QStringLiteral("list")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.lines.value(0).value(QStringLiteral("ok")) == QJsonValue(false), r.err.constData());
        QVERIFY(!r.lines.value(0).value(QStringLiteral("message")).toString().isEmpty());
    }

    void unreadableListsAreReportedAndKept()
    {
        LUMIO_AS_ORDINARY_USER();
        QTemporaryDir dir;
        const QString birthdays = dir.filePath(QStringLiteral("Birthday.txt"));
        const QByteArray old = toGbk(QStringLiteral("老大|2018年3月4日\r\n"));
        QVERIFY(writeBytes(birthdays, old));
        // Mode 000: the file can be neither read nor written.
        QVERIFY(QFile::setPermissions(birthdays, QFileDevice::Permissions()));
        CliRun r = runCli({QStringLiteral("birthdays"), QStringLiteral("--file"), birthdays, QStringLiteral("list")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.lines.value(0).value(QStringLiteral("message")).toString().isEmpty());
        r = runCli({QStringLiteral("birthdays"), QStringLiteral("--file"), birthdays, QStringLiteral("add"),
                    QStringLiteral("老二"), QStringLiteral("2020"), QStringLiteral("1"), QStringLiteral("2")});
        QCOMPARE(r.exitCode, 1);
        // Rights come back before the read-back, or bytesOf would see the "<missing>" marker.
        QVERIFY(QFile::setPermissions(birthdays, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(bytesOf(birthdays), old);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Namora/Lumio"))));
        const QString favourites = dir.filePath(QStringLiteral("Namora/Lumio/王_男_真_Name.txt"));
        QVERIFY(writeBytes(favourites, toGbk(QStringLiteral("王一\r\n"))));
        QVERIFY(QFile::setPermissions(favourites, QFileDevice::Permissions()));
        r = runCli(favouritesArgs(QStringLiteral("list")), env);
        QCOMPARE(r.exitCode, 1);
        r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王二")}), env);
        QCOMPARE(r.exitCode, 1);
        // Same as for birthdays: rights first, then the byte check.
        QVERIFY(QFile::setPermissions(favourites, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(bytesOf(favourites), toGbk(QStringLiteral("王一\r\n")));
    }

    void fallbackDataFolderIsPrivate()
    {
        // The preferred folder cannot be made (a plain file stands in its way), so the fallback is used.
        QTemporaryDir dir;
        // A plain file named blocker makes blocker/data impossible to create.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("blocker")), "x"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("run"))).constData(), 0700) == 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("blocker/data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));

        // The user's runtime folder comes first; the folder is made for the user alone.
        CliRun r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王明")}), env);
        QCOMPARE(r.exitCode, 0);
        const QString runRoot = dir.filePath(QStringLiteral("run/3d"));
        QVERIFY(QFile::exists(runRoot + QStringLiteral("/Lumio/王_男_真_Name.txt")));
        struct stat st
        {
        };
        // lstat, so the mode checked is the folder's own and not that of a link's target.
        QVERIFY(::lstat(QFile::encodeName(runRoot).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);

        // A file of the folder that is a link (planted while the folder was open to others) is never written
        // through.
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        QVERIFY(writeBytes(victim, "precious\n"));
        const QString list = runRoot + QStringLiteral("/Lumio/王_女_真_Name.txt");
        // The girl's list is made a link to victim.txt; the add must fail rather than write
        // through it.
        QVERIFY(QFile::link(victim, list));
        r = runCli(QStringList{QStringLiteral("favourites"), QStringLiteral("add"), QStringLiteral("--surname"),
                               QStringLiteral("王"), QStringLiteral("--gender"), QStringLiteral("girl"),
                               QStringLiteral("王芳")},
                   env);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(bytesOf(victim), QByteArray("precious\n"));

        // Without a runtime folder, the temporary folder; one open to others is refused and left alone.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // The temporary fallback is tmp/3d-<effective uid>, made here beforehand and opened to
        // everyone with 0777.
        const QString tmpRoot = dir.filePath(QStringLiteral("tmp/3d-%1").arg(::geteuid()));
        QVERIFY(QDir().mkpath(tmpRoot));
        QVERIFY(::chmod(QFile::encodeName(tmpRoot).constData(), 0777) == 0);
        r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王明")}), env);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(QDir(tmpRoot).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        if (::geteuid() == 0) {
            // Owned by someone else, even with the right mode.
            QVERIFY(::chmod(QFile::encodeName(tmpRoot).constData(), 0700) == 0);
            // Hands the folder to another uid and gid while the mode is 0700.
            QVERIFY(::chown(QFile::encodeName(tmpRoot).constData(), 65534, 65534) == 0);
            r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王明")}), env);
            QCOMPARE(r.exitCode, 1);
            QVERIFY(QDir(tmpRoot).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
            // Back to root, so the folder can be removed below.
            QVERIFY(::chown(QFile::encodeName(tmpRoot).constData(), 0, 0) == 0);
        }
        QVERIFY(QDir(tmpRoot).removeRecursively());
        // With the folder gone the program makes it itself, with mode 0700.
        r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王明")}), env);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(::lstat(QFile::encodeName(tmpRoot).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }

    void fullDiskIsSaidAndNothingMoves()
    {
        QTemporaryDir dir;
        // The disk sits on the data home; make writes the user's files before fill takes the
        // remaining space.
        SmallDisk disk(dir.filePath(QStringLiteral("home")));
        if (!disk.isMounted())
            QSKIP("a small disk needs root and tmpfs");
        UserData data;
        QVERIFY(data.make(dir.filePath(QStringLiteral("home")), dir.path()));
        QVERIFY(disk.fill());
        checkWritesRefused(data, QStringLiteral("磁盘已满"));
        // checkWritesRefused is a void helper whose failed checks return only from it, so this
        // check stops the test before nothingMoved.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(data.nothingMoved(dir.path()));
    }

    void readOnlyDataFolderIsUsedAsItIs()
    {
        QTemporaryDir dir;
        SmallDisk disk(dir.filePath(QStringLiteral("home")));
        if (!disk.isMounted())
            QSKIP("a read-only disk needs root and tmpfs");
        UserData data;
        QVERIFY(data.make(dir.filePath(QStringLiteral("home")), dir.path()));
        // make runs before the remount because it has to write the user's files.
        QVERIFY(disk.makeReadOnly());
        checkWritesRefused(data, QStringLiteral("只读"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(data.nothingMoved(dir.path()));
    }

    void dataFolderWithoutWriteRightsIsUsedAsItIs()
    {
        LUMIO_AS_ORDINARY_USER();
        QTemporaryDir dir;
        UserData data;
        QVERIFY(data.make(dir.filePath(QStringLiteral("home")), dir.path()));
        // Both Namora and Namora/Lumio become 0555, readable and enterable but not writable.
        for (const char *folder : {"/Namora/Lumio", "/Namora"})
            QVERIFY(::chmod(QFile::encodeName(data.home + QLatin1String(folder)).constData(), 0555) == 0);
        checkWritesRefused(data, QStringLiteral("只读"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(data.nothingMoved(dir.path()));
        // Write rights come back, outer folder first, so the temporary folder can be removed.
        for (const char *folder : {"/Namora", "/Namora/Lumio"})
            QVERIFY(::chmod(QFile::encodeName(data.home + QLatin1String(folder)).constData(), 0755) == 0);
    }

    void damagedWorkDatabaseIsSaid()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        CliRun r = runCli(generateArgs, env);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        const QDir folder(dir.filePath(QStringLiteral("Namora/Lumio")));
        const QStringList made = folder.entryList({QStringLiteral("*.dat")}, QDir::Files);
        // The first generate leaves exactly one .dat file in the data folder; it is then replaced
        // by plain text.
        QCOMPARE(made.size(), 1);
        const QString path = folder.filePath(made.first());
        QVERIFY(QFile::remove(path));
        const QByteArray text("not a database, just some text\n");
        QVERIFY(writeBytes(path, text));
        // The listing shows afterwards that the failed run neither adds nor removes files.
        const QStringList before = folder.entryList(QDir::Files);

        r = runCli(generateArgs, env);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("损坏")), r.err.constData());
        QVERIFY(!r.lines.isEmpty()); // the names are still listed
        // Nothing written, not even in part.
        QCOMPARE(bytesOf(path), text);
        QCOMPARE(folder.entryList(QDir::Files), before);
    }

    void ownLinkedDataFolderKeepsWorking()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere/Lumio"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
        // data/Namora is a link to elsewhere, and the list file inside is a link to kept.txt.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("data/Namora"))));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("kept.txt")), toGbk(QStringLiteral("王一\r\n"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("kept.txt")),
                            dir.filePath(QStringLiteral("elsewhere/Lumio/王_男_真_Name.txt"))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        const CliRun r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王二")}), env);
        QCOMPARE(r.exitCode, 0);
        // The new name lands in kept.txt itself: links in the user's own data folder are followed,
        // unlike the planted link in fallbackDataFolderIsPrivate.
        QCOMPARE(bytesOf(dir.filePath(QStringLiteral("kept.txt"))), toGbk(QStringLiteral("王一\r\n王二\r\n")));
    }

    void favouritesLinesAreNeverDroppedSilently()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Namora/Lumio"))));
        const QString path = dir.filePath(QStringLiteral("Namora/Lumio/王_男_真_Name.txt"));

        // Over a mebibyte of good names: every one is listed.
        QByteArray many;
        for (int i = 0; i < 120000; ++i)
            many += toGbk(QStringLiteral("王%1").arg(i)) + "\r\n";
        QVERIFY(many.size() > 1024 * 1024);
        QVERIFY(writeBytes(path, many));
        CliRun r = runCli(favouritesArgs(QStringLiteral("list")), env);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.last().value(QStringLiteral("count")).toInt(), 120000);
        QCOMPARE(r.lines.value(119999).value(QStringLiteral("name")).toString(), QStringLiteral("王119999"));

        // An overlong line and an undecodable one are reported; the lines after them stay.
        const QByteArray damaged = toGbk(QStringLiteral("王一\r\n")) + QByteArray(2 * 1024 * 1024, 'x') + "\r\n" +
                                   "\x81\r\n" + toGbk(QStringLiteral("王二\r\n"));
        QVERIFY(writeBytes(path, damaged));
        r = runCli(favouritesArgs(QStringLiteral("list")), env);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.value(0).value(QStringLiteral("name")).toString(), QStringLiteral("王一"));
        QCOMPARE(r.lines.value(1).value(QStringLiteral("name")).toString(), QStringLiteral("王二"));
        QCOMPARE(r.lines.last().value(QStringLiteral("damagedLines")).toVariant().toList(), (QVariantList{2, 3}));
        // An add on a damaged file keeps a copy of the old bytes at the path given in damagedCopy
        // and rewrites the list from the good lines plus the new name.
        r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王三")}), env);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(bytesOf(r.lines.value(0).value(QStringLiteral("damagedCopy")).toString()), damaged);
        QCOMPARE(bytesOf(path), toGbk(QStringLiteral("王一\r\n王二\r\n王三\r\n")));

        // A file far too large for a list is refused with a message and left as it is.
        const QByteArray huge = toGbk(QStringLiteral("王一\r\n")) + QByteArray(40 * 1024 * 1024, 'y');
        // One good line followed by 40 MiB of y.
        QVERIFY(writeBytes(path, huge));
        r = runCli(favouritesArgs(QStringLiteral("list")), env);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.lines.value(0).value(QStringLiteral("error")).toString().isEmpty());
        r = runCli(favouritesArgs(QStringLiteral("add"), {QStringLiteral("王四")}), env);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(bytesOf(path) == huge);

        // A name holding a line break or another control character is refused, not split; so is one too long to be
        // read back, and one with invisible or text-direction characters.
        QVERIFY(writeBytes(path, toGbk(QStringLiteral("王一\r\n"))));
        // Each refused name must leave the one-line file unchanged; the cases are line feed,
        // carriage return, tab, escape, 257 and 5000 characters, a right-to-left override and a
        // zero-width space.
        for (const QString &bad :
             {QStringLiteral("王\n明"), QStringLiteral("王\r明"), QStringLiteral("王\t明"), QStringLiteral("王\x1b明"),
              QString(257, u'明'), QString(5000, u'明'), QStringLiteral("王\u202E明"), QStringLiteral("王\u200B明")}) {
            r = runCli(favouritesArgs(QStringLiteral("add"), {bad}), env);
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(bytesOf(path), toGbk(QStringLiteral("王一\r\n")));
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // With --writer first, the binary acts as the child of killedWhileWriting and
    // fullDiskAndLockedFolderKeepTheOldFile, taking kind, path, first step and an optional size
    // limit.
    if (args.value(1) == QStringLiteral("--writer"))
        return runWriter(args.mid(2));
    // Otherwise the tests run with the full command line, so QTest options still apply.
    TestNoFileLost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nofilelost.moc"
