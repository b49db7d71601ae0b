#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace lumio {

/// One tick box of the character grid.
struct PoemGridCell
{
    QString character;
    int row = 0;
    int column = 0;
    bool ticked = false;
    bool enabled = true; // false for a character without a Kangxi count (it cannot be scored)
};

struct PoemGrid
{
    QString cleanedText; // lines separated by CR LF
    QList<PoemGridCell> cells;
    int rows = 0;
    static constexpr int MaxRows = 20;
    static constexpr int MaxColumns = 9;
};

/// The characters that suit names, as carried ("PreferredNameCharacters").
const QString &preferredNameCharacters();
/// The poets' list as carried, one name per entry.
QStringList carriedPoetList();
/// The poem index shown before any request (the data server's answer for 李白).
QStringList carriedDefaultPoemList();
/// The background tile written as "backpic.gif".
QByteArray poetryBackgroundGif();

/// The text between the first "<title>" and the following "</title>" (empty when missing).
QString poemPageTitle(const QString &page);
/// The text between the first "<body>" and the following "</body>" (any case; empty when missing).
QString poemPageBody(const QString &page);
/// The page title with every ":" replaced by "《" and "》" appended.
QString sourceTitleFromPageTitle(const QString &title);
/// The page as shown in the window: every "<body>" becomes the tiled body with the title in bold.
QString poemDisplayPage(const QString &page);
/// The grid of a poem body: the text steps in order, then every character that is not Chinese breaks the line;
/// lines of at most two characters are skipped, 20 rows of at most 9 cells; preferred characters start ticked.
PoemGrid buildPoemGrid(const QString &body, const QString &preferred = preferredNameCharacters());
/// Ticked characters in grid order, each once.
QStringList tickedCharacters(const QList<PoemGridCell> &cells);

/// One generated name (columns 0..5 of the names list) with the line(s) it came from.
struct PoemNameRow
{
    int number = 0;
    QString name;
    QString elements;
    QString grids;
    QString talents;
    int score = 0;
};

/// Progress of a generation: the pair counter and n × n.
using PoemPairProgress = std::function<void(int counter, int total)>;
/// Every ordered pair of distinct characters behind the surname, each name once, scored and sorted by score
/// (highest first, equal scores with the later pair first) and numbered. `sameLine` keeps only names whose two
/// characters stand in one line of `cleanedText`. Stops early when `cancel` is set.
QList<PoemNameRow> generatePoemNames(const QString &surname, const QStringList &characters,
                                     const QString &cleanedText = {}, bool sameLine = false,
                                     const PoemPairProgress &progress = {}, const std::atomic_bool *cancel = nullptr);
/// The excerpt of a given name: the first line holding its first character and the first holding its second,
/// joined by a blank when they differ.
QString poemExcerpt(const QString &cleanedText, const QString &givenName);
/// The export of the names list: header "名字/五行/五格/三才/评分", columns padded to 10, 10, 20, 10, 10 GBK bytes.
QString poemNamesExportText(const QList<PoemNameRow> &rows);
/// A text extended with blanks to `width` GBK bytes (never cut).
QString padGbk(const QString &text, int width);

/// The help page "wordhelp.htm".
QString poetryHelpPage();

} // namespace lumio
