#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace lumio {

/// True for the Chinese characters of the unified ideograph blocks (extensions and compatibility forms included).
bool isHanCharacter(char32_t c);
/// True when every character of `text` is a Chinese character (and there is at least one).
bool isHanText(const QString &text);

/// One poem of the corpus.
struct Poem
{
    int id = 0;
    QString collection;
    QString dynasty;
    QString poet;
    QString title;
    bool famous = false;
    QString ref;
    QStringList lines;
};

/// One poem found by a line search.
struct PoemHit
{
    int id = 0;
    QString line;  // the first matching line (a run of Chinese characters)
    int lines = 0; // matching lines in the poem (1 when lines are not counted)
};

struct PoemSearchResult
{
    QList<PoemHit> hits; // famous first, then by id; at most the asked number
    int poems = 0;       // every matching poem
    int lines = 0;       // every matching line
};

/// The classical poetry corpus: every poem in id order and an index of the poems holding each character.
/// Built once; after that every reader may use it from any thread.
class PoetryCorpus final
{
public:
    /// Parses the corpus text (GB18030, one poem per line: id, collection, dynasty, poet, title, famous, ref,
    /// lines joined by "|", separated by TAB).
    static std::shared_ptr<const PoetryCorpus> fromText(const QByteArray &gbk);
    /// Loads a corpus file: zstd-compressed when its name ends with ".zst", else plain; nullptr on failure.
    static std::shared_ptr<const PoetryCorpus> load(const QString &path, QString *error = nullptr);

    int size() const { return int(m_entries.size()); }
    std::optional<Poem> poem(int id) const;
    bool contains(int id) const { return indexOf(id) >= 0; }
    /// Poets in order of first appearance, each once.
    const QStringList &poets() const { return m_poets; }
    /// Poem count of a poet.
    int poemCount(const QString &poet) const;
    /// Ids of the poems of a poet, in id order.
    QList<int> poemsOf(const QString &poet) const;
    /// The poem index of a name: the poet's poems, then other poets' poems whose title holds the name; each part
    /// famous first, then by id. Lines "poet: title /id".
    QStringList titleList(const QString &name) const;
    /// Poems with a line (a run of Chinese characters) holding `text`, or with `pair` both characters of a
    /// two-character text in one line. At most `max` hits; counts cover every match (the matching lines only
    /// with `countLines`, else `lines` is 0).
    PoemSearchResult search(const QString &text, bool pair, int max, bool countLines = true) const;
    /// Every line of a poem cut into runs of Chinese characters.
    static QStringList hanLines(const QStringList &lines);

private:
    struct Entry
    {
        int id = 0;
        qsizetype start = 0; // title, TAB, ref, TAB, lines joined by "|" in m_text
        qsizetype ref = 0;
        qsizetype body = 0;
        qsizetype end = 0;
        int poet = 0;
        quint8 collection = 0;
        quint8 dynasty = 0;
        quint16 refFile = 0;
        bool famous = false;
    };

    int indexOf(int id) const;
    const std::vector<int> *postings(char32_t c) const;
    QStringView body(const Entry &e) const { return QStringView(m_text).mid(e.body, e.end - e.body); }
    QString titleOf(const Entry &e) const { return m_text.mid(e.start, e.ref - e.start - 1); }

    QString m_text;
    std::vector<Entry> m_entries;
    QStringList m_poets;
    QHash<QString, int> m_poetIndex;
    std::vector<std::vector<int>> m_poemsByPoet;
    QStringList m_collections;
    QStringList m_dynasties;
    QStringList m_refFiles;                     // the file part of the refs, before "#"
    std::vector<std::vector<int>> m_bmpIndex;   // by UTF-16 code unit, entry indexes
    std::vector<std::vector<int>> m_titleIndex; // the same for the titles
    QHash<char32_t, std::vector<int>> m_otherIndex;
};

/// The corpus of the content tree `root` (root + "/poetry/poems.txt.zst", else ".txt"), loaded once per path
/// and shared; blocks until it is loaded. nullptr when the tree has no corpus.
std::shared_ptr<const PoetryCorpus> contentPoetryCorpus(const QString &root);
/// Starts loading that corpus on a thread of its own and returns at once.
void warmContentPoetryCorpus(const QString &root);

/// The server's answer page of one poem: `<title>` poet + ": " + title + " ", dynasty and collection metas, and a
/// bare body holding each line + "<br>" CR LF. Texts HTML-escaped.
QString poemPageHtml(const Poem &poem);
/// The source title of a poem as the poetry mode shows it: poet + "《 " + title + " 》".
QString poemSourceTitle(const Poem &poem);

} // namespace lumio
