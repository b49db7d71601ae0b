#include "generation/GenerationEngine.h"

#include "base/GenerationParameters.h"
#include "base/Worker.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"

#include <QElapsedTimer>
#include <QLocale>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace lumio {
namespace {

const QString elementOrder = QStringLiteral("金木水火土");

// The work database commits at most this often during a high-score run (and at every pause and at the end).
constexpr qint64 CommitIntervalMs = 250;

// Per-character facts the row cells need, looked up once per run.
struct CharFacts
{
    QString text;
    int strokes = 0;    // from the stroke cache: what the grids use
    int simplified = 0; // direct lookups: what the stroke columns show
    int kangxi = 0;
    QString element;
    bool forbidden = false; // 死: every name with it scores 0
};

CharFacts factsOf(const QString &c, const QString &cache)
{
    return {
        c, cachedStrokes(cache, c), simplifiedStrokes(c), kangxiStrokes(c), fiveElement(c), hasForbiddenCharacter(c)};
}

// A character no table knows (-1) leaves the simplified total unknown rather than one short.
int addStrokes(int total, int strokes)
{
    return total < 0 || strokes < 0 ? -1 : total + strokes;
}

QString strokeTotalText(int total)
{
    return total < 0 ? QString() : QString::number(total);
}

CharFacts surnameFactsOf(const QString &c, const QString &cache)
{
    return {c, cachedStrokes(cache, c), simplifiedStrokes(c), surnameKangxiStrokes(c), fiveElement(c)};
}

int elementIndex(const QString &element)
{
    return element.size() == 1 ? int(elementOrder.indexOf(element.at(0))) : -1;
}

// Membership tables over grid numbers and element triples, built from the list texts.
struct Filters
{
    std::vector<char> lucky;   // by grid number
    std::vector<int> element;  // index in 金木水火土 by grid number, -1 for 未
    char talent[5][5][5] = {}; // by element indices of 天格, 人格, 地格
    QString triple[5][5][5];   // the three talents' text, made once rather than for every kept name

    Filters(const QString &luckList, const QString &talentList, int maxGrid)
        : lucky(size_t(maxGrid + 1), 0)
        , element(size_t(maxGrid + 1), -1)
    {
        for (int n = 0; n <= maxGrid; ++n) {
            lucky[size_t(n)] = n >= 1 && n <= 81 && isListMember(luckList, QString::number(n));
            element[size_t(n)] = elementIndex(gridElement(n));
        }
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b)
                for (int c = 0; c < 5; ++c) {
                    triple[a][b][c] = QString(elementOrder.at(a)) + elementOrder.at(b) + elementOrder.at(c);
                    talent[a][b][c] = isListMember(talentList, triple[a][b][c]);
                }
    }

    bool isLucky(int n) const { return n >= 0 && n < int(lucky.size()) && lucky[size_t(n)]; }
    int elementOf(int n) const
    {
        return n >= 0 && n < int(element.size()) ? element[size_t(n)] : elementIndex(gridElement(n));
    }
    /// The three talents of grids that pass both lists, else null.
    const QString *passingTriple(const FiveGrids &g) const
    {
        if (!isLucky(g.person) || !isLucky(g.earth) || !isLucky(g.total))
            return nullptr;
        const int h = elementOf(g.heaven), p = elementOf(g.person), e = elementOf(g.earth);
        return h >= 0 && p >= 0 && e >= 0 && talent[h][p][e] ? &triple[h][p][e] : nullptr;
    }
};

// What the lists and the score say of a name's grids.
struct Verdict
{
    FiveGrids grids;
    const QString *triple = nullptr; // the three talents when the grids pass both lists
    double score = 0;
    bool known = false;
};

// The texts of the scores a run has met: kept names share a few dozen scores, and formatting a double is dear.
class ScoreTexts
{
public:
    const QString &text(double score)
    {
        for (const auto &[known, text] : m_texts) {
            if (known == score)
                return text;
        }
        return m_texts.emplace_back(score, scoreText(score)).second;
    }

private:
    std::vector<std::pair<double, QString>> m_texts;
};

// Stores the kept rows of finished first characters on a thread of its own, so that the run goes on while SQLite
// writes (a run's storage costs about as much as its evaluation). The database is used by this thread alone while
// the store lives. Each first character is stored with its rows in one step, and commits come at most every
// CommitIntervalMs, so the open transaction only ever holds whole first characters.
class BackgroundStore
{
public:
    explicit BackgroundStore(WorkDatabase &db)
        : m_db(db)
        , m_thread("WorkStore", [this] { work(); })
    {
    }
    ~BackgroundStore()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    /// Queues a finished first character with its kept rows; waits while too many rows are queued.
    void add(std::vector<ResultRow> &&rows, const QString &firstCharacter)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_queuedRows < MaxQueuedRows; });
        m_queuedRows += rows.size();
        m_jobs.push_back({std::move(rows), firstCharacter});
        m_wake.notify_one();
    }
    /// Waits until everything queued is stored and committed; the first failure once anything failed to store.
    Result<void> commit()
    {
        std::unique_lock lock(m_mutex);
        m_commitAsked = true;
        m_wake.notify_one();
        m_idle.wait(lock, [this] { return !m_commitAsked; });
        return m_failure;
    }
    Result<void> stored() const
    {
        const std::lock_guard lock(m_mutex);
        return m_failure;
    }

private:
    static constexpr size_t MaxQueuedRows = 100000;

    struct Job
    {
        std::vector<ResultRow> rows;
        QString firstCharacter;
    };

    void work()
    {
        QElapsedTimer sinceCommit;
        sinceCommit.start();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_commitAsked || m_stopping; });
            if (!m_jobs.empty()) {
                // Everything queued is stored in one go: a first character keeps a dozen rows on average, and
                // SQLite stores rows far faster in long statements than in short ones.
                std::deque<Job> jobs = std::exchange(m_jobs, {});
                m_queuedRows = 0;
                m_room.notify_one();
                const bool skip = !m_failure.ok();
                lock.unlock();
                Result<void> ok;
                if (!skip) {
                    m_rows.clear();
                    for (Job &job : jobs)
                        m_rows.insert(m_rows.end(), std::make_move_iterator(job.rows.begin()),
                                      std::make_move_iterator(job.rows.end()));
                    // A row that could not be stored must not be followed by its first character's record: the
                    // next run would skip the character and the row would be lost for good.
                    ok = m_db.begin();
                    if (ok)
                        ok = m_db.insertNames(m_rows);
                    for (const Job &job : jobs) {
                        if (ok)
                            ok = m_db.recordFirstCharacter(job.firstCharacter);
                    }
                    if (!ok)
                        m_db.rollback();
                    else if (sinceCommit.elapsed() >= CommitIntervalMs)
                        ok = commitNow(sinceCommit);
                }
                lock.lock();
                keepFirstFailure(ok);
            } else if (m_commitAsked) {
                lock.unlock();
                const Result<void> ok = commitNow(sinceCommit);
                lock.lock();
                keepFirstFailure(ok);
                m_commitAsked = false;
                m_idle.notify_all();
            } else {
                // What is stored is kept: closing the database would drop an open transaction.
                lock.unlock();
                if (const Result<void> ok = m_db.commit(); !ok) {
                    lock.lock();
                    keepFirstFailure(ok);
                }
                return;
            }
        }
    }

    Result<void> commitNow(QElapsedTimer &sinceCommit)
    {
        sinceCommit.restart();
        return m_db.commit();
    }

    // Under the lock.
    void keepFirstFailure(const Result<void> &result)
    {
        if (m_failure.ok() && !result.ok())
            m_failure = result;
    }

    WorkDatabase &m_db;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_room, m_idle;
    std::deque<Job> m_jobs;
    std::vector<ResultRow> m_rows; // the rows of the jobs under way, used by the thread alone
    size_t m_queuedRows = 0;
    bool m_commitAsked = false;
    bool m_stopping = false;
    Result<void> m_failure; // the first failure to store
    OwnedThread m_thread;   // last: it starts once the members above are made
};

} // namespace

RunKind chooseRunKind(int lengthIndex, const GenerationCharacter &generationCharacter)
{
    if (lengthIndex == 0)
        return RunKind::AllNamesOneCharacter;
    return generationCharacter.isSet() ? RunKind::AllNamesGenerationCharacter : RunKind::HighScore;
}

QString runKindNotice(RunKind kind)
{
    switch (kind) {
    case RunKind::AllNamesOneCharacter:
        return QStringLiteral("提示:二字名可能得不到高分,所以软件自动切换了模式,将显示所有名字");
    case RunKind::AllNamesGenerationCharacter:
        return QStringLiteral("提示:三字名限定一个字,可能得不到高分,所以软件自动切换了模式,将显示所有名字");
    case RunKind::HighScore:
        break;
    }
    return {};
}

QString luckListFor(RunKind kind, const GenerationParameters &parameters)
{
    if (kind == RunKind::HighScore)
        return parameters.luckList;
    QString list;
    for (int n = 1; n <= 81; ++n)
        list += QString::number(n) + QLatin1Char(',');
    return list;
}

QString talentListFor(RunKind kind)
{
    QString list;
    for (const QChar a : elementOrder)
        for (const QChar b : elementOrder)
            for (const QChar c : elementOrder) {
                const QString triple = QString(a) + b + c;
                if (kind != RunKind::HighScore || talentClasses(triple).overall == QStringLiteral("吉"))
                    list += triple + QLatin1Char(',');
            }
    return list;
}

bool isListMember(const QString &list, const QString &item)
{
    const QString haystack = QLatin1Char(',') + list + QLatin1Char(',');
    return haystack.contains(QString(QLatin1Char(',') + item + QLatin1Char(',')));
}

RunStrokeCaches runStrokeCaches(const NumerologyRun &run)
{
    QStringList given;
    if (run.kind == RunKind::AllNamesGenerationCharacter && run.generationCharacter.isSet())
        given += run.generationCharacter.character;
    given += run.candidates;
    return {buildStrokeCache(textCharacters(run.surname), surnameKangxiStrokes), buildStrokeCache(given)};
}

QString runStrokeCache(const NumerologyRun &run)
{
    const RunStrokeCaches caches = runStrokeCaches(run);
    return caches.surname + caches.given.mid(1);
}

QString buildStrokeCache(const QStringList &characters, const std::function<int(const QString &)> &strokes)
{
    QString cache = QStringLiteral("|");
    for (const QString &c : characters) {
        const int n = strokes ? strokes(c) : kangxiStrokes(c);
        cache += c + QLatin1Char('|') + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QLatin1Char('|');
    }
    return cache;
}

int cachedStrokes(const QString &cache, const QString &c)
{
    if (c.isEmpty())
        return 0;
    const qsizetype at = cache.indexOf(c);
    if (at < 0)
        return 0;
    const qsizetype digits = at + c.size() + 1;
    return cache.mid(digits, 2).toInt();
}

NumerologyRun prepareNumerologyRun(const GenerationInputs &inputs, const GenerationParameters &parameters,
                                   const QString &dataDirectory)
{
    NumerologyRun run;
    run.surname = inputs.surname;
    run.candidates = inputs.boy ? parameters.maleCharacters() : parameters.femaleCharacters();
    run.kind = chooseRunKind(inputs.lengthIndex, inputs.generationCharacter);
    if (run.kind == RunKind::AllNamesGenerationCharacter)
        run.generationCharacter = inputs.generationCharacter;
    run.luckList = luckListFor(run.kind, parameters);
    run.talentList = talentListFor(run.kind);
    run.threshold = run.kind == RunKind::HighScore ? 90 : 0;
    run.databasePath = workDatabasePath(dataDirectory, inputs);
    return run;
}

QString computedText(qint64 computed, qint64 total, bool withPercentage)
{
    QString text =
        QStringLiteral("已计算 ") + QString::number(computed) + QStringLiteral(" / 总数 ") + QString::number(total);
    if (withPercentage) {
        const double p = total > 0 ? std::round(double(computed) / double(total) * 10000.0) / 100.0 : 0.0;
        text += QStringLiteral(" - ") + QString::number(p, 'g', QLocale::FloatingPointShortest) + QLatin1Char('%');
    }
    return text;
}

ResultRow evaluateName(const QString &surname, const QString &given, const std::function<int(const QString &)> &strokes)
{
    const FiveGrids grids = fiveGrids(surname, given, surnameKangxiStrokes, strokes);
    const QString triple = threeTalents(grids.heaven, grids.person, grids.earth);
    const double score = nameScore(surname + given, grids, triple);
    int simplified = 0, kangxi = 0;
    QString elements;
    const QStringList surnameChars = textCharacters(surname);
    for (const QString &c : surnameChars + textCharacters(given)) {
        simplified = addStrokes(simplified, simplifiedStrokes(c));
        elements += fiveElement(c);
    }
    for (const QString &c : surnameChars)
        kangxi += surnameKangxiStrokes(c);
    for (const QString &c : textCharacters(given))
        kangxi += kangxiStrokes(c);
    return ResultRow{
        QString(), surname + given, strokeTotalText(simplified), QString::number(kangxi), elements, grids.text(),
        triple,    scoreText(score)};
}

NumerologyResult runNumerology(const NumerologyRun &run, const NumerologySink &sink, RunControl &control)
{
    NumerologyResult result;
    const auto progress = [&sink](const QString &text, int percent) {
        if (sink.progress)
            sink.progress(text, percent);
    };
    const auto parked = [&sink] {
        if (sink.parked)
            sink.parked();
    };

    progress(QStringLiteral("预处理中.."), 0);
    const QStringList surnameChars = textCharacters(run.surname);
    const bool withGeneration = run.kind == RunKind::AllNamesGenerationCharacter && run.generationCharacter.isSet();
    const RunStrokeCaches caches = runStrokeCaches(run);
    const QString &cache = caches.given;

    std::vector<CharFacts> surname;
    for (const QString &c : surnameChars)
        surname.push_back(surnameFactsOf(c, caches.surname));
    std::vector<CharFacts> candidates;
    candidates.reserve(size_t(run.candidates.size()));
    int maxStrokes = 0;
    for (const QString &c : run.candidates) {
        candidates.push_back(factsOf(c, cache));
        maxStrokes = std::max(maxStrokes, candidates.back().strokes);
    }
    CharFacts generation;
    if (withGeneration) {
        generation = factsOf(run.generationCharacter.character, cache);
        maxStrokes = std::max(maxStrokes, generation.strokes);
    }
    int surnameSimplified = 0, surnameKangxi = 0, surnameMax = 0;
    const bool surnameForbidden = hasForbiddenCharacter(run.surname);
    QString surnameElements;
    for (const CharFacts &f : surname) {
        surnameSimplified = addStrokes(surnameSimplified, f.simplified);
        surnameKangxi += f.kangxi;
        surnameElements += f.element;
        surnameMax += f.strokes;
    }
    const Filters filters(run.luckList, run.talentList, surnameMax + 2 * maxStrokes + 2);
    const bool fastGrids = surname.size() == 1 || surname.size() == 2;
    const int s1 = surname.empty() ? 0 : surname[0].strokes;
    const int s2 = surname.size() > 1 ? surname[1].strokes : 0;
    const auto cacheSource = [&cache](const QString &c) { return cachedStrokes(cache, c); };
    const auto surnameCacheSource = [&caches](const QString &c) { return cachedStrokes(caches.surname, c); };

    const bool store = run.kind == RunKind::HighScore;
    WorkDatabase db;
    if (store && !run.databasePath.isEmpty())
        result.stored = db.open(run.databasePath);

    const qint64 count = run.candidates.size();
    qint64 &computed = result.computed;
    int &rows = result.rows;
    // Rows of the first character under way; they are stored with the character once it is complete.
    std::vector<ResultRow> pending;
    std::optional<BackgroundStore> background; // the high-score pass stores through it
    const auto commitBatch = [&] {
        Result<void> committed = background ? background->commit() : db.isOpen() ? db.commit() : Result<void>();
        if (result.stored && !committed)
            result.stored = std::move(committed);
    };
    // A paused run has everything complete on disk: a filter may read it, and a kill while paused loses nothing.
    // Made once: the pair loop passes it to every checkpoint.
    const std::function<void()> parkedAfterCommit = [&] {
        commitBatch();
        parked();
    };

    // With a one- or two-character surname the grids, and so the lists' verdict and the score, depend on the given
    // characters' stroke counts alone: they are worked out once per pair of counts, not once per pair of characters.
    const int strokeSpan = maxStrokes + 2; // counts 0..maxStrokes, then "no second character"
    std::vector<Verdict> verdicts(fastGrids ? size_t(strokeSpan) * size_t(strokeSpan) : 0);
    Verdict scratch;
    const auto verdictFor = [&](const CharFacts &first, const CharFacts *second) -> const Verdict & {
        const bool twoGiven = second != nullptr;
        const int secondStrokes = twoGiven ? second->strokes : maxStrokes + 1;
        const bool tabled = fastGrids && first.strokes >= 0 && first.strokes <= maxStrokes && secondStrokes >= 0 &&
                            secondStrokes <= maxStrokes + 1;
        Verdict &v = tabled ? verdicts[size_t(first.strokes) * size_t(strokeSpan) + size_t(secondStrokes)] : scratch;
        if (tabled && v.known)
            return v;
        if (fastGrids) {
            v.grids = fiveGridsFromStrokes(s1, s2, surname.size() == 2, first.strokes, twoGiven ? second->strokes : 0,
                                           twoGiven);
        } else {
            v.grids = fiveGrids(run.surname, twoGiven ? first.text + second->text : first.text, surnameCacheSource,
                                cacheSource);
        }
        v.triple = filters.passingTriple(v.grids);
        v.score = v.triple ? nameScore(v.grids, *v.triple) : 0.0;
        v.known = true;
        return v;
    };

    ScoreTexts scoreTexts;
    const auto evaluate = [&](const CharFacts &first, const CharFacts *second) {
        if (sink.progress && computed % 100 == 0)
            progress(computedText(computed, result.total, true),
                     result.total > 0 ? int(computed * 100 / result.total) : 0);
        const bool twoGiven = second != nullptr;
        const Verdict &verdict = verdictFor(first, second);
        if (!verdict.triple)
            return;
        const FiveGrids &grids = verdict.grids;
        const QString &triple = *verdict.triple;
        const bool forbidden = surnameForbidden || first.forbidden || (twoGiven && second->forbidden);
        const double score = forbidden ? 0.0 : verdict.score;
        if (!meetsThreshold(score, run.threshold))
            return;
        int simplified = addStrokes(surnameSimplified, first.simplified);
        int kangxi = surnameKangxi + first.kangxi;
        if (twoGiven) {
            simplified = addStrokes(simplified, second->simplified);
            kangxi += second->kangxi;
        }
        ++rows;
        ResultRowWriter w;
        w.addNumber(rows).endCell();
        w.add(run.surname).add(first.text);
        if (twoGiven)
            w.add(second->text);
        w.endCell();
        if (simplified >= 0) // a character no table knows leaves the total unknown
            w.addNumber(simplified);
        w.endCell().addNumber(kangxi).endCell();
        w.add(surnameElements).add(first.element);
        if (twoGiven)
            w.add(second->element);
        w.endCell();
        grids.writeText(w);
        w.endCell().add(triple).endCell().add(scoreTexts.text(score));
        ResultRow row = w.take();
        if (store && result.stored)
            pending.push_back(row);
        if (sink.row)
            sink.row(std::move(row));
    };

    // Names stored by earlier runs of the same inputs come first.
    if (store && db.isOpen()) {
        if (sink.history)
            sink.history(true);
        const int stored = db.storedCount();
        const auto historyText = [&rows]() -> QString {
            return QStringLiteral("载入历史记录.. ") + QString::number(rows);
        };
        db.readStored([&](const ResultRow &stored_row) {
            if (control.isCancelled())
                return false;
            ResultRow row = stored_row;
            row.setCell(0, QString::number(++rows));
            if (sink.row)
                sink.row(std::move(row));
            if (rows % 50 == 0)
                progress(historyText(), stored > 0 ? int(qint64(rows) * 100 / stored) : 0);
            return true;
        });
        progress(historyText(), stored > 0 ? int(qint64(rows) * 100 / stored) : 0);
        if (sink.history)
            sink.history(false);
        if (control.isCancelled()) {
            result.cancelled = true;
            return result;
        }
    }
    progress(QString(), 0);

    if (run.kind == RunKind::AllNamesOneCharacter) {
        result.total = count;
        for (const CharFacts &c : candidates) {
            if (!control.checkpoint(parked)) {
                result.cancelled = true;
                return result;
            }
            ++computed;
            evaluate(c, nullptr);
        }
    } else if (withGeneration) {
        result.total = count;
        const bool second = run.generationCharacter.position == 2;
        for (const CharFacts &c : candidates) {
            if (!control.checkpoint(parked)) {
                result.cancelled = true;
                return result;
            }
            ++computed;
            if (second)
                evaluate(generation, &c);
            else
                evaluate(c, &generation);
        }
    } else {
        result.total = count * count;
        progress(QStringLiteral("预处理中,稍等..."), 0);
        const QString history = db.isOpen() ? db.wordHistory() : QString();
        if (db.isOpen() && result.stored)
            background.emplace(db);
        // With the verdict a matter of stroke counts, the seconds that pass it are listed once per first stroke
        // count, in their order: a first character then visits its few passing seconds, not every candidate.
        std::vector<std::optional<std::vector<int>>> passingSeconds(fastGrids ? size_t(maxStrokes) + 1 : 0);
        const auto passingFor = [&](const CharFacts &a) -> const std::vector<int> * {
            if (!fastGrids || a.strokes < 0 || a.strokes > maxStrokes)
                return nullptr;
            std::optional<std::vector<int>> &list = passingSeconds[size_t(a.strokes)];
            if (!list) {
                list.emplace();
                for (int i = 0; i < int(count); ++i) {
                    if (verdictFor(a, &candidates[size_t(i)]).triple)
                        list->push_back(i);
                }
            }
            return &*list;
        };
        const auto cancelled = [&] {
            // The unfinished first character is done again next time, so its rows are not kept twice.
            commitBatch();
            result.cancelled = true;
            return result;
        };
        qint64 skipped = 0;
        for (const CharFacts &a : candidates) {
            if (history.contains(a.text)) {
                computed = ++skipped * count;
                continue;
            }
            const qint64 start = computed;
            if (!control.checkpoint(parkedAfterCommit))
                return cancelled();
            if (const std::vector<int> *seconds = passingFor(a)) {
                // The pairs the verdict rejects are only counted, with progress and checkpoints where the walk over
                // every pair has them: progress after every 100th pair, a checkpoint before every pair.
                qint64 due = (start / 100 + 1) * 100;
                const auto countTo = [&](qint64 done) {
                    for (; due <= done; due += 100) {
                        computed = due;
                        if (sink.progress)
                            progress(computedText(due, result.total, true), int(due * 100 / result.total));
                        if (due < start + count && !control.checkpoint(parkedAfterCommit))
                            return false;
                    }
                    computed = done;
                    return true;
                };
                for (const int i : *seconds) {
                    const qint64 pair = start + i + 1;
                    if (!countTo(pair - 1) || !control.checkpoint(parkedAfterCommit))
                        return cancelled();
                    computed = pair;
                    if (due == pair)
                        due += 100; // evaluate reports it
                    evaluate(a, &candidates[size_t(i)]);
                }
                if (!countTo(start + count))
                    return cancelled();
            } else {
                for (const CharFacts &b : candidates) {
                    if (!control.checkpoint(parkedAfterCommit))
                        return cancelled();
                    ++computed;
                    evaluate(a, &b);
                }
            }
            if (background && result.stored) {
                result.stored = background->stored();
                if (result.stored)
                    background->add(std::move(pending), a.text);
            }
            pending.clear();
        }
        commitBatch();
        background.reset();
    }
    return result;
}

} // namespace lumio
