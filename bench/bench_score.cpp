// Scoring speed of a numerology run and lookup speed of the character tables.
// Usage: bench_score [runs]   (build in Release for meaningful numbers)
#include "base/GenerationParameters.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumio;

namespace {

// Takes the vector by value, so sorting leaves the caller's times untouched. For an even count it
// returns the upper of the two middle values, e.g. {1, 2, 3, 4} gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each medianMs call overwrites this, so a caller must read it before timing anything else.
double g_best = 0;

/// Median time of `runs` calls in ms; the fastest is left in g_best (the machine may be shared).
template <typename F> double medianMs(int runs, F f)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        // Dividing nanoseconds by 1e6 keeps sub-millisecond precision, e.g. 2,500,000 ns becomes
        // 2.5 ms.
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    g_best = *std::min_element(times.begin(), times.end());
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument there are 15 runs. A zero, negative or non-numeric argument (atoi gives
    // 0) is raised to 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    loadGenerationParameters();

    // The per-run stroke cache of a generation run: surname 王 and the girls' candidate characters.
    const QStringList girls = generationParameters().femaleCharacters();
    // Holds one stroke count per candidate, in the order of girls, so the indices a and b below
    // pick two candidates from that list.
    std::vector<int> strokes;
    for (const QString &c : girls)
        strokes.push_back(kangxiStrokes(c));
    const int surname = kangxiStrokes(QStringLiteral("王"));
    // Each timed pass scores n × n given-name pairs, so the work grows with the square of the
    // candidate count.
    const size_t n = strokes.size();

    // Storing each pass's result in a volatile keeps the optimizer from dropping the scoring loops
    // as unused.
    volatile double sink = 0;
    int kept = 0;
    const double fast = medianMs(runs, [&] {
        double sum = 0;
        int high = 0;
        for (size_t a = 0; a < n; ++a) {
            for (size_t b = 0; b < n; ++b) {
                // Both scoring passes build the grids from the same arguments, so their medians
                // differ only in the three-talents argument given to nameScore.
                const FiveGrids g = fiveGridsFromStrokes(surname, 0, false, strokes[a], strokes[b], true);
                const double s = nameScore(g, threeTalentsIndex(g.heaven, g.person, g.earth));
                sum += s;
                // The bool adds as 0 or 1, so high counts the names for which meetsThreshold holds
                // at 90.
                high += meetsThreshold(s, 90);
            }
        }
        sink = sum;
        kept = high;
    });
    // Copied now because the next medianMs call overwrites g_best.
    const double fastBest = g_best;

    // Runs a third as often as the first pass, but at least once, e.g. 15 runs give 5.
    const double text = medianMs(std::max(1, runs / 3), [&] {
        double sum = 0;
        for (size_t a = 0; a < n; ++a) {
            for (size_t b = 0; b < n; ++b) {
                const FiveGrids g = fiveGridsFromStrokes(surname, 0, false, strokes[a], strokes[b], true);
                sum += nameScore(g, threeTalents(g.heaven, g.person, g.earth));
            }
        }
        sink = sum;
    });

    // Lookups over every GB2312 character.
    QStringList chars;
    // Lead bytes 0xB0–0xF7 and trail bytes 0xA1–0xFE give 72 × 94 = 6,768 two-byte codes. Each
    // iteration appends exactly one string.
    QStringDecoder decoder("GB18030");
    for (int b1 = 0xB0; b1 <= 0xF7; ++b1) {
        for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
            const char bytes[2] = {char(b1), char(b2)};
            chars.append(decoder.decode(QByteArrayView(bytes, 2)));
        }
    }
    // Each timed run walks the whole list 50 times, so that one run lasts long enough to time.
    const int rounds = 50;
    const double kangxiMs = medianMs(runs, [&] {
        long sum = 0;
        for (int r = 0; r < rounds; ++r) {
            for (const QString &c : chars)
                sum += kangxiStrokes(c);
        }
        sink = double(sum);
    });
    const double elementMs = medianMs(runs, [&] {
        long sum = 0;
        for (int r = 0; r < rounds; ++r) {
            for (const QString &c : chars)
                sum += fiveElement(c).size();
        }
        sink = double(sum);
    });
    // Lookups per run, e.g. 50 × 6,768 = 338,400. Lookups per ms divided by 1e3 gives millions per
    // second.
    const double lookups = double(rounds) * chars.size();

    std::printf("names scored: %zu x %zu behind 王 (%d reach 90)\n", n, n, kept);
    std::printf("score from stroke cache, triple index: median %.2f ms (best %.2f) over %d runs\n", fast, fastBest,
                runs);
    std::printf("score from stroke cache, triple text:  median %.2f ms\n", text);
    std::printf("kangxiStrokes: %.1f million lookups/s\n", lookups / kangxiMs / 1e3);
    std::printf("fiveElement:   %.1f million lookups/s\n", lookups / elementMs / 1e3);
    return 0;
}
