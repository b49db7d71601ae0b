// The whole lumio-cli process for the girl run behind 王, output read through a pipe, each time with a fresh data
// folder: the three-character high-score run (7,468 rows) against a bare Python enumeration of the same rule
// (bench/girl_run.py, which prints only the count) and against the same process with "--length 2" (start-up,
// tables and 602 names: the fixed cost). The three are timed alternately in one sitting; prints the medians and
// the ratio to the Python run against the goal (at most 0.25).
// Usage: bench_cli_generate [repeats] [path/to/lumio-cli]   (default: lumio-cli beside this program)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

struct Timing
{
    double ms = 0;
    qsizetype lines = 0;
    bool ok = false;
    QByteArray output;
};

constexpr double kGoalRatio = 0.25;

Timing runProcess(const QString &program, const QStringList &args)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    QByteArray out;
    // Read the pipe as it fills, as a consumer of the output would.
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        p.waitForReadyRead(1000);
        out += p.readAllStandardOutput();
        if (p.state() == QProcess::NotRunning)
            out += p.readAllStandardOutput();
    }
    p.waitForFinished(-1);
    Timing r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.lines = out.count('\n');
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.output = out;
    return r;
}

Timing runCli(const QString &cli, const QString &length)
{
    return runProcess(cli, {QStringLiteral("generate"), QStringLiteral("--surname"), QStringLiteral("王"),
                            QStringLiteral("--gender"), QStringLiteral("girl"), QStringLiteral("--length"), length,
                            QStringLiteral("--birth"), QStringLiteral("2008-09-10-15")});
}

// The interpreter "python3" names, resolved once: a version manager's shim in front of it (pyenv's costs more than
// half a second a call) would otherwise be timed as part of the Python run.
QString pythonInterpreter()
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")});
    p.waitForFinished(-1);
    const QString path = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return path.isEmpty() ? QStringLiteral("python3") : path;
}

Timing runPython()
{
    static const QString interpreter = pythonInterpreter();
    const QString source = QStringLiteral(LUMIO_SOURCE_DIR);
    return runProcess(interpreter, {source + QStringLiteral("/bench/girl_run.py"), source});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    const QString cli = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumio-cli"));
    QTextStream out(stdout);
    std::vector<double> three, two, python;
    qsizetype threeLines = 0, twoLines = 0;
    QByteArray pythonCount;
    runCli(cli, QStringLiteral("2")); // warms the file cache
    runPython();
    for (int i = 0; i < repeats; ++i) {
        const Timing a = runCli(cli, QStringLiteral("3"));
        const Timing b = runCli(cli, QStringLiteral("2"));
        const Timing c = runPython();
        if (!a.ok || !b.ok) {
            out << "lumio-cli failed\n";
            return 1;
        }
        if (!c.ok) {
            out << "python3 bench/girl_run.py failed\n";
            return 1;
        }
        three.push_back(a.ms);
        two.push_back(b.ms);
        python.push_back(c.ms);
        threeLines = a.lines;
        twoLines = b.lines;
        pythonCount = c.output.trimmed();
    }
    const double m3 = median(three), m2 = median(two), mp = median(python);
    out << "lumio-cli generate, girl behind 王, fresh data folder, output through a pipe, " << repeats
        << " runs each\n";
    out << "  --length 3 (" << threeLines - 1 << " rows): median " << m3 << " ms (min "
        << *std::min_element(three.begin(), three.end()) << ")\n";
    out << "  --length 2 (" << twoLines - 1 << " rows): median " << m2 << " ms (min "
        << *std::min_element(two.begin(), two.end()) << ")\n";
    out << "  ratio to --length 2: " << m3 / m2 << "\n";
    out << pythonInterpreter() << " bench/girl_run.py (the same rule, count only: " << pythonCount << " names): median "
        << mp << " ms (min " << *std::min_element(python.begin(), python.end()) << ")\n";
    const double ratio = m3 / mp;
    out << "  lumio-cli --length 3 / python: " << ratio << " (goal <= " << kGoalRatio << ")"
        << (ratio <= kGoalRatio ? "" : "  over the goal") << "\n";
    if (pythonCount.toLongLong() != threeLines - 1)
        out << "  the counts differ: the Python rule and lumio-cli disagree\n";
    return 0;
}
