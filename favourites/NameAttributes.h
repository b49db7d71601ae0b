#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QUrl;

namespace lumio {

/// The facts one attribute row shows of a character.
struct CharacterFacts
{
    QString plainPinyin;
    int simplifiedStrokes = -1;
    int kangxiStrokes = 0;
    QString traditional;
    QString fiveElement;
};

/// Facts looked up once per character (one cache per page build, so no locking is needed).
class CharacterFactsCache
{
public:
    const CharacterFacts &facts(const QString &character);

private:
    QHash<QString, CharacterFacts> m_facts;
};

/// The two uses of the attribute table.
enum class AttributeTableKind {
    Attributes, ///< the attribute page: "加入自选" with the add icon
    Favourites, ///< the favourites view: "删除自选" with the remove icon
};

/// One name described character by character: the cell texts and the HTML row.
struct NameAttributeRow
{
    QString name;
    QStringList characters;
    QString pinyin;     ///< 王(wang)明(ming)
    QString simplified; ///< 王(4)明(8), without the total
    int simplifiedTotal = 0;
    QString kangxi; ///< 王(4)明(8), without the total
    int kangxiTotal = 0;
    QString traditional; ///< 王(土)明(水)

    static NameAttributeRow of(const QString &name, CharacterFactsCache &cache);
    /// The six-cell table row; every text escaped, link parameters percent-encoded.
    QString html(AttributeTableKind kind) const;
};

/// The attribute page (title "查看各名字属性", charset gb2312) holding the given rows under the header.
QString nameAttributePage(const QList<NameAttributeRow> &rows, AttributeTableKind kind);
/// `nameAttributePage` of names, as the GBK bytes written to disk.
QByteArray nameAttributePageBytes(const QStringList &names, AttributeTableKind kind);

/// "ok.htm?name=" + name or "zidian.htm?word=" + character, the parameter percent-encoded as UTF-8.
QString attributeLink(const QString &page, const QString &key, const QString &value);
/// The text after the first `key` + "=" (letter case ignored) of a followed link, percent-decoded; empty when
/// the address has none.
QString linkParameter(const QUrl &url, const QString &key);

/// One page of the name list, 25 names a page.
struct AttributePaging
{
    int page = 1;
    int pages = 0;
    bool previousEnabled = false;
    bool nextEnabled = false;
    QString caption;
    QStringList names;
};
constexpr int namesPerPage = 25;
/// Page `page` (1-based) of `names`: its names, the page count, the 上一页/下一页 states and the caption.
AttributePaging attributePaging(const QStringList &names, int page);

/// The files the attribute and favourites windows write into the data directory: "ok.htm", "zidian.htm",
/// "arrow_200.gif", "button_prvs.gif". False when one could not be written.
bool writeAttributeSupportFiles(const QString &dataDirectory);

/// Caption of the favourites view; `emptyNotice` gives the window's caption for an empty list.
QString favouritesCaption(int count, bool emptyNotice);
/// The text of "导出列表.txt": the names one a line, or with their attribute columns.
QString favouritesExportText(const QStringList &names, bool attributes);

/// What a character query answers: the result text or the message for a refused input.
struct CharacterQueryResult
{
    QString result;
    QString error;
};
enum class CharacterQueryKind { Element, Kangxi };
/// Each non-ASCII character of `input` with its element or Kangxi count in parentheses; blanks stay; other
/// characters are skipped. Refuses an empty input and one over 200 GBK bytes.
CharacterQueryResult characterQuery(const QString &input, CharacterQueryKind kind);

/// The printable list page: the names text as title and paragraph, escaped.
QString printableListPage(const QString &namesText);
/// The message when there is nothing to print.
QString nothingToPrintMessage();

} // namespace lumio
