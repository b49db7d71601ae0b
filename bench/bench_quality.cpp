// The name-quality checks: one full check of a name (warm, tables loaded), and the result filter's pass with
// "排除生僻字" and "排除谐音不雅" over all 362,404 girl names behind 王. Prints medians.
#include "base/GenerationParameters.h"
#include "filters/ResultFilter.h"
#include "namescience/NameQuality.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumio;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    loadGenerationParameters();
    QTextStream out(stdout);

    QElapsedTimer load;
    load.start();
    checkNameQuality(QStringLiteral("王"), QStringLiteral("小明"));
    const double loadMs = double(load.nsecsElapsed()) / 1e6;

    const QStringList girls = generationParameters().femaleCharacters();
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };

    // One name at a time, warm: every given name of the first 40 x 40 candidates.
    std::vector<double> perName;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        int n = 0, flagged = 0;
        for (int a = 0; a < 40; ++a)
            for (int b = 0; b < 40; ++b, ++n)
                flagged += checkNameQuality(QStringLiteral("王"), girls.at(a) + girls.at(b)).isFlagged();
        perName.push_back(double(t.nsecsElapsed()) / 1e6 / n);
        if (r == 0)
            out << "  (" << flagged << " of " << n << " sample names flagged)\n";
    }

    ResultRows rows;
    rows.reserve(qsizetype(girls.size()) * girls.size());
    for (const QString &a : girls)
        for (const QString &b : girls)
            rows.append(ResultRow{QString(), QStringLiteral("王") + a + b, {}, {}, {}, {}, {}, {}});
    FilterConditions both;
    both.kind = FilterKind::Text;
    both.excludeRare = true;
    both.excludeVulgarHomophone = true;
    std::vector<double> pass;
    qsizetype kept = 0;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        const auto result = filterRows(rows, listRowTest(both, QStringLiteral("王"), {}));
        pass.push_back(double(t.nsecsElapsed()) / 1e6);
        kept = result ? result->size() : -1;
    }

    out << "name-quality tables loaded in " << loadMs << " ms\n";
    out << "  one name, full checks (warm): median " << median(perName) * 1000 << " us\n";
    out << "  filter pass with both options over " << rows.size() << " rows: median " << median(pass) << " ms, " << kept
        << " kept\n";
    return 0;
}
