#pragma once

#include "base/Result.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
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
/// The corpus is held as an index image (see PoetryIndex in the source): mapped from the file written at build time
/// when one matches the corpus, else built in memory from the text. Immutable; any thread may read it.
class PoetryCorpus final
{
public:
    ~PoetryCorpus();
    PoetryCorpus(const PoetryCorpus &) = delete;
    PoetryCorpus &operator=(const PoetryCorpus &) = delete;

    /// Parses the corpus text (GB18030, one poem per line: id, collection, dynasty, poet, title, famous, ref,
    /// lines joined by "|", separated by TAB).
    static std::shared_ptr<const PoetryCorpus> fromText(const QByteArray &gbk);
    /// Loads a corpus file (zstd-compressed when its name ends with ".zst", else plain): through its index file
    /// ("poems.idx" beside it, else share/lumio/poetry/poems.idx of the installed layout) when that matches the file,
    /// else by parsing the text; DataMissing when the file cannot be read or holds no corpus.
    static Result<std::shared_ptr<const PoetryCorpus>> load(const QString &path);
    /// Maps an index file; FileDamaged when it is not one or (with a corpus path) was written from another corpus.
    static Result<std::shared_ptr<const PoetryCorpus>> openIndex(const QString &indexPath,
                                                                 const QString &corpusPath = {});
    /// Writes the index file of a corpus file (the build does this once).
    static Result<void> writeIndex(const QString &corpusPath, const QString &indexPath);

    int size() const;
    std::optional<Poem> poem(int id) const;
    bool contains(int id) const { return indexOf(id) >= 0; }
    /// Poets in order of first appearance, each once.
    const QStringList &poets() const;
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

    struct Image; // the parsed view of the index bytes

private:
    PoetryCorpus();

    int indexOf(int id) const;
    std::vector<int> poetEntries(const QString &poet) const;

    std::unique_ptr<Image> m_image;
    mutable std::once_flag m_poetsOnce;
    mutable QStringList m_poets;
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
