/*
 * Supplies the super filter: it downloads and indexes the character pool and the element table,
 * turns the window's list-box texts into lookup tables, and runs the pair search. A worker calls
 * runSuperFilter with a SuperFilterRun fixed at start. The window may publish new SuperFilterLists
 * through a SuperFilterListSlot at any time, and the run picks them up between pairs by comparing
 * the slot's version. Kept pairs come out as compact SuperFilterRow values, and
 * superFilterRowTexts builds their texts later from the same pool and element indices, so the pool
 * order must stay the same between the two.
 */
#include "filters/SuperFilter.h"

#include "base/GbkText.h"
#include "base/Identity.h"
#include "namescience/NameInput.h"
#include "namescience/Numerology.h"

#include <QRegularExpression>

namespace lumio {
namespace {

// The order fixes each element's index, 金 0 through 土 4; elementIndex, elementName and elementMask
// all rely on it.
const QString kElementNames = QStringLiteral("金木水火土");

// Pairs between two counter reports; the runner thins them further by time.
constexpr qint64 ProgressEvery = 4096;

std::vector<bool> numberTable(const ListMembership &list, int size)
{
    // Membership is worked out once for every number 0..size-1, so a grid check becomes an index
    // instead of a set lookup.
    std::vector<bool> table(size_t(size), false);
    for (int n = 0; n < size; ++n)
        table[size_t(n)] = list.contains(QString::number(n));
    return table;
}

quint8 elementMask(const QString &captions)
{
    quint8 mask = 0;
    for (const QChar c : captions) {
        // Sets bit i for each caption character found at index i and ignores all others; "木火" sets
        // bits 1 and 3, which gives 10.
        const qsizetype i = kElementNames.indexOf(c);
        if (i >= 0)
            mask |= quint8(1u << i);
    }
    return mask;
}

} // namespace

SuperFilterDownloads::SuperFilterDownloads(const ClassicPageSource::Fetch &fetch)
    : m_pool(poolPath(), ClassicPageSource::containsMale, fetch)
    , m_elementFile(elementTablePath(), ClassicPageSource::containsMale, fetch)
{
}

SuperFilterDownloads &SuperFilterDownloads::shared()
{
    // A function-local static is created on the first call, and the language makes that creation
    // thread-safe. It starts with an empty fetch until setFetch supplies one.
    static SuperFilterDownloads downloads;
    return downloads;
}

void SuperFilterDownloads::setFetch(const ClassicPageSource::Fetch &fetch)
{
    m_pool.setFetch(fetch);
    m_elementFile.setFetch(fetch);
}

QString SuperFilterDownloads::poolPath()
{
    return QLatin1Char('/') + buildTag() + QStringLiteral("/name2.htm");
}

QString SuperFilterDownloads::poolPage()
{
    return m_pool.page();
}

std::shared_ptr<const ElementTable> SuperFilterDownloads::elementTable()
{
    // Fast path, with no fetch, once the table is indexed.
    if (auto held = heldElementTable())
        return held;
    // The page source serialises the fetch; the table is indexed once by whoever gets here first.
    const QString file = m_elementFile.page();
    // An empty page returns null and leaves m_table unset, so a later call tries again.
    if (file.isEmpty())
        return nullptr;
    QMutexLocker lock(&m_mutex);
    // The check is repeated under the lock because several callers can pass the fast path before
    // one of them stores the table. Only the first indexes it.
    if (!m_table)
        m_table = std::make_shared<const ElementTable>(extractSection(file, QStringLiteral("汉字五行属性")));
    return m_table;
}

std::shared_ptr<const ElementTable> SuperFilterDownloads::heldElementTable() const
{
    QMutexLocker lock(&m_mutex);
    return m_table;
}

QStringList superFilterPool(const QString &page, bool boy)
{
    // A page without "男" is unusable for both genders.
    if (!page.contains(QStringLiteral("男")))
        return {};
    // The non-greedy match takes only the first section, up to its first "}".
    static const QRegularExpression boys(QStringLiteral("男\\{(.*?)\\}"));
    static const QRegularExpression girls(QStringLiteral("女\\{(.*?)\\}"));
    const QRegularExpressionMatch match = (boy ? boys : girls).match(page);
    if (!match.hasMatch())
        return {};
    QStringList pool;
    QSet<QString> seen;
    for (const QString &piece : match.captured(1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Repeats are dropped while page order is kept.
        if (!seen.contains(piece)) {
            seen.insert(piece);
            pool.append(piece);
        }
    }
    return pool;
}

quint8 elementIndex(const QString &element)
{
    // Only a one-character string can name an element; anything else, empty included, gives
    // ElementUnknown.
    const qsizetype i = element.size() == 1 ? kElementNames.indexOf(element.at(0)) : -1;
    return i < 0 ? quint8(ElementUnknown) : quint8(i);
}

QString elementName(quint8 index)
{
    return index < 5 ? QString(kElementNames.at(index)) : QStringLiteral("未");
}

ListMembership::ListMembership(const QString &text)
{
    // Every comma-separated field is inserted, including the empty field that a trailing comma
    // leaves.
    for (const QString &item : text.split(QLatin1Char(',')))
        m_items.insert(item);
}

std::shared_ptr<const SuperFilterLists> SuperFilterLists::build(const QString &person, const QString &earth,
                                                                const QString &outer, const QString &total,
                                                                const QString &talents)
{
    auto lists = std::make_shared<SuperFilterLists>();
    lists->person = person;
    lists->earth = earth;
    lists->outer = outer;
    lists->total = total;
    lists->talents = talents;
    lists->m_person = numberTable(ListMembership(person), MaxGrid);
    lists->m_earth = numberTable(ListMembership(earth), MaxGrid);
    lists->m_outer = numberTable(ListMembership(outer), MaxGrid);
    lists->m_total = numberTable(ListMembership(total), MaxGrid);
    const ListMembership triples(talents);
    // Each talents index 0..124 is turned into its text and looked up once, so talentsMember is
    // only an array read.
    for (int i = 0; i < 125; ++i)
        lists->m_talents[size_t(i)] = triples.contains(threeTalentsText(i));
    return lists;
}

SuperFilterListSlot::SuperFilterListSlot(std::shared_ptr<const SuperFilterLists> lists)
    : m_lists(std::move(lists))
{
}

void SuperFilterListSlot::publish(std::shared_ptr<const SuperFilterLists> lists)
{
    QMutexLocker lock(&m_mutex);
    m_lists = std::move(lists);
    // The version is raised while the lock is still held after the swap. A worker that sees a new
    // version and then calls latest() gets this publication or a newer one.
    m_version.fetch_add(1, std::memory_order_acq_rel);
}

std::shared_ptr<const SuperFilterLists> SuperFilterListSlot::latest() const
{
    QMutexLocker lock(&m_mutex);
    return m_lists;
}

QString superFilterHeavenDefault()
{
    QStringList numbers;
    // The numbers 1 to 81, joined with commas, with no trailing comma.
    for (int n = 1; n <= 81; ++n)
        numbers.append(QString::number(n));
    return numbers.join(QLatin1Char(','));
}

QString superFilterGridDefault()
{
    return QStringLiteral("1,3,5,6,7,8,11,13,15,16,17,18,21,23,24,25,26,27,29,30,31,32,33,35,37,38,39,41,45,47,48,49,"
                          "51,52,55,57,58,61,63,65,67,71,72,75,77,81,");
}

QString superFilterTalentsDefault()
{
    return QStringLiteral(
        "土木木,土木火,土火木,土火火,土火土,土火金,土土火,土土土,土土金,土金土,土金金,金土木,金土火,"
        "金土土,金土金,金金土,金水金,水木木,水木火,水木土,木木木,木木火,木木土,木火木,木火火,木火土,"
        "木土火,木水木,木水水,火木木,火木火,火木土,火火木,火火火,火土木,火土火,火土土,水金土,水金金,");
}

QString surnameElements(const QString &surname, const ElementTable *elements)
{
    QString out;
    for (const QString &c : textCharacters(surname))
        out += elements ? elements->fiveElement(c) : QStringLiteral("未");
    return out;
}

QList<quint8> poolElementIndices(const QStringList &pool, const ElementTable *elements)
{
    QList<quint8> out;
    out.reserve(pool.size());
    for (const QString &c : pool)
        out.append(elementIndex(elements ? elements->fiveElement(c) : QString()));
    return out;
}

SuperFilterResult runSuperFilter(const SuperFilterRun &run, const SuperFilterSink &sink, RunControl &control)
{
    SuperFilterResult result;
    const qint64 n = run.pool.size();
    // Every ordered pair counts, a character paired with itself included, so a pool of 100 gives
    // 10000.
    result.total = n * n;

    const QStringList surname = textCharacters(run.surname);
    const bool compound = surname.size() == 2;
    // A one-character surname leaves s2 at 0; an empty surname leaves s1 at 0 as well.
    const int s1 = surname.isEmpty() ? 0 : kangxiStrokes(surname.at(0));
    const int s2 = compound ? kangxiStrokes(surname.at(1)) : 0;

    // Each pool character's element and stroke count, looked up once.
    const QList<quint8> elements = poolElementIndices(run.pool, run.elements.get());
    std::vector<int> strokes;
    strokes.reserve(size_t(n));
    for (const QString &c : run.pool)
        strokes.push_back(kangxiStrokes(c));

    const SuperFilterElementConditions &cond = run.conditions;
    const quint8 second = elementMask(cond.second), third = elementMask(cond.third);
    const quint8 must = elementMask(cond.must), mustNot = elementMask(cond.mustNot);
    const quint8 surnameMask = elementMask(surnameElements(run.surname, run.elements.get()));

    // With no slot, lists stays null and no pair gets past the grid stage.
    std::shared_ptr<const SuperFilterLists> lists = run.lists ? run.lists->latest() : nullptr;
    quint64 listsVersion = run.lists ? run.lists->version() : 0;

    const auto report = [&](bool exact) {
        if (sink.progress)
            sink.progress(result.tried, result.found, exact);
    };
    // Runs at a pause: an exact report first, so the window shows the true counts, then the parked
    // notice.
    const std::function<void()> parked = [&] {
        report(true);
        if (sink.parked)
            sink.parked();
    };

    for (qint64 i = 0; i < n; ++i) {
        const quint8 e1 = elements.at(i);
        // An unknown element gives no bit, so it fails any element row that is switched on.
        const quint8 bit1 = e1 < 5 ? quint8(1u << e1) : quint8(0);
        for (qint64 j = 0; j < n; ++j) {
            // Checked before each pair. On cancel, the counters are reported exactly and the
            // partial result is returned.
            if (!control.checkpoint(parked)) {
                result.cancelled = true;
                report(true);
                return result;
            }
            // A version change swaps in the newest tables before this pair is judged.
            if (run.lists && run.lists->version() != listsVersion) {
                listsVersion = run.lists->version();
                lists = run.lists->latest();
            }
            ++result.tried;
            // Reports at tried = 4096, 8192, … are marked as not exact.
            if (result.tried % ProgressEvery == 0)
                report(false);

            const quint8 e2 = elements.at(j);
            const quint8 bit2 = e2 < 5 ? quint8(1u << e2) : quint8(0);
            if (cond.secondOn && !(second & bit1))
                continue;
            if (cond.thirdOn && !(third & bit2))
                continue;
            const quint8 present = surnameMask | bit1 | bit2;
            // All the bits of must have to be present. Example: must 木火 is 10; surname 金 (1), c1 木
            // (2) and c2 土 (16) give 19, and 19 & 10 = 2 ≠ 10, so the pair is skipped.
            if (cond.mustOn && (must & present) != must)
                continue;
            if (cond.mustNotOn && (mustNot & present))
                continue;

            const int g1 = strokes[size_t(i)], g2 = strokes[size_t(j)];
            // The element checks come first; a pool character without a positive count, or missing
            // lists, then ends the pair.
            if (g1 <= 0 || g2 <= 0 || !lists)
                continue;
            const FiveGrids grids = fiveGridsFromStrokes(s1, s2, compound, g1, g2, true);
            if (!lists->personMember(grids.person) || !lists->earthMember(grids.earth) ||
                !lists->outerMember(grids.outer) || !lists->totalMember(grids.total))
                continue;
            // The talents index comes from heaven, person and earth, and is checked only after the
            // four grids pass.
            const int talents = threeTalentsIndex(grids.heaven, grids.person, grids.earth);
            if (!lists->talentsMember(talents))
                continue;

            ++result.found;
            if (sink.row) {
                SuperFilterRow row;
                row.first = qint32(i);
                row.second = qint32(j);
                row.grids = {quint16(grids.heaven), quint16(grids.person), quint16(grids.earth), quint16(grids.outer),
                             quint16(grids.total)};
                row.talents = quint8(talents);
                sink.row(row);
            }
        }
    }
    // The final report is exact.
    report(true);
    return result;
}

SuperFilterRowTexts superFilterRowTexts(const SuperFilterRow &row, const QString &surname, const QStringList &pool,
                                        const QString &surnameElements, const QList<quint8> &poolElements)
{
    SuperFilterRowTexts texts;
    const QString &c1 = pool.at(row.first);
    const QString &c2 = pool.at(row.second);
    texts.name = surname + c1 + c2;
    // value() falls back to ElementUnknown for an index that poolElements lacks, and that index
    // shows as "未".
    texts.elements = surnameElements + elementName(poolElements.value(row.first, ElementUnknown)) +
                     elementName(poolElements.value(row.second, ElementUnknown));
    texts.talents = threeTalentsText(row.talents);
    return texts;
}

Result<QString> cleanSuperFilterSurname(const QString &text)
{
    const QString cleaned = cleanNamePart(text);
    // Any non-empty text from surnameProblem rejects the surname as BadInput with that text.
    if (const QString problem = surnameProblem(cleaned); !problem.isEmpty())
        return failure(ErrorKind::BadInput, problem);
    return cleaned;
}

bool writeSuperFilterExport(const QString &path, const QStringList &names)
{
    QString text;
    // Each name gets a space and CR LF; an empty list writes an empty text.
    for (const QString &name : names)
        text += name + QStringLiteral(" \r\n");
    return writeGbkFile(path, text).ok();
}

} // namespace lumio
