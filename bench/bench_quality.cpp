// The name-quality checks: one full check of a name (warm, tables loaded), and the result filter's pass with
// "排除生僻字" and "排除谐音不雅" over all 362,404 girl names behind 王. Prints medians. Then the homophone
// check's false alarms over the ordinary names of tests/core/data/common_names.txt and its hits on
// tests/core/data/unfortunate_names.txt, with every flagged ordinary name and what flagged it.
#include "base/GenerationParameters.h"
#include "filters/ResultFilter.h"
#include "namescience/NameQuality.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace lumio;

namespace {

// CPU time of this thread: on a shared machine the wall clock also counts other processes.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Reads a data file from the source tree, whose path is fixed at build time. Lines are trimmed,
// and empty lines and lines starting with '#' are dropped. The '#' test runs on the untrimmed
// line, so an indented '#' line is kept. A missing file gives an empty list.
QStringList fixtureLines(const QString &name)
{
    QFile f(QStringLiteral(LUMIO_SOURCE_DIR "/tests/core/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            out.append(line.trimmed());
    }
    return out;
}

// Each common_names line is a key followed by words. The "surnames" list is crossed with the
// "given" list, then with the "modern" list, and every pair is checked.
void measureNames(QTextStream &out)
{
    QHash<QString, QStringList> lists;
    for (const QString &line : fixtureLines(QStringLiteral("common_names.txt"))) {
        QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // QHash::insert replaces an existing key, so if a key appears twice the later line wins.
        const QString key = f.takeFirst();
        lists.insert(key, f);
    }
    for (const QString &set : {QStringLiteral("given"), QStringLiteral("modern")}) {
        int names = 0, homophone = 0, notes = 0, initials = 0;
        QStringList shown;
        for (const QString &s : lists.value(QStringLiteral("surnames"))) {
            for (const QString &g : lists.value(set)) {
                ++names;
                const NameQuality q = checkNameQuality(s, g);
                // Each flagged homophone is listed as "name word(category)", with ", tone" added
                // when the tones differ.
                if (q.hasVulgarHomophone()) {
                    ++homophone;
                    for (const Homophone &h : q.homophones) {
                        if (h.flagged())
                            shown.append(q.name + QStringLiteral(" ") + h.word + QStringLiteral("(") + h.category +
                                         (h.sameTones ? QString() : QStringLiteral(", tone")) + QStringLiteral(")"));
                    }
                }
                // The bool result adds 0 or 1.
                initials += q.hasEmbarrassingInitials();
                notes +=
                    std::any_of(q.homophones.cbegin(), q.homophones.cend(), [](const Homophone &h) { return h.note; });
            }
        }
        // qMax(1, names) keeps the percentages finite when the surname or given list is empty.
        out << "  " << set << " names: " << names << ", homophone flags " << homophone << " ("
            << 100.0 * homophone / qMax(1, names) << " %), names with a homophone note " << notes << " ("
            << 100.0 * notes / qMax(1, names) << " %), initials flags " << initials << "\n";
        for (const QString &line : shown)
            out << "    " << line << "\n";
    }
    int hits = 0, total = 0;
    // An unfortunate_names line gives the surname in field 0, the given name in field 1 and the
    // word that should be flagged in field 3. Field 2 is not read here.
    for (const QString &line : fixtureLines(QStringLiteral("unfortunate_names.txt"))) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ++total;
        const NameQuality q = checkNameQuality(f.value(0), f.value(1));
        bool hit = false;
        for (const Homophone &h : q.homophones)
            hit = hit || (h.flagged() && h.word == f.value(3));
        hits += hit;
        if (!hit)
            out << "    missed " << q.name << " " << f.value(3) << "\n";
    }
    out << "  unfortunate names: " << hits << " of " << total << " found\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // argv[1] sets the number of repeats, 5 by default.
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    loadGenerationParameters();
    QTextStream out(stdout);

    QElapsedTimer load;
    load.start();
    // The first check loads the tables, so this time is the load cost and every later check runs
    // warm.
    checkNameQuality(QStringLiteral("王"), QStringLiteral("小明"));
    const double loadMs = double(load.nsecsElapsed()) / 1e6;

    const QStringList girls = generationParameters().femaleCharacters();
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // Sorts a copy and returns the upper middle element: 5 repeats give index 2.
        return v[v.size() / 2];
    };

    // One name at a time, warm: every given name of the first 40 x 40 candidates.
    std::vector<double> perName, perNameCpu;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        const double cpu = threadCpuMs();
        int n = 0, flagged = 0;
        // ++n sits in the inner loop's increment, so n ends at 40 × 40 = 1,600 and each total is
        // divided by that count.
        for (int a = 0; a < 40; ++a)
            for (int b = 0; b < 40; ++b, ++n)
                flagged += checkNameQuality(QStringLiteral("王"), girls.at(a) + girls.at(b)).isFlagged();
        perName.push_back(double(t.nsecsElapsed()) / 1e6 / n);
        perNameCpu.push_back((threadCpuMs() - cpu) / n);
        // The flagged count is printed from the first repeat only, since every repeat checks the
        // same names.
        if (r == 0)
            out << "  (" << flagged << " of " << n << " sample names flagged)\n";
    }

    ResultRows rows;
    rows.reserve(qsizetype(girls.size()) * girls.size());
    for (const QString &a : girls)
        for (const QString &b : girls)
            rows.append(ResultRow{QString(), QStringLiteral("王") + a + b, {}, {}, {}, {}, {}, {}});
    FilterConditions both;
    // No text is set. The only conditions turned on are the two exclusion options.
    both.kind = FilterKind::Text;
    both.excludeRare = true;
    both.excludeVulgarHomophone = true;
    std::vector<double> pass, passCpu;
    qsizetype kept = 0;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        const double cpu = threadCpuMs();
        // An empty stroke lookup is passed because this case applies no stroke conditions.
        const auto result = filterRows(rows, listRowTest(both, QStringLiteral("王"), {}));
        passCpu.push_back(threadCpuMs() - cpu);
        pass.push_back(double(t.nsecsElapsed()) / 1e6);
        // −1 is recorded when filterRows returns a null result.
        kept = result ? result->size() : -1;
    }

    out << "name-quality tables loaded in " << loadMs << " ms\n";
    measureNames(out);
    // The per-name values are milliseconds, so multiplying by 1,000 prints microseconds.
    out << "  one name, full checks (warm): median " << median(perName) * 1000 << " us (CPU "
        << median(perNameCpu) * 1000 << " us)\n";
    out << "  filter pass with both options over " << rows.size() << " rows: median " << median(pass) << " ms (CPU "
        << median(passCpu) << " ms), " << kept << " kept\n";
    return 0;
}
