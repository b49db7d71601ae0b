/*
 * Builds the GBK HTML attribute table for a list of names, one row per name and one cell per fact,
 * using character facts cached per build. The file also splits a name list into 25-name pages with
 * their button states and caption. It writes the support pages and icons the table links to, and
 * encodes and decodes the link parameters those pages carry. Besides the table, it provides the
 * favourites caption and export text, a per-character element or Kangxi-stroke query, and a
 * printable names page.
 */
#include "favourites/NameAttributes.h"

#include "base/GbkText.h"
#include "namescience/CharacterData.h"

#include <QFile>
#include <QUrl>

#include <algorithm>

namespace lumio {
namespace {

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString grey(const QString &text)
{
    return QStringLiteral("<font color=\"#C0C0C0\">") + text + QStringLiteral("</font>");
}

QString headerCell(int width, const QString &colour, const QString &text)
{
    return QStringLiteral("<td width=\"%1\"><font color=\"%2\">%3</font></td>").arg(width).arg(colour, esc(text));
}

// Width is counted in GBK bytes, so a Chinese character takes two columns. Padding "王明" (4) to 10
// adds 6 spaces; text already at or over the width is returned unchanged.
QString padded(const QString &text, qsizetype width)
{
    const qsizetype length = gbkLength(text);
    return length >= width ? text : text + QString(width - length, u' ');
}

QByteArray carriedFile(const QString &name)
{
    // The file is read from the Qt resources; when it cannot be opened the result is empty, which
    // the caller treats as a failed write.
    QFile file(QStringLiteral(":/data/details/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString emptyPage(const QString &title)
{
    return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                          "<title>") +
           title + QStringLiteral("</title></head><body></body></html>");
}

} // namespace

const CharacterFacts &CharacterFactsCache::facts(const QString &character)
{
    // Each character is looked up in the data tables on first use only; later rows reuse the
    // stored facts.
    auto it = m_facts.find(character);
    if (it == m_facts.end())
        it = m_facts.insert(character,
                            CharacterFacts{plainPinyin(character), simplifiedStrokes(character),
                                           kangxiStrokes(character), traditional(character), fiveElement(character)});
    return *it;
}

NameAttributeRow NameAttributeRow::of(const QString &name, CharacterFactsCache &cache)
{
    NameAttributeRow row;
    row.name = name;
    row.characters = textCharacters(name);
    for (const QString &c : std::as_const(row.characters)) {
        const CharacterFacts &f = cache.facts(c);
        row.pinyin += c + u'(' + f.plainPinyin + u')';
        // A character no table counts shows an empty count and adds nothing.
        row.simplified +=
            c + u'(' + (f.simplifiedStrokes < 0 ? QString() : QString::number(f.simplifiedStrokes)) + u')';
        row.simplifiedTotal += std::max(f.simplifiedStrokes, 0);
        row.kangxi += c + u'(' + QString::number(f.kangxiStrokes) + u')';
        row.kangxiTotal += f.kangxiStrokes;
        // Each character's cell shows its traditional form with its five-element in parentheses,
        // not the simplified character.
        row.traditional += f.traditional + u'(' + f.fiveElement + u')';
    }
    return row;
}

QString NameAttributeRow::html(AttributeTableKind kind) const
{
    QString links;
    // Each character links to "zidian.htm?word=…". The link is escaped a second time because it
    // sits inside an HTML attribute.
    for (const QString &c : characters)
        links += QStringLiteral("<a href=\"") +
                 esc(attributeLink(QStringLiteral("zidian.htm"), QStringLiteral("word"), c)) +
                 QStringLiteral("\"><font color=\"#0099CC\">") + esc(c) + QStringLiteral("</font></a> ");
    // The icon is picked by kind, matching the file `writeAttributeSupportFiles` puts into the
    // data directory.
    const QString icon =
        kind == AttributeTableKind::Attributes ? QStringLiteral("arrow_200.gif") : QStringLiteral("button_prvs.gif");
    return QStringLiteral("<tr><td><font color=\"#0099CC\" size=\"3\">") + links +
           QStringLiteral("</font></td><td><a href=\"") +
           esc(attributeLink(QStringLiteral("ok.htm"), QStringLiteral("name"), name)) +
           QStringLiteral("\"><img src=\"") + icon + QStringLiteral("\" border=\"0\"></a></td><td>") + esc(pinyin) +
           QStringLiteral("</td><td>") + esc(simplified) +
           grey(QStringLiteral("总:") + QString::number(simplifiedTotal)) + QStringLiteral("</td><td>") + esc(kangxi) +
           grey(QStringLiteral("总:") + QString::number(kangxiTotal)) + QStringLiteral("</td><td>") + esc(traditional) +
           QStringLiteral("</td></tr>\r\n");
}

QString nameAttributePage(const QList<NameAttributeRow> &rows, AttributeTableKind kind)
{
    const QString grey = QStringLiteral("#808080");
    QString page = QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>查看各名字属性</title>\r\n"
        "</head>\r\n<body>\r\n"
        "<table border=\"0\" width=\"950\" id=\"table1\" cellspacing=\"1\" style=\"font-size: 10pt\">\r\n<tr>");
    page +=
        headerCell(96, grey, QStringLiteral("名字")) +
        headerCell(58, QStringLiteral("#FEA010"),
                   kind == AttributeTableKind::Attributes ? QStringLiteral("加入自选") : QStringLiteral("删除自选")) +
        headerCell(211, grey, QStringLiteral("拼音")) + headerCell(191, grey, QStringLiteral("简体笔画")) +
        headerCell(204, grey, QStringLiteral("康熙笔画")) + headerCell(174, grey, QStringLiteral("五行属性"));
    page += QStringLiteral("</tr>\r\n<tr><td colspan=\"6\" width=\"919\"><hr size=\"1\"></td></tr>\r\n");
    for (const NameAttributeRow &row : rows)
        page += row.html(kind);
    page += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return page;
}

QByteArray nameAttributePageBytes(const QStringList &names, AttributeTableKind kind)
{
    CharacterFactsCache cache;
    QList<NameAttributeRow> rows;
    rows.reserve(names.size());
    for (const QString &name : names)
        rows.append(NameAttributeRow::of(name, cache));
    // The page declares gb2312, so the text is converted to GBK bytes rather than left as UTF-8.
    return toGbk(nameAttributePage(rows, kind));
}

QString attributeLink(const QString &page, const QString &key, const QString &value)
{
    // Our own UTF-8 encoding: a browser would send a GBK page's query in GBK, which reads back differently.
    return page + u'?' + key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString linkParameter(const QUrl &url, const QString &key)
{
    // The address is read fully encoded so the value is still percent-encoded here. It is then
    // decoded as UTF-8, the reverse of `attributeLink`.
    const QString address = url.toString(QUrl::FullyEncoded);
    const qsizetype at = address.indexOf(key + u'=', 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // The value is everything after "key=" to the end of the address; for "ok.htm?name=%E7%8E%8B"
    // this is "王".
    return QUrl::fromPercentEncoding(address.mid(at + key.size() + 1).toLatin1());
}

AttributePaging attributePaging(const QStringList &names, int page)
{
    AttributePaging p;
    // The count rounds up. For 51 names it is (51 + 24) / 25 = 3, and asking for page 5 clamps to
    // 3, whose names are the single one at index 50.
    p.pages = int((names.size() + namesPerPage - 1) / namesPerPage);
    // With no names, pages is 0 and the upper bound is raised to 1, so the page is 1 with an empty
    // name list and the caption reads "1 / 0".
    p.page = std::clamp(page, 1, std::max(1, p.pages));
    p.names = names.mid(qsizetype(p.page - 1) * namesPerPage, namesPerPage);
    // No page 2 of an empty list: one page or none leaves both buttons off.
    p.previousEnabled = p.pages > 1 && p.page > 1;
    p.nextEnabled = p.pages > 1 && p.page < p.pages;
    p.caption = QStringLiteral("查看各名字属性 (当前页 %1 / 总页数 %2) ").arg(p.page).arg(p.pages);
    return p;
}

bool writeAttributeSupportFiles(const QString &dataDirectory)
{
    // Each result is put first in the `&&`, so every file is still attempted after an earlier one
    // fails.
    bool ok = writeGbkFile(dataDirectory + QStringLiteral("ok.htm"), emptyPage(QStringLiteral("自选列表"))).ok();
    ok = writeGbkFile(dataDirectory + QStringLiteral("zidian.htm"), emptyPage(QStringLiteral("查找字典中"))) && ok;
    for (const QString &icon : {QStringLiteral("arrow_200.gif"), QStringLiteral("button_prvs.gif")}) {
        const QByteArray bytes = carriedFile(icon);
        // A missing resource counts as a failure and leaves no icon on disk.
        ok = !bytes.isEmpty() && writeFileAtomically(dataDirectory + icon, bytes) && ok;
    }
    return ok;
}

QString favouritesCaption(int count, bool emptyNotice)
{
    if (emptyNotice && count == 0)
        return QStringLiteral("自选列表 (生成名字后，可选择加入自选列表;目前您的自选列表为空)");
    return QStringLiteral("自选列表 (个数 %1)").arg(count);
}

QString favouritesExportText(const QStringList &names, bool attributes)
{
    QString text;
    if (!attributes) {
        for (const QString &name : names)
            text += name + QStringLiteral("\r\n");
        return text;
    }
    // A first name of 8 GBK bytes (four characters) widens the attribute columns from 20 to 26;
    // the pinyin column is always 4 wider than the rest.
    const qsizetype w = !names.isEmpty() && gbkLength(names.first()) == 8 ? 26 : 20;
    CharacterFactsCache cache;
    for (const QString &name : names) {
        const NameAttributeRow row = NameAttributeRow::of(name, cache);
        text += padded(name, 10) + padded(row.pinyin, w + 4) + padded(row.simplified, w) + padded(row.kangxi, w) +
                padded(row.traditional, w) + QStringLiteral("\r\n");
    }
    return text;
}

CharacterQueryResult characterQuery(const QString &input, CharacterQueryKind kind)
{
    if (input.isEmpty())
        return {{}, QStringLiteral("请输入至少一个字")};
    // The limit is in GBK bytes, so 200 bytes is the 100 two-byte characters the message names.
    if (gbkLength(input) > 200)
        return {{}, QStringLiteral("输入的文字不能超过100个")};
    QString result;
    for (const QString &c : textCharacters(input)) {
        // Spaces are kept as separators, while other ASCII characters get no result at all.
        if (c == QStringLiteral(" "))
            result += u' ';
        else if (c.front().unicode() >= 0x80)
            result += c + u'(' +
                      (kind == CharacterQueryKind::Element ? fiveElement(c) : QString::number(kangxiStrokes(c))) + u')';
    }
    return {result, {}};
}

QString printableListPage(const QString &namesText)
{
    QString page = QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>名字列表</title>\r\n"
        // Lines break between names only, never inside one.
        "<style>p { word-break: keep-all; overflow-wrap: normal; }</style>\r\n"
        "</head>\r\n<body>\r\n<p><font size=\"2\">名字列表</font></p>\r\n</body>\r\n</html>\r\n");
    // The placeholder occurs twice, as title and as paragraph, and both are replaced with the
    // escaped names text.
    return page.replace(QStringLiteral("名字列表"), esc(namesText));
}

QString nothingToPrintMessage()
{
    return QStringLiteral("没有可打印的内容,请生成名字后再打印");
}

} // namespace lumio
