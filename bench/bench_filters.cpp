// Times the list filter pass of each kind over the largest list a run can show (602 × 602 names) and the restore
// of stored names from a WorkDatabase.
#include "base/GenerationParameters.h"
#include "filters/ListRestore.h"
#include "filters/ResultFilter.h"
#include "generation/GenerationEngine.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace lumio;

// Builds the full list of names once, times each filter case over those same rows, then fills a
// work database and times restoring from it. The exit status is 1 only when the restore delivered
// no rows.
int main()
{
    QTextStream out(stdout);
    loadGenerationParameters();
    // The same list supplies both given-name characters, so the row count is its size squared: 602
    // candidates give 362,404 rows.
    const QStringList candidates = generationParameters().femaleCharacters();
    const QString surname = QStringLiteral("王");
    // Adapts kangxiStrokes to the lookup shape evaluateName takes, so every row is scored with
    // Kangxi counts.
    const auto kangxi = [](const QString &c) { return kangxiStrokes(c); };

    QElapsedTimer timer;
    timer.start();
    ResultRows rows;
    rows.reserve(candidates.size() * candidates.size());
    for (const QString &a : candidates) {
        for (const QString &b : candidates) {
            ResultRow r = evaluateName(surname, a + b, kangxi);
            // Cell 0 gets a 1-based running number, read from rows.size() before the append: the
            // first row gets "1" and the last gets the total count.
            r.setCell(0, QString::number(rows.size() + 1));
            rows.append(std::move(r));
        }
    }
    out << rows.size() << " rows built in " << timer.elapsed() << " ms\n";

    NumerologyRun run;
    run.surname = surname;
    run.candidates = candidates;
    // The Kangxi case reads strokes from a table built from this run's stroke cache rather than
    // calling a function per character, so its timing covers cached lookups.
    const StrokeLookup cache = cachedStrokeLookup(strokeCacheTable(runStrokeCache(run)));
    const StrokeLookup simplified = [](const QString &c) { return simplifiedStrokes(c); };

    struct Case
    {
        const char *name;
        FilterConditions conditions;
        StrokeLookup strokes;
    };
    FilterConditions elements;
    elements.kind = FilterKind::Elements;
    elements.secondElements = QStringLiteral("木水");
    elements.mustHave = {QStringLiteral("土"), QStringLiteral("金")};
    FilterConditions strokes;
    strokes.kind = FilterKind::Strokes;
    strokes.secondStrokes = StrokeRange{5, 15};
    strokes.thirdStrokes = StrokeRange{};
    strokes.totalStrokes = StrokeRange{10, 45};
    // A copy of the stroke case with only strokeKind changed, so the two stroke timings differ
    // only in stroke kind and in the lookup passed with them.
    FilterConditions kangxiStrokesCase = strokes;
    kangxiStrokesCase.strokeKind = StrokeKind::Kangxi;
    FilterConditions pinyin;
    pinyin.kind = FilterKind::Pinyin;
    pinyin.anyPinyin = QStringLiteral("yu");
    FilterConditions text;
    text.kind = FilterKind::Text;
    text.text = QStringLiteral("玉");
    const Case cases[] = {{"elements", elements, simplified},
                          {"strokes (simplified)", strokes, simplified},
                          {"strokes (Kangxi, stroke cache)", kangxiStrokesCase, cache},
                          {"pinyin", pinyin, simplified},
                          {"text", text, simplified}};
    for (const Case &c : cases) {
        timer.restart();
        // Each case filters the full unfiltered rows, so every pass sees the same 362,404 rows and
        // no pass depends on an earlier one.
        const auto kept = filterRows(rows, listRowTest(c.conditions, surname, c.strokes));
        out << "filter pass, " << c.name << ": " << timer.elapsed() << " ms, " << kept->size() << " kept\n";
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    if (!WorkDatabase::ensureFile(path))
        qFatal("cannot make the work database");
    {
        WorkDatabase db;
        bool stored = db.open(path) && db.begin();
        // Stores the first 100,000 rows, which needs at least that many built rows (602 × 602
        // gives enough). The loop stops at the first failed insert because stored turns false.
        for (qsizetype i = 0; i < 100000 && stored; ++i)
            stored = bool(db.insertName(rows[i]));
        // finishFirstCharacter runs only when every insert succeeded. A failure in open, begin,
        // any insert or this call aborts the program.
        if (!stored || !db.finishFirstCharacter(candidates.first()))
            qFatal("cannot fill the work database");
    }
    int restored = 0;
    timer.restart();
    RestoreSink sink;
    // The sink only counts each restored row and drops it, so the timing covers reading and
    // rebuilding rows, not keeping them.
    sink.row = [&](ResultRow &&) { ++restored; };
    restoreFromWorkDatabase(path, true, sink);
    out << "restore of " << restored << " stored names: " << timer.elapsed() << " ms\n";
    return restored == 0;
}
