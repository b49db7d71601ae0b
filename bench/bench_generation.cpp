// The whole girl three-character high-score run (602 x 602 candidates) headless, each time with a fresh
// WorkDatabase; prints the median and the spread of the wall-clock times.
#include "base/GenerationParameters.h"
#include "generation/GenerationEngine.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumio;

// Runs the same girl three-character run a number of times, each against a new temporary
// directory, and reports the median, the minimum and the maximum. argv[1] sets the count and
// defaults to 9.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 9;
    loadGenerationParameters();
    kangxiStrokes(QStringLiteral("王")); // the character tables load once per program, not per run

    GenerationInputs inputs;
    inputs.surname = QStringLiteral("王");
    inputs.boy = false;
    inputs.lengthIndex = 1;
    setBirthSelection(inputs, 2008, 9, 10, 15);

    QTextStream out(stdout);
    std::vector<double> times, engineTimes;
    int rows = 0;
    for (int i = 0; i < repeats; ++i) {
        // A new temporary directory on each pass gives every run an empty work database. The
        // directory is removed when the pass ends.
        QTemporaryDir dir;
        const QString dataDirectory = dir.path() + QLatin1Char('/');
        QElapsedTimer timer;
        // This timer also covers preparing the run and creating the database file. The engine
        // timer started below covers runNumerology alone.
        timer.start();
        const NumerologyRun run = prepareNumerologyRun(inputs, generationParameters(), dataDirectory);
        if (!WorkDatabase::ensureFile(run.databasePath))
            qFatal("cannot make the work database");
        QElapsedTimer engine;
        engine.start();
        ResultRows listed;
        NumerologySink sink;
        sink.row = [&listed](ResultRow &&row) { listed.append(std::move(row)); };
        RunControl control;
        const NumerologyResult result = runNumerology(run, sink, control);
        // nsecsElapsed divided by 1e6 keeps fractions of a millisecond, which elapsed() would
        // drop.
        engineTimes.push_back(double(engine.nsecsElapsed()) / 1e6);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Only the last run's row count is printed, and the check below requires it to match the
        // rows the sink received.
        rows = result.rows;
        // Stops with status 1 unless all 602 × 602 candidates were computed and the sink received
        // exactly the number of rows the result reports.
        if (result.computed != 602 * 602 || listed.size() != result.rows) {
            out << "unexpected result\n";
            return 1;
        }
    }
    // Takes a copy so the caller's vector stays in run order, then returns the upper middle
    // element: 9 runs give index 4, and 4 runs give index 2.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "girl 三字 high-score run, 362404 candidates, " << rows << " rows, fresh database, " << repeats << " runs\n";
    out << "  whole run (database file + run): median " << median(times) << " ms, min "
        << *std::min_element(times.begin(), times.end()) << " ms, max " << *std::max_element(times.begin(), times.end())
        << " ms\n";
    out << "  run only:                        median " << median(engineTimes) << " ms\n";
    return 0;
}
