// Every lumio-cli command as a fresh process (fresh data folder, file cache warm after one untimed call each):
// prints a table of median and worst wall times and the median CPU time against the goal (check under 50 ms, every
// command under 100 ms). Usage: bench_cli_cold [repeats] [path/to/lumio-cli]   (default: 7 runs, lumio-cli beside this
// program)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

namespace {

// One command line for the child process, and the median wall time in milliseconds it should stay
// under.
struct Call
{
    QStringList args;
    // Only check sets a tighter goal, 50 ms; every other entry keeps 100.
    int goalMs = 100;
};

// One call of each command, as a script would make it. The online ones ask the bundled content, answered in the
// process.
const QList<Call> &calls()
{
    static const QList<Call> list = {
        {{QStringLiteral("check"), QStringLiteral("王"), QStringLiteral("明")}, 50},
        {{QStringLiteral("score"), QStringLiteral("王"), QStringLiteral("小明")}},
        {{QStringLiteral("chars"), QStringLiteral("泽鑫")}},
        {{QStringLiteral("chars"), QStringLiteral("--surname"), QStringLiteral("范")}},
        {{QStringLiteral("report"), QStringLiteral("王"), QStringLiteral("小明"), QStringLiteral("2008-09-10")}},
        {{QStringLiteral("bazi"), QStringLiteral("2008-09-10"), QStringLiteral("15")}},
        {{QStringLiteral("lunar"), QStringLiteral("2008-09-10")}},
        {{QStringLiteral("terms"), QStringLiteral("2024")}},
        {{QStringLiteral("generate"), QStringLiteral("--surname"), QStringLiteral("王"), QStringLiteral("--gender"),
          QStringLiteral("girl"), QStringLiteral("--length"), QStringLiteral("2")}},
        {{QStringLiteral("version")}},
        {{QStringLiteral("nicknames"), QStringLiteral("--surname"), QStringLiteral("王"), QStringLiteral("--kind"),
          QStringLiteral("aa")}},
        {{QStringLiteral("nickname"), QStringLiteral("--surname"), QStringLiteral("王"), QStringLiteral("明明")}},
        {{QStringLiteral("ename-number"), QStringLiteral("Jenny")}},
        {{QStringLiteral("ename-search"), QStringLiteral("--given"), QStringLiteral("晴"), QStringLiteral("--gender"),
          QStringLiteral("female")}},
        {{QStringLiteral("online"), QStringLiteral("phone"), QStringLiteral("138 0013 8000")}},
        {{QStringLiteral("constellation"), QStringLiteral("2"), QStringLiteral("29")}},
        {{QStringLiteral("dict"), QStringLiteral("羋")}},
        {{QStringLiteral("poets"), QStringLiteral("李")}},
        {{QStringLiteral("poet-poems"), QStringLiteral("王之涣")}},
        {{QStringLiteral("poem-search"), QStringLiteral("明月")}},
        {{QStringLiteral("poem"), QStringLiteral("1000")}},
        {{QStringLiteral("poem-names"), QStringLiteral("1000"), QStringLiteral("--surname"), QStringLiteral("孙")}},
        {{QStringLiteral("poem-pick"), QStringLiteral("list"), QStringLiteral("--surname"), QStringLiteral("孙")}},
        {{QStringLiteral("reader-list"), QStringLiteral("母乳喂养")}},
        {{QStringLiteral("daily-row"), QStringLiteral("2025-09-03"), QStringLiteral("--today"),
          QStringLiteral("2026-06-30")}},
        {{QStringLiteral("heaven-grid"), QStringLiteral("王")}},
        {{QStringLiteral("superfilter"), QStringLiteral("--surname"), QStringLiteral("王"), QStringLiteral("--gender"),
          QStringLiteral("boy"), QStringLiteral("--must"), QStringLiteral("金")}},
        {{QStringLiteral("blood-match"), QStringLiteral("A"), QStringLiteral("B")}},
        {{QStringLiteral("zodiac-fortune"), QStringLiteral("3")}},
        {{QStringLiteral("fixed-text"), QStringLiteral("festivals")}},
        {{QStringLiteral("age"), QStringLiteral("2025-09-03"), QStringLiteral("--today"),
          QStringLiteral("2026-06-30")}},
        {{QStringLiteral("favourites"), QStringLiteral("list"), QStringLiteral("--surname"), QStringLiteral("王"),
          QStringLiteral("--gender"), QStringLiteral("boy")}},
        {{QStringLiteral("attributes"), QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("王明 王华")}},
        {{QStringLiteral("charquery"), QStringLiteral("kangxi"), QStringLiteral("王明")}},
    };
    return list;
}

struct Run
{
    double ms = 0;
    double cpuMs = 0; // user + system time of the child: on a busy machine the wall clock measures the neighbours
    int exitCode = -1;
};

// Total CPU time of this process's finished children so far; the difference between readings taken
// before and after one run gives that child's share.
double childrenCpuMs()
{
    rusage u{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, which
    // waitForFinished ensures before the second reading.
    getrusage(RUSAGE_CHILDREN, &u);
    // For example, 1 s and 250000 us give 1250 ms.
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

Run runOnce(const QString &cli, const QStringList &args)
{
    // A new temporary folder for each run points the data and config homes at empty places, so no
    // run sees files left by an earlier one; the folder is removed when home goes out of scope.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    // Output goes to the null device, so the benchmark spends no time reading pipes during the
    // timing.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double cpu0 = childrenCpuMs();
    QElapsedTimer t;
    t.start();
    p.start(cli, args);
    // A timeout of -1 waits for as long as the child takes.
    p.waitForFinished(-1);
    Run r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.cpuMs = childrenCpuMs() - cpu0;
    // A crash reports -1, so it can be told apart from any normal exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A zero or non-numeric count becomes 1 through max, because toInt returns 0 for text that is
    // not a number.
    const int repeats = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QString cli = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumio-cli"));
    QTextStream out(stdout);
    out << "lumio-cli, one process per call, fresh data folder, median of " << repeats << " (ms)\n";
    // The command column is 56 characters wide and each number column 9, right-aligned; the field
    // width is reset to 0 before the exit column.
    out << qSetFieldWidth(56) << Qt::left << "command" << qSetFieldWidth(9) << Qt::right << "median"
        << "worst"
        << "goal" << qSetFieldWidth(0) << "  exit\n";
    int over = 0;
    for (const Call &call : calls()) {
        // One untimed call first brings the program and its files into the system's file cache, so
        // the timed runs measure a warm start.
        runOnce(cli, call.args); // file cache
        std::vector<double> times, cpu;
        int exitCode = 0;
        for (int i = 0; i < repeats; ++i) {
            const Run r = runOnce(cli, call.args);
            times.push_back(r.ms);
            cpu.push_back(r.cpuMs);
            // Only the exit code of the last timed run is shown.
            exitCode = r.exitCode;
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        // Takes the element at size/2 of the sorted times: with 7 runs that is index 3, the middle
        // one; with an even count, it is the upper of the two middle values.
        const double median = times[times.size() / 2];
        // A median equal to the goal already counts as over it.
        over += median >= call.goalMs ? 1 : 0;
        // Command lines longer than 55 characters are cut to fit the column; the row shows median
        // wall time, worst wall time, median CPU time and the goal, then the exit code.
        out << qSetFieldWidth(56) << Qt::left << call.args.join(QLatin1Char(' ')).left(55) << qSetFieldWidth(9)
            << Qt::right << QString::number(median, 'f', 1) << QString::number(times.back(), 'f', 1)
            << QString::number(cpu[cpu.size() / 2], 'f', 1) << QStringLiteral("< %1").arg(call.goalMs)
            << qSetFieldWidth(0) << "  " << exitCode << (median >= call.goalMs ? "  over the goal" : "") << '\n';
        // Flushed after each row, so results appear while the remaining commands still run.
        out.flush();
    }
    out << over << " of " << calls().size() << " commands over their goal\n";
    // Exits with 0 even when commands are over their goal; the count is only printed.
    return 0;
}
