#pragma once

#include "base/Result.h"
#include "base/RunControl.h"
#include "generation/ClassicNames.h"
#include "namescience/CharacterData.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace lumio {

/// The two downloads of the super filter: the character pool page and the element table. Each is fetched when
/// first needed and kept for the run of the program once usable; concurrent callers share one fetch.
/// Fetches block: never call them on the UI thread.
class SuperFilterDownloads
{
public:
    explicit SuperFilterDownloads(const ClassicPageSource::Fetch &fetch = {});
    /// The program's downloads.
    static SuperFilterDownloads &shared();

    void setFetch(const ClassicPageSource::Fetch &fetch);
    /// "/" + build tag + "/name2.htm".
    static QString poolPath();
    static QString elementTablePath() { return QStringLiteral("/vipdata/baobaofile.txt"); }

    /// The pool page (it contains "男"); empty when it cannot be had.
    QString poolPage();
    /// The downloaded element table; null when the file cannot be had or lacks "男".
    std::shared_ptr<const ElementTable> elementTable();
    /// The element table when it is already held, without fetching.
    std::shared_ptr<const ElementTable> heldElementTable() const;

private:
    ClassicPageSource m_pool;
    ClassicPageSource m_elementFile;
    mutable QMutex m_mutex;
    std::shared_ptr<const ElementTable> m_table;
};

/// The pool of a gender: the first "男{…}" (or "女{…}") of the page split at "/", empty pieces and repeats
/// dropped, in page order. Empty when the page lacks "男" or the section is missing or empty.
QStringList superFilterPool(const QString &page, bool boy);

/// Element indices: 金 木 水 火 土 in the order of the element boxes, then 未.
enum : quint8 { ElementUnknown = 5 };
/// 0..4 for 金 木 水 火 土, ElementUnknown otherwise.
quint8 elementIndex(const QString &element);
QString elementName(quint8 index);

/// The element rows of the window: which rows are switched on and the elements checked in each.
struct SuperFilterElementConditions
{
    bool secondOn = false;
    QString second; // A2: checked captions of the second character's row
    bool thirdOn = false;
    QString third;
    bool mustOn = false;
    QString must; // M
    bool mustNotOn = false;
    QString mustNot; // X
};

/// A list box text ("1,3,5," or "土木木,…") as a membership table: x is a member when "," + x + "," occurs in
/// "," + text + ",", i.e. when x is one of the comma-separated fields.
class ListMembership
{
public:
    explicit ListMembership(const QString &text = {});
    bool contains(const QString &item) const { return m_items.contains(item); }

private:
    QSet<QString> m_items;
};

/// The five list boxes (人格, 地格, 外格, 总格 and 三才) as tables built once per text.
struct SuperFilterLists
{
    QString person, earth, outer, total, talents;

    /// Builds the tables of the texts.
    static std::shared_ptr<const SuperFilterLists> build(const QString &person, const QString &earth,
                                                         const QString &outer, const QString &total,
                                                         const QString &talents);
    bool personMember(int n) const { return member(m_person, n); }
    bool earthMember(int n) const { return member(m_earth, n); }
    bool outerMember(int n) const { return member(m_outer, n); }
    bool totalMember(int n) const { return member(m_total, n); }
    /// `index` as `threeTalentsIndex` gives it.
    bool talentsMember(int index) const { return index >= 0 && index < 125 && m_talents[size_t(index)]; }

private:
    static constexpr int MaxGrid = 512;
    static bool member(const std::vector<bool> &table, int n) { return n >= 0 && n < MaxGrid && table[size_t(n)]; }
    std::vector<bool> m_person, m_earth, m_outer, m_total;
    std::array<bool, 125> m_talents{};
};

/// Where the window publishes the newest list tables; the worker takes them between two pairs.
class SuperFilterListSlot
{
public:
    explicit SuperFilterListSlot(std::shared_ptr<const SuperFilterLists> lists);
    void publish(std::shared_ptr<const SuperFilterLists> lists);
    /// The newest tables.
    std::shared_ptr<const SuperFilterLists> latest() const;
    /// Cheap check for the worker: a number that changes with every publication.
    quint64 version() const { return m_version.load(std::memory_order_acquire); }

private:
    mutable QMutex m_mutex;
    std::shared_ptr<const SuperFilterLists> m_lists;
    std::atomic<quint64> m_version{0};
};

/// The design-time texts of the list boxes.
QString superFilterHeavenDefault();
QString superFilterGridDefault();
QString superFilterTalentsDefault();

/// One kept name, held compactly: pool indices and numbers; texts are made when shown.
struct SuperFilterRow
{
    qint32 first = 0;               // index of c1 in the pool
    qint32 second = 0;              // index of c2
    std::array<quint16, 5> grids{}; // 天 人 地 外 总
    quint8 talents = 0;             // `threeTalentsIndex`
};

/// Everything a super filter run needs, fixed when it starts (but the lists, taken from `lists`).
struct SuperFilterRun
{
    QString surname; // one or two characters
    QStringList pool;
    std::shared_ptr<const ElementTable> elements;
    SuperFilterElementConditions conditions;
    std::shared_ptr<SuperFilterListSlot> lists;
};

/// What a run reports; every member may be empty.
struct SuperFilterSink
{
    std::function<void(const SuperFilterRow &row)> row;
    /// Counters every few thousand pairs; `exact` at a pause and at the end.
    std::function<void(qint64 tried, qint64 found, bool exact)> progress;
    /// The worker waits at a pause.
    std::function<void()> parked;
};

struct SuperFilterResult
{
    qint64 tried = 0;
    qint64 total = 0;
    qint64 found = 0;
    bool cancelled = false;
};

/// The elements of the surname's characters in the element table (one per character).
QString surnameElements(const QString &surname, const ElementTable *elements);

/// Visits every pair of the pool (c1 outer, c2 inner, repeats included) on the calling thread and reports the kept
/// names: element conditions first, then the person, earth, outer and total grids and the three talents against
/// the newest lists. A pool character without a Kangxi count is tried but never kept.
SuperFilterResult runSuperFilter(const SuperFilterRun &run, const SuperFilterSink &sink, RunControl &control);

/// The display texts of a kept row.
struct SuperFilterRowTexts
{
    QString name, elements, talents;
};
/// Name (surname + c1 + c2), elements (surname's + c1's + c2's) and three talents of a row.
SuperFilterRowTexts superFilterRowTexts(const SuperFilterRow &row, const QString &surname, const QStringList &pool,
                                        const QString &surnameElements, const QList<quint8> &poolElements);
/// The element index of each pool character.
QList<quint8> poolElementIndices(const QStringList &pool, const ElementTable *elements);

/// Cleans a surname like the main window (cleanNamePart); BadInput with `surnameProblem`'s text when unusable.
Result<QString> cleanSuperFilterSurname(const QString &text);

/// Writes "名字导出文本.txt" content: each name followed by one space and CR LF, GB18030, atomically.
bool writeSuperFilterExport(const QString &path, const QStringList &names);
/// "名字导出文本.txt".
inline QString superFilterExportFileName()
{
    return QStringLiteral("名字导出文本.txt");
}

} // namespace lumio
