/*
 * Turns a tab-separated GB18030 poem list, plain or zstd-compressed, into one read-only corpus.
 * Each poem's title, ref anchor and body are appended to a single string, and an Entry records its
 * offsets into that string. Poets, collections, dynasties and ref files are stored once each, and
 * each entry holds their indexes. Per-character lists of entry indexes, for bodies and for titles,
 * let search and titleList intersect lists to find candidates before they check the text itself. A
 * shared map of futures, guarded by a mutex, loads each resolved corpus path once on its own
 * thread and hands every caller the same result.
 */
#include "modes/PoetryCorpus.h"

#include "base/GbkText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <zstd.h>

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <numeric>

namespace lumio {

bool isHanCharacter(char32_t c)
{
    // Surrogate code units fall outside every range here, so passing a lone UTF-16 unit rejects
    // each half of a supplementary character.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x323AF);
}

bool isHanText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (!isHanCharacter(c))
            return false;
    }
    return true;
}

namespace {

// Calls f(start, end) for each run of Chinese characters of `text` (UTF-16 offsets).
template <class F> void forEachHanRun(QStringView text, F &&f)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    qsizetype runStart = -1;
    while (i < n) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        // An unpaired high surrogate is tested as itself and is not Han, so it ends any open run.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (isHanCharacter(c)) {
            if (runStart < 0)
                runStart = i;
        } else if (runStart >= 0) {
            // A false return from f stops the walk; the return value for the final run, after the
            // loop, is ignored.
            if (!f(runStart, i))
                return;
            runStart = -1;
        }
        i += width;
    }
    if (runStart >= 0)
        f(runStart, n);
}

bool isHanUnit(QChar c)
{
    // Every surrogate counts as part of a run, so a supplementary character is never split in two,
    // even one outside the Han ranges.
    return c.isSurrogate() || isHanCharacter(c.unicode());
}

// The run of Chinese characters around position `at` of `text`.
std::pair<qsizetype, qsizetype> hanRunAround(QStringView text, qsizetype at)
{
    // For "白日|依山" with at = 1, s walks back to 0 and t stops at 2 on the '|', giving the run "白日".
    qsizetype s = at, t = at;
    while (s > 0 && isHanUnit(text[s - 1]))
        --s;
    while (t < text.size() && isHanUnit(text[t]))
        ++t;
    return {s, t};
}

QByteArray decompressZstd(const QByteArray &in, QString *error)
{
    // Streamed: a frame written from a pipe does not record its size.
    ZSTD_DCtx *ctx = ZSTD_createDCtx();
    // Frames that need a window larger than 2^30 bytes are rejected instead of allocating it.
    ZSTD_DCtx_setParameter(ctx, ZSTD_d_windowLogMax, 30);
    QByteArray out;
    const unsigned long long known = ZSTD_getFrameContentSize(in.constData(), size_t(in.size()));
    // An unknown or invalid content size comes back as a value far above 2^31, so only a real
    // recorded size is reserved; otherwise three times the input size is reserved as a guess.
    out.reserve(known < (1ULL << 31) ? qsizetype(known) : in.size() * 3);
    ZSTD_inBuffer input{in.constData(), size_t(in.size()), 0};
    std::vector<char> chunk(ZSTD_DStreamOutSize());
    size_t r = 0;
    while (true) {
        ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
        r = ZSTD_decompressStream(ctx, &output, &input);
        if (ZSTD_isError(r))
            break;
        out.append(chunk.data(), qsizetype(output.pos));
        // The loop stops when the frame ends (r == 0), when output passes 2 GiB, or when all input
        // is consumed and a call produced no output, which means no further progress is possible.
        if (r == 0 || out.size() > (qsizetype(1) << 31) || (input.pos == input.size && output.pos == 0))
            break;
    }
    // Success needs a finished frame with every input byte consumed; any stop for size or lack of
    // progress reports "truncated zstd data".
    const bool ok = !ZSTD_isError(r) && r == 0 && input.pos == input.size;
    if (!ok && error)
        *error = ZSTD_isError(r) ? QString::fromUtf8(ZSTD_getErrorName(r)) : QStringLiteral("truncated zstd data");
    ZSTD_freeDCtx(ctx);
    return ok ? out : QByteArray();
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

std::shared_ptr<const PoetryCorpus> PoetryCorpus::fromText(const QByteArray &gbk)
{
    auto corpus = std::make_shared<PoetryCorpus>();
    PoetryCorpus &c = *corpus;
    // GB18030 spends two bytes on most Chinese characters, so about one UTF-16 unit per two input
    // bytes is reserved.
    c.m_text.reserve(gbk.size() / 2);
    // Each table gets one list for every BMP code unit, so lookups index the table directly
    // instead of hashing.
    c.m_bmpIndex.assign(0x10000, {});
    c.m_titleIndex.assign(0x10000, {});
    QHash<QString, int> collections, dynasties, refFiles;
    // Returns the string's position in `list`, appending it the first time it is seen; later calls
    // with equal text return the same index.
    const auto intern = [](QHash<QString, int> &map, QStringList &list, QStringView s) {
        const QString key = s.toString();
        auto it = map.constFind(key);
        if (it != map.constEnd())
            return *it;
        list.append(key);
        return *map.insert(key, int(list.size() - 1));
    };

    // Line by line: the whole text never exists twice in memory.
    QStringDecoder decoder("GB18030");
    qsizetype pos = 0;
    while (pos < gbk.size()) {
        qsizetype eol = gbk.indexOf('\n', pos);
        if (eol < 0)
            eol = gbk.size();
        const QString decoded = decoder.decode(QByteArrayView(gbk.constData() + pos, eol - pos));
        pos = eol + 1;
        QStringView line(decoded);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        auto fields = line.split(QLatin1Char('\t'));
        // A poet's name is cut at its first blank; a tab in it leaves extra fields behind the poet.
        if (fields.size() > 8)
            fields.remove(4, fields.size() - 8);
        // Lines with too few fields are skipped, including a trailing empty line.
        if (fields.size() != 8)
            continue;
        bool ok = false;
        Entry e;
        e.id = fields[0].toInt(&ok);
        // Only a positive id above the last kept one is accepted; this keeps m_entries in
        // ascending id order, which indexOf's binary search depends on.
        if (!ok || e.id <= 0 || (!c.m_entries.empty() && e.id <= c.m_entries.back().id))
            continue;
        e.collection = quint8(intern(collections, c.m_collections, fields[1]));
        e.dynasty = quint8(intern(dynasties, c.m_dynasties, fields[2]));
        // With no '#', hash is -1: the file part becomes empty and mid(0) keeps the whole ref as
        // the anchor.
        const qsizetype hash = fields[6].lastIndexOf(QLatin1Char('#'));
        e.refFile = quint16(intern(refFiles, c.m_refFiles, fields[6].left(std::max<qsizetype>(hash, 0))));
        const QString poet = fields[3].toString();
        auto pit = c.m_poetIndex.constFind(poet);
        if (pit == c.m_poetIndex.constEnd()) {
            c.m_poets.append(poet);
            c.m_poemsByPoet.emplace_back();
            // A new poet gets an empty poem list in the same step, so m_poets and m_poemsByPoet
            // stay the same length and share indexes.
            pit = c.m_poetIndex.insert(poet, int(c.m_poets.size() - 1));
        }
        e.poet = *pit;
        e.famous = fields[5] == QLatin1String("1");
        // The layout is title, TAB, anchor, TAB, body. titleOf and poem() drop the TAB by
        // subtracting one from the next offset.
        e.start = c.m_text.size();
        c.m_text += fields[4];
        c.m_text += QLatin1Char('\t');
        e.ref = c.m_text.size();
        c.m_text += fields[6].mid(hash + 1);
        c.m_text += QLatin1Char('\t');
        e.body = c.m_text.size();
        c.m_text += fields[7];
        e.end = c.m_text.size();
        const int index = int(c.m_entries.size());
        // `index` is the position e will take when it is pushed at the end of this iteration, and
        // poems arrive in rising index order. Every list filled below is therefore sorted
        // ascending, as set_intersection needs.
        c.m_poemsByPoet[size_t(e.poet)].push_back(index);

        // Titles are indexed only by BMP characters, since a surrogate unit fails isHanCharacter.
        for (const QChar ch : fields[4]) {
            if (isHanCharacter(ch.unicode())) {
                std::vector<int> &list = c.m_titleIndex[ch.unicode()];
                // A repeated character in the same poem finds its own index already at the back,
                // so each poem appears once per list.
                if (list.empty() || list.back() != index)
                    list.push_back(index);
            }
        }
        // The character index: each poem once per character.
        const QStringView b = QStringView(c.m_text).mid(e.body, e.end - e.body);
        for (qsizetype i = 0; i < b.size(); ++i) {
            const char16_t u = b[i].unicode();
            std::vector<int> *list = nullptr;
            // A high surrogate followed by another unit is decoded as a pair, and both units are
            // consumed.
            if (QChar::isHighSurrogate(u) && i + 1 < b.size()) {
                const char32_t cp = QChar::surrogateToUcs4(u, b[i + 1].unicode());
                ++i;
                if (!isHanCharacter(cp))
                    continue;
                list = &c.m_otherIndex[cp];
            } else {
                if (!isHanCharacter(u))
                    continue;
                list = &c.m_bmpIndex[u];
            }
            if (list->empty() || list->back() != index)
                list->push_back(index);
        }
        c.m_entries.push_back(e);
    }
    // This trims the reserved slack and each BMP list's spare capacity once parsing is done.
    c.m_text.squeeze();
    for (auto &l : c.m_bmpIndex)
        l.shrink_to_fit();
    for (auto &l : c.m_titleIndex)
        l.shrink_to_fit();
    return corpus;
}

std::shared_ptr<const PoetryCorpus> PoetryCorpus::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return nullptr;
    }
    QByteArray bytes = f.readAll();
    if (path.endsWith(QLatin1String(".zst"))) {
        // decompressZstd has already filled `error`. A stream that decompresses to nothing is also
        // treated as a failure.
        bytes = decompressZstd(bytes, error);
        if (bytes.isEmpty())
            return nullptr;
    }
    // Plain text never fails here; an empty or unparsable file yields an empty corpus, not
    // nullptr.
    return fromText(bytes);
}

int PoetryCorpus::indexOf(int id) const
{
    const auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), id, [](const Entry &e, int v) { return e.id < v; });
    return it != m_entries.end() && it->id == id ? int(it - m_entries.begin()) : -1;
}

std::optional<Poem> PoetryCorpus::poem(int id) const
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    const Entry &e = m_entries[size_t(i)];
    Poem p;
    p.id = e.id;
    p.collection = m_collections.at(e.collection);
    p.dynasty = m_dynasties.at(e.dynasty);
    p.poet = m_poets.at(e.poet);
    p.title = titleOf(e);
    p.famous = e.famous;
    // The anchor's length, e.body - e.ref - 1, leaves out the TAB that follows it.
    p.ref = m_refFiles.at(e.refFile) + QLatin1Char('#') + m_text.mid(e.ref, e.body - e.ref - 1);
    p.lines = body(e).toString().split(QLatin1Char('|'));
    return p;
}

int PoetryCorpus::poemCount(const QString &poet) const
{
    const auto it = m_poetIndex.constFind(poet);
    return it == m_poetIndex.constEnd() ? 0 : int(m_poemsByPoet[size_t(*it)].size());
}

QList<int> PoetryCorpus::poemsOf(const QString &poet) const
{
    QList<int> ids;
    const auto it = m_poetIndex.constFind(poet);
    if (it != m_poetIndex.constEnd()) {
        // Entry indexes in a poet's list rise with the id, so the ids come out in id order.
        for (const int i : m_poemsByPoet[size_t(*it)])
            ids.append(m_entries[size_t(i)].id);
    }
    return ids;
}

QStringList PoetryCorpus::titleList(const QString &name) const
{
    QStringList out;
    if (name.isEmpty())
        return out;
    std::vector<int> own;
    const auto it = m_poetIndex.constFind(name);
    if (it != m_poetIndex.constEnd())
        own = m_poemsByPoet[size_t(*it)];
    // Titles holding the name: from the title index when every character of the name is in it.
    std::vector<int> candidates;
    bool indexed = true;
    // The title index covers BMP code units only, so any other character in the name forces a scan
    // of every entry.
    for (const QChar ch : name)
        indexed = indexed && isHanCharacter(ch.unicode());
    if (indexed) {
        for (qsizetype k = 0; k < name.size(); ++k) {
            const std::vector<int> &list = m_titleIndex[name.at(k).unicode()];
            if (k == 0) {
                // Each title list is ascending, so intersecting them keeps the entries whose
                // titles hold every character of the name, in any order and at any position.
                candidates = list;
            } else {
                std::vector<int> next;
                std::set_intersection(candidates.begin(), candidates.end(), list.begin(), list.end(),
                                      std::back_inserter(next));
                candidates.swap(next);
            }
        }
    } else {
        candidates.resize(m_entries.size());
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    std::vector<int> other;
    for (const int i : candidates) {
        const Entry &e = m_entries[size_t(i)];
        // The intersection only proves that each character is present, so the title is checked for
        // the whole name here. The poet's own poems are left out because `own` already lists them.
        if (m_poets.at(e.poet) != name && QStringView(m_text).mid(e.start, e.ref - e.start - 1).contains(name))
            other.push_back(i);
    }
    // Sorting on true > false puts famous poems first. stable_sort keeps ascending id order inside
    // each group.
    const auto famousFirst = [this](int a, int b) { return m_entries[size_t(a)].famous > m_entries[size_t(b)].famous; };
    std::stable_sort(own.begin(), own.end(), famousFirst);
    std::stable_sort(other.begin(), other.end(), famousFirst);
    for (const auto *part : {&own, &other}) {
        for (const int i : *part) {
            const Entry &e = m_entries[size_t(i)];
            out.append(m_poets.at(e.poet) + QStringLiteral(": ") + titleOf(e) + QStringLiteral(" /") +
                       QString::number(e.id));
        }
    }
    return out;
}

const std::vector<int> *PoetryCorpus::postings(char32_t c) const
{
    // Every BMP code point has a list, possibly empty, so a non-null pointer is returned; other
    // code points give nullptr when no poem holds them.
    if (c < 0x10000)
        return &m_bmpIndex[c];
    const auto it = m_otherIndex.constFind(c);
    return it == m_otherIndex.constEnd() ? nullptr : &*it;
}

PoemSearchResult PoetryCorpus::search(const QString &text, bool pair, int max, bool countLines) const
{
    PoemSearchResult result;
    const QList<uint> chars = text.toUcs4();
    // The query must be 1 to 10 Han code points, and exactly 2 with `pair`; otherwise the result
    // is empty with zero counts.
    if (!isHanText(text) || chars.size() > 10 || (pair && chars.size() != 2))
        return result;
    // Candidates: the poems holding every character, from the shortest list.
    std::vector<const std::vector<int> *> lists;
    for (const uint c : chars) {
        const std::vector<int> *p = postings(c);
        if (!p || p->empty())
            return result;
        lists.push_back(p);
    }
    // Starting from the shortest list keeps every intermediate intersection no larger than it.
    std::sort(lists.begin(), lists.end(), [](auto *a, auto *b) { return a->size() < b->size(); });
    std::vector<int> candidates = *lists.front();
    for (size_t k = 1; k < lists.size() && !candidates.empty(); ++k) {
        std::vector<int> next;
        std::set_intersection(candidates.begin(), candidates.end(), lists[k]->begin(), lists[k]->end(),
                              std::back_inserter(next));
        candidates.swap(next);
    }

    // With `pair`, a and b are the two characters, looked for separately in one run; otherwise a
    // is the whole text and b is unused.
    const QString a = pair ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&chars[0]), 1) : text;
    const QString b = pair ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&chars[1]), 1) : QString();
    // Every poem holding a single character has a line holding it.
    const bool everyCandidate = !pair && chars.size() == 1 && !countLines;
    std::vector<PoemHit> famous, plain;
    for (const int i : candidates) {
        const Entry &e = m_entries[size_t(i)];
        auto &bucket = e.famous ? famous : plain;
        // The limit applies to each bucket separately, so up to `max` famous and `max` plain hits
        // are kept; the merge below then cuts the total to `max`.
        const bool keep = int(bucket.size()) < max;
        // Past the limit, a lone character without line counting needs no text scan: the posting
        // list already proves a match.
        if (everyCandidate && !keep) {
            ++result.poems;
            continue;
        }
        const QStringView poemText = body(e);
        PoemHit hit;
        hit.id = e.id;
        // The text holds only Chinese characters, so an occurrence never crosses a line.
        qsizetype from = 0;
        while (true) {
            const qsizetype at = poemText.indexOf(a, from);
            if (at < 0)
                break;
            // For "床前明月光|疑是地上霜" and "月", at = 3 expands to the run (0, 5), "床前明月光". Setting `from`
            // to 5 then makes the next search start after that run.
            const auto [runStart, runEnd] = hanRunAround(poemText, at);
            const QStringView run = poemText.mid(runStart, runEnd - runStart);
            if (!pair || run.contains(b)) {
                // Only the first matching run is stored, and only for a hit that will be kept.
                // Later runs just raise the count.
                if (hit.lines++ == 0 && keep)
                    hit.line = run.toString();
                if (!countLines)
                    break;
            }
            // Jumping to the run's end counts each run at most once, even when it holds `a`
            // several times.
            from = runEnd;
        }
        // With `pair`, a candidate can hold both characters only in different runs, and such a
        // poem is not counted.
        if (hit.lines == 0)
            continue;
        ++result.poems;
        result.lines += hit.lines;
        if (keep)
            bucket.push_back(std::move(hit));
    }
    if (!countLines)
        result.lines = 0;
    for (auto *part : {&famous, &plain}) {
        for (auto &h : *part) {
            if (result.hits.size() >= max)
                break;
            result.hits.append(std::move(h));
        }
    }
    return result;
}

QStringList PoetryCorpus::hanLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        forEachHanRun(QStringView(l), [&](qsizetype s, qsizetype t) {
            out.append(l.mid(s, t - s));
            return true;
        });
    }
    return out;
}

namespace {

QString corpusPath(const QString &root)
{
    // The compressed file takes precedence; an empty path means neither file exists.
    const QString zst = root + QStringLiteral("/poetry/poems.txt.zst");
    if (QFileInfo::exists(zst))
        return zst;
    const QString txt = root + QStringLiteral("/poetry/poems.txt");
    return QFileInfo::exists(txt) ? txt : QString();
}

std::mutex corpusMutex;
std::map<QString, std::shared_future<std::shared_ptr<const PoetryCorpus>>> &corpora()
{
    // The map is keyed by the resolved file path, so several roots with no corpus share the
    // empty-path entry. Entries are never removed, so a failed load stays cached as nullptr.
    static std::map<QString, std::shared_future<std::shared_ptr<const PoetryCorpus>>> map;
    return map;
}

std::shared_future<std::shared_ptr<const PoetryCorpus>> corpusFuture(const QString &root)
{
    const QString path = corpusPath(root);
    // The lock covers only the lookup and insertion; the load itself runs on the async thread,
    // after the lock is released.
    std::lock_guard lock(corpusMutex);
    auto &map = corpora();
    auto it = map.find(path);
    if (it == map.end()) {
        auto future = std::async(std::launch::async, [path] {
                          return path.isEmpty() ? std::shared_ptr<const PoetryCorpus>() : PoetryCorpus::load(path);
                      }).share();
        it = map.emplace(path, future).first;
    }
    return it->second;
}

} // namespace

std::shared_ptr<const PoetryCorpus> contentPoetryCorpus(const QString &root)
{
    // Blocks until the load finishes; later calls return at once with the same pointer.
    return corpusFuture(root).get();
}

void warmContentPoetryCorpus(const QString &root)
{
    // The returned future is discarded, but the map's copy keeps the shared state alive, so
    // loading carries on in the background.
    corpusFuture(root);
}

QString poemPageHtml(const Poem &poem)
{
    QString body;
    // Each line is escaped and ends with "<br>" and CR LF; the body has no other markup.
    for (const QString &line : poem.lines)
        body += escapeHtml(line) + QStringLiteral("<br>\r\n");
    return QStringLiteral(
               "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
               "<title>") +
           escapeHtml(poem.poet) + QStringLiteral(": ") + escapeHtml(poem.title) +
           QStringLiteral(" </title>\r\n<meta name=\"dynasty\" content=\"") + escapeHtml(poem.dynasty) +
           QStringLiteral("\">\r\n<meta name=\"collection\" content=\"") + escapeHtml(poem.collection) +
           QStringLiteral("\">\r\n</head>\r\n<body>") + body + QStringLiteral("</body>\r\n</html>\r\n");
}

QString poemSourceTitle(const Poem &poem)
{
    return poem.poet + QStringLiteral("《 ") + poem.title + QStringLiteral(" 》");
}

} // namespace lumio
