/*
 * Tests how name-attribute tables and pages are built and escaped, how favourites are exported as
 * text, how character queries are limited and formatted, and how the favourites list file behaves.
 * The list-file tests cover adding, removing and clearing names, reading foreign encodings,
 * recovering from damaged content, refusing unreadable or unwritable paths, and concurrent
 * writers. Test functions share one temporary folder (`m_dir`), so files one test leaves behind
 * stay there for later tests unless a test uses its own folder or its own file name. The anonymous
 * helpers build name lists, read and write raw bytes, and pull link targets out of generated HTML.
 */
#include "base/GbkText.h"
#include "favourites/NameAttributes.h"
#include "generation/FavouritesFile.h"
#include "namescience/CharacterData.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <thread>

using namespace lumio;

namespace {

// Builds n names from the surname 王 and two characters taken from a 19-character string at indexes
// i%19 and (i/19)%19. Names stay distinct for n up to 361. For example, i=20 gives 王华华.
QStringList numberedNames(int n)
{
    QStringList names;
    const QString given = QStringLiteral("明华伟芳秀英敏静丽强磊军洋勇艳杰娟涛超");
    for (int i = 0; i < n; ++i)
        names.append(QStringLiteral("王") + given.at(i % given.size()) + given.at((i / given.size()) % given.size()));
    return names;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any previous content and reports success only if every byte was written.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The hrefs of a page, in order.
QStringList hrefs(const QString &html)
{
    QStringList out;
    // Static, so the pattern is compiled once; only double-quoted href values are captured.
    static const QRegularExpression re(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = re.globalMatch(html); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

} // namespace

// Test functions run in declaration order and share `m_dir`, which lives as long as this object.
class TestDetails : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Rows follow 25 names per page. For example, 51 names gives 3 pages, and page 2 shows indexes
    // 25 to 49 with both buttons enabled. With 0 names there are 0 pages, yet page 1 is shown and
    // an asked-for page 2 falls back to it.
    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("shownPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("0 names") << 0 << 1 << 1 << 0 << 0 << 0 << false << false;
        QTest::newRow("0 names, page 2 asked") << 0 << 2 << 1 << 0 << 0 << 0 << false << false;
        QTest::newRow("25 names") << 25 << 1 << 1 << 1 << 0 << 25 << false << false;
        QTest::newRow("26 names p1") << 26 << 1 << 1 << 2 << 0 << 25 << false << true;
        QTest::newRow("26 names p2") << 26 << 2 << 2 << 2 << 25 << 1 << true << false;
        QTest::newRow("50 names p2") << 50 << 2 << 2 << 2 << 25 << 25 << true << false;
        QTest::newRow("51 names p2") << 51 << 2 << 2 << 3 << 25 << 25 << true << true;
    }
    void paging()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        const QStringList names = numberedNames(count);
        const AttributePaging p = attributePaging(names, page);
        QTEST(p.page, "shownPage");
        QTEST(p.pages, "pages");
        QFETCH(int, first);
        QFETCH(int, rows);
        // The page's names must be exactly this slice of the input, in input order.
        QCOMPARE(p.names, names.mid(first, rows));
        QTEST(p.previousEnabled, "prev");
        QTEST(p.nextEnabled, "next");
        // The caption is built from the returned values, so for 0 names it must read 1 / 0.
        QCOMPARE(p.caption, QStringLiteral("查看各名字属性 (当前页 %1 / 总页数 %2) ").arg(p.page).arg(p.pages));
    }

    void rowCells()
    {
        CharacterFactsCache cache;
        // A compound surname and 堃, a GBK character outside GB2312 (its simplified count comes from Unihan).
        const NameAttributeRow row = NameAttributeRow::of(QStringLiteral("欧阳堃"), cache);
        QCOMPARE(row.characters, QStringList({QStringLiteral("欧"), QStringLiteral("阳"), QStringLiteral("堃")}));
        QCOMPARE(row.pinyin, QStringLiteral("欧(%1)阳(%2)堃(%3)")
                                 .arg(plainPinyin(QStringLiteral("欧")), plainPinyin(QStringLiteral("阳")),
                                      plainPinyin(QStringLiteral("堃"))));
        // Only 堃 has a fixed expected count; the other two counts come from the same function, so
        // the row checks how cells are composed rather than the data.
        QCOMPARE(simplifiedStrokes(QStringLiteral("堃")), 11);
        const int s1 = simplifiedStrokes(QStringLiteral("欧")), s2 = simplifiedStrokes(QStringLiteral("阳"));
        // Each character is followed by its count in parentheses, with no separator between
        // characters.
        QCOMPARE(row.simplified, QStringLiteral("欧(%1)阳(%2)堃(11)").arg(s1).arg(s2));
        QCOMPARE(row.simplifiedTotal, s1 + s2 + 11);
        const int k = kangxiStrokes(QStringLiteral("欧")) + kangxiStrokes(QStringLiteral("阳")) +
                      kangxiStrokes(QStringLiteral("堃"));
        QCOMPARE(row.kangxiTotal, k);
        // The traditional cell starts with the traditional form 歐 followed by the five-element
        // value of the simplified 欧.
        QVERIFY(row.traditional.startsWith(QStringLiteral("歐(") + fiveElement(QStringLiteral("欧")) + u')'));

        const QString html = row.html(AttributeTableKind::Attributes);
        QVERIFY(html.contains(QStringLiteral("<font color=\"#C0C0C0\">总:%1</font>").arg(s1 + s2 + 11)));
        // Each table kind uses its own icon: Attributes uses arrow_200.gif and Favourites uses
        // button_prvs.gif.
        QVERIFY(html.contains(QStringLiteral("arrow_200.gif")));
        QVERIFY(row.html(AttributeTableKind::Favourites).contains(QStringLiteral("button_prvs.gif")));
        // A row has exactly six cells.
        QCOMPARE(html.count(QStringLiteral("<td")), 6);
    }

    void pageLayoutAndEscaping()
    {
        // Markup characters and link delimiters in names must neither break the page nor the links.
        const QStringList names = {QStringLiteral("王<b>"), QStringLiteral("李&明"), QStringLiteral("张#1?x=y"),
                                   QStringLiteral("王明")};
        const QByteArray bytes = nameAttributePageBytes(names, AttributeTableKind::Favourites);
        // The page is produced as GBK bytes, so it is decoded before any text is matched.
        const QString html = fromGbk(bytes);
        QVERIFY(html.contains(QStringLiteral("charset=gb2312")));
        QVERIFY(html.contains(QStringLiteral("<table border=\"0\" width=\"950\" id=\"table1\" cellspacing=\"1\" "
                                             "style=\"font-size: 10pt\">")));
        QVERIFY(html.contains(QStringLiteral("<font color=\"#FEA010\">删除自选</font>")));
        QVERIFY(html.contains(QStringLiteral("<td colspan=\"6\" width=\"919\"><hr size=\"1\"></td>")));
        // A name's markup must not reach the page as live tags; each character is escaped inside
        // its own per-character cell, hence the expected "&lt;(" and "&amp;(".
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(html.contains(QStringLiteral("&lt;(")));
        QVERIFY(html.contains(QStringLiteral("&amp;(")));

        // Every ok.htm link, resolved as the browser resolves it against the page, gives its name back.
        const QUrl page = QUrl::fromLocalFile(path(QStringLiteral("namelist2.htm")));
        QStringList linked;
        for (const QString &href : hrefs(html)) {
            // A raw '#' would start a fragment and a raw '&' would start another parameter or an
            // entity, so neither may appear in any href.
            QVERIFY2(!href.contains(u'#') && !href.contains(u'&'), qPrintable(href));
            const QUrl url = page.resolved(QUrl(href));
            // ok.htm links carry the name, and every other link must carry a non-empty WORD
            // parameter.
            if (href.startsWith(QStringLiteral("ok.htm")))
                linked.append(linkParameter(url, QStringLiteral("name")));
            else
                QVERIFY(!linkParameter(url, QStringLiteral("WORD")).isEmpty());
        }
        // There must be one ok.htm link per name, in the same order as the names.
        QCOMPARE(linked, names);
    }

    void exportText()
    {
        const QStringList four = {QStringLiteral("欧阳明月"), QStringLiteral("王明")};
        // Each line ends in CR LF, so two names split into three parts, the last of them empty.
        const QStringList lines = favouritesExportText(four, true).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.last().isEmpty());
        CharacterFactsCache cache;
        const NameAttributeRow row = NameAttributeRow::of(QStringLiteral("王明"), cache);
        const auto pad = [](const QString &s, int w) -> QString {
            // Pads by gbkLength, not by character count, and never by a negative amount.
            return s + QString(std::max<qsizetype>(0, w - gbkLength(s)), u' ');
        };
        // Because one name in the list has four characters, the columns are 10, 30, 26, 26 and 26
        // wide.
        QCOMPARE(lines.at(1), pad(QStringLiteral("王明"), 10) + pad(row.pinyin, 30) + pad(row.simplified, 26) +
                                  pad(row.kangxi, 26) + pad(row.traditional, 26));
        // The first line fills exactly 118 columns, so no field in it overflows.
        QCOMPARE(gbkLength(lines.at(0)), 10 + 30 + 26 + 26 + 26);

        const QStringList two = favouritesExportText({QStringLiteral("王明")}, true).split(QStringLiteral("\r\n"));
        // With only short names, the columns narrow to 10, 24, 20, 20 and 20.
        QCOMPARE(two.at(0), pad(QStringLiteral("王明"), 10) + pad(row.pinyin, 24) + pad(row.simplified, 20) +
                                pad(row.kangxi, 20) + pad(row.traditional, 20));
        // A field longer than its width is never cut.
        const QString longName = QStringLiteral("王明明明明明");
        // The six-character name is wider than its 10-column field, so the pinyin cell, which
        // starts with 王, follows it with no space in between.
        QVERIFY(favouritesExportText({longName}, true).startsWith(longName + u'王'));
        // Without attributes, each name is written alone on its own CR LF line.
        QCOMPARE(favouritesExportText(four, false), QStringLiteral("欧阳明月\r\n王明\r\n"));
        // An empty list gives an empty string, not a lone line ending.
        QCOMPARE(favouritesExportText({}, true), QString());
    }

    // The rows fit one budget in which a BMP han character costs 2, a four-byte character 4 and a
    // letter 1: 100×2, 50×4 and 200×1 are accepted, and one unit more is refused.
    void characterQueries_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("refused");
        const QString hundred = QString(100, QChar(0x738B)); // 王
        // U+20000 is stored as a surrogate pair, two QChars.
        const QString astral = QString::fromUcs4(U"\U00020000");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("100 characters") << hundred << false;
        QTest::newRow("101 characters") << hundred + QStringLiteral("明") << true;
        QTest::newRow("50 four-byte characters") << astral.repeated(50) << false;
        QTest::newRow("51 four-byte characters") << astral.repeated(51) << true;
        QTest::newRow("200 letters") << QString(200, u'a') << false;
        QTest::newRow("201 letters") << QString(201, u'a') << true;
    }
    void characterQueries()
    {
        QFETCH(QString, input);
        QFETCH(bool, refused);
        const CharacterQueryResult r = characterQuery(input, CharacterQueryKind::Element);
        QCOMPARE(!r.error.isEmpty(), refused);
        // Empty input has its own message, and every over-limit input gets the 100-character
        // message, letters included.
        if (input.isEmpty())
            QCOMPARE(r.error, QStringLiteral("请输入至少一个字"));
        else if (refused)
            QCOMPARE(r.error, QStringLiteral("输入的文字不能超过100个"));
    }

    void characterQueryText()
    {
        const QString ming = fiveElement(QStringLiteral("明"));
        // Spaces are kept, while letters and digits are dropped from the result.
        QCOMPARE(characterQuery(QStringLiteral("王 明ab1"), CharacterQueryKind::Element).result,
                 QStringLiteral("王(%1) 明(%2)").arg(fiveElement(QStringLiteral("王")), ming));
        // Runs of spaces are kept as they are.
        QCOMPARE(characterQuery(QStringLiteral("王  明"), CharacterQueryKind::Kangxi).result,
                 QStringLiteral("王(4)  明(8)"));
        // A four-byte character stays whole.
        const QString astral = QString::fromUcs4(U"\U00020000");
        // A surrogate pair is treated as one character with one count.
        QCOMPARE(characterQuery(astral, CharacterQueryKind::Kangxi).result,
                 astral + QStringLiteral("(%1)").arg(kangxiStrokes(astral)));
        // Input with no han characters gives an empty result.
        QCOMPARE(characterQuery(QStringLiteral("abc"), CharacterQueryKind::Kangxi).result, QString());
    }

    void printablePage()
    {
        const QString html = printableListPage(QStringLiteral("王明 李<i>华 张&伟"));
        // The escaped list appears twice, once in the title and once in the body.
        QCOMPARE(html.count(QStringLiteral("王明 李&lt;i&gt;华 张&amp;伟")), 2);
        QVERIFY(html.contains(QStringLiteral("<title>王明 李&lt;i&gt;华 张&amp;伟</title>")));
        // The page carries no fixed heading of its own.
        QVERIFY(!html.contains(QStringLiteral("名字列表")));
        QVERIFY(html.contains(QStringLiteral("charset=gb2312")));
        // A line may end between two names only.
        QVERIFY(html.contains(QStringLiteral("word-break: keep-all")));
    }

    void supportFiles()
    {
        const QString dir = m_dir.path() + QStringLiteral("/support/");
        QDir().mkpath(dir);
        // Writes ok.htm, zidian.htm and the two icons into an existing folder.
        QVERIFY(writeAttributeSupportFiles(dir));
        QVERIFY(fromGbk(readAll(dir + QStringLiteral("ok.htm"))).contains(QStringLiteral("<title>自选列表</title>")));
        QVERIFY(
            fromGbk(readAll(dir + QStringLiteral("zidian.htm"))).contains(QStringLiteral("<title>查找字典中</title>")));
        for (const QString &icon : {QStringLiteral("arrow_200.gif"), QStringLiteral("button_prvs.gif")}) {
            const QByteArray gif = readAll(dir + icon);
            // Each icon is a 255-byte GIF89a whose header gives a 15 by 15 size in little-endian
            // order and which ends with the GIF trailer ';'.
            QCOMPARE(gif.size(), 255);
            QVERIFY(gif.startsWith("GIF89a\x0F\x00\x0F\x00"));
            QVERIFY(gif.endsWith(';'));
        }
        QVERIFY(readAll(dir + QStringLiteral("arrow_200.gif")) != readAll(dir + QStringLiteral("button_prvs.gif")));
        // Fails when the target folder does not exist.
        QVERIFY(!writeAttributeSupportFiles(m_dir.filePath(QStringLiteral("missing/"))));
    }

    void favouritesAddRemove()
    {
        // The last argument chooses the gender part of the file name: true gives 男 and false gives
        // 女.
        const QString boy = FavouritesFile::pathFor(m_dir.path() + u'/', QStringLiteral("王"), true);
        const QString girl = FavouritesFile::pathFor(m_dir.path() + u'/', QStringLiteral("王"), false);
        QVERIFY(boy.endsWith(QStringLiteral("/王_男_真_Name.txt")));
        QVERIFY(girl.endsWith(QStringLiteral("/王_女_真_Name.txt")));
        FavouritesFile file(boy);
        // A list file that does not exist reads with encoding None.
        QCOMPARE(file.read().encoding, FavouritesEncoding::None);
        Result<FavouritesChange> c = file.add(QStringLiteral("王明月"));
        QVERIFY(c && c->changed);
        c = file.add(QStringLiteral("王明"));
        QVERIFY(c && c->changed);
        QCOMPARE(c->count, 2);
        // Adding a duplicate still succeeds but reports no change.
        c = file.add(QStringLiteral("王明"));
        QVERIFY(c && !c->changed);
        c = file.remove(QStringLiteral("王明"));
        QVERIFY(c && c->changed);
        // The rewritten list is GBK with CR LF after every name.
        QCOMPARE(readAll(boy), toGbk(QStringLiteral("王明月\r\n")));
        // Operations on the boy list never create the girl list.
        QVERIFY(!QFile::exists(girl));
        QVERIFY(FavouritesFile(girl).add(QStringLiteral("王芳")));
        // A separate object on the same path sees what another object wrote.
        QCOMPARE(FavouritesFile(girl).names(), QStringList{QStringLiteral("王芳")});
        c = file.clear();
        QVERIFY(c);
        QCOMPARE(readAll(boy), QByteArray());
        QCOMPARE(c->count, 0);

        // One limit for a name, checked on the way in: what is added is never called damaged later.
        const QString longest = QStringLiteral("王") + QString(FavouritesFile::maxNameLength - 1, u'明');
        QVERIFY(file.add(longest));
        QVERIFY(file.add(QStringLiteral("王芳")));
        QVERIFY(!file.read().damaged);
        // Refused inputs are one character over the limit, a very long string, and names holding
        // U+202E (right-to-left override), U+200B (zero-width space) or U+FEFF (byte order mark).
        for (const QString &bad : {QString(longest + u'明'), QString(5000, u'明'), QStringLiteral("王\u202E明"),
                                   QStringLiteral("王\u200B明"), QStringLiteral("王\uFEFF明")}) {
            const Result<FavouritesChange> refused = file.add(bad);
            QVERIFY(!refused);
            QCOMPARE(refused.error().kind, ErrorKind::BadInput);
            QVERIFY(!errorText(refused.error()).isEmpty());
        }
        // Refused adds leave the list as it was.
        QCOMPARE(file.names(), (QStringList{longest, QStringLiteral("王芳")}));
    }

    void favouritesForeignEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        // The text mixes CR LF, LF and CR line ends, blank lines and padded names; every encoding
        // must give the same four trimmed names.
        const QString text = QStringLiteral("王明\r\n  李华 \n\n张伟\r欧阳");
        QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
        QTest::newRow("utf-8") << text.toUtf8() << QStringLiteral("utf-8");
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << QStringLiteral("utf-8");
        // The byte order mark is prepended by hand, and both UTF-16 byte orders report the same
        // name.
        QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE") + QByteArray(le(text)) << QStringLiteral("utf-16");
        QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF") + QByteArray(be(text)) << QStringLiteral("utf-16");
        QTest::newRow("gb18030") << toGbk(text) << QStringLiteral("gb18030");
    }
    void favouritesForeignEncodings()
    {
        QFETCH(QByteArray, bytes);
        const QString p = path(QStringLiteral("foreign.txt"));
        // Every data row reuses the same path, and writeRaw truncates it, so each row starts from
        // its own bytes.
        QVERIFY(writeRaw(p, bytes));
        FavouritesFile file(p);
        const FavouritesContent content = file.read();
        QTEST(favouritesEncodingName(content.encoding), "encoding");
        QVERIFY(!content.damaged);
        const QStringList names = {QStringLiteral("王明"), QStringLiteral("李华"), QStringLiteral("张伟"),
                                   QStringLiteral("欧阳")};
        QCOMPARE(content.names, names);
        // A duplicate changes nothing and leaves the file as it was; a real change writes GB18030 CR LF.
        QVERIFY(file.add(QStringLiteral("李华")));
        QCOMPARE(readAll(p), bytes);
        QVERIFY(file.add(QStringLiteral("王芳")));
        QCOMPARE(readAll(p), toGbk(names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n王芳\r\n")));
        // After a real change, the file is read back as GB18030.
        QCOMPARE(favouritesEncodingName(file.read().encoding), QStringLiteral("gb18030"));
    }

    void favouritesDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("clean");
        // A line of NUL bytes is dropped, and the names around it are kept.
        QTest::newRow("NUL bytes") << toGbk(QStringLiteral("王明\r\n")) + QByteArray("\0\0\r\n", 4) +
                                          toGbk(QStringLiteral("李华\r\n"))
                                   << QStringList{QStringLiteral("王明"), QStringLiteral("李华")};
        // A line whose bytes cannot be decoded is dropped, and the final name is still read
        // without a trailing line end.
        QTest::newRow("undecodable") << toGbk(QStringLiteral("王明\r\n")) + QByteArray("\x81\x20\r\n") +
                                            toGbk(QStringLiteral("李华"))
                                     << QStringList{QStringLiteral("王明"), QStringLiteral("李华")};
        // A line far too long for a name is not one.
        const QByteArray big = toGbk(QStringLiteral("王明\r\n")) + QByteArray(1024 * 1024, 'x') + "\r\n";
        QTest::newRow("overlong line") << big << QStringList{QStringLiteral("王明")};
    }
    void favouritesDamaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, clean);
        // A folder of its own, so the damaged-copy count at the end sees only this test's files.
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("王_男_真_Name.txt"));
        QVERIFY(writeRaw(p, bytes));
        FavouritesFile file(p);
        const FavouritesContent content = file.read();
        QVERIFY(content.damaged);
        QCOMPARE(content.names, clean);
        // The first change after damage keeps a copy of the original bytes beside the list, named
        // with a ".damaged-" suffix, and then writes only the clean names.
        const Result<FavouritesChange> c = file.add(QStringLiteral("王芳"));
        QVERIFY(c && c->changed);
        QVERIFY(c->damagedCopy.contains(QStringLiteral("王_男_真_Name.txt.damaged-")));
        QCOMPARE(readAll(c->damagedCopy), bytes);
        QCOMPARE(file.names(), clean + QStringList{QStringLiteral("王芳")});
        QVERIFY(!file.read().damaged);
        // Asking for the copy again does not make another one.
        QVERIFY(writeRaw(p, bytes));
        QCOMPARE(file.keepDamagedCopy(), c->damagedCopy);
        // Exactly one copy exists afterwards.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}).size(), 1);
    }

    void favouritesUnreadableAndUnwritable()
    {
        // A directory where the file should be: it exists but cannot be read, so it is never written.
        const QString p = path(QStringLiteral("dir_Name.txt"));
        QVERIFY(QDir().mkpath(p));
        FavouritesFile file(p);
        // The path exists but cannot be read as a file.
        QVERIFY(!file.read().readable);
        const Result<FavouritesChange> c = file.add(QStringLiteral("王明"));
        QVERIFY(!c);
        // The error text names the path in native separators.
        QVERIFY(errorText(c.error()).contains(QDir::toNativeSeparators(p)));
        // Clearing is refused as well, and the directory stays in place.
        QVERIFY(!file.clear());
        QVERIFY(QFileInfo(p).isDir());

        // A folder that is a file: the write fails, is reported and leaves nothing behind.
        QVERIFY(writeRaw(path(QStringLiteral("plain")), "x"));
        // The parent of this path is a plain file, so the list cannot be created.
        const QString q = path(QStringLiteral("plain/王_女_真_Name.txt"));
        const Result<FavouritesChange> d = FavouritesFile(q).add(QStringLiteral("王明"));
        QVERIFY(!d);
        QVERIFY(errorText(d.error()).contains(QDir::toNativeSeparators(q)));
        // The file standing in as the folder is left untouched.
        QCOMPARE(readAll(path(QStringLiteral("plain"))), QByteArray("x"));
    }

    void favouritesConcurrentAdds()
    {
        // Two writers that each read, change and write: the lock keeps every name.
        const QString p = path(QStringLiteral("shared_Name.txt"));
        // Each add uses a new FavouritesFile, so no object is shared between the threads; only the
        // file on disk and its lock are shared.
        const auto writer = [p](QChar mark) {
            for (int i = 0; i < 40; ++i)
                (void)FavouritesFile(p).add(QStringLiteral("王") + mark + QString::number(i));
        };
        std::thread a(writer, QChar(u'甲')), b(writer, QChar(u'乙'));
        a.join();
        b.join();
        // 80 is 2 writers × 40 names, and the marks 甲 and 乙 keep every name distinct.
        QCOMPARE(FavouritesFile(p).names().size(), 80);
        // The lock file is gone once both writers finish.
        QVERIFY(!QFile::exists(p + QStringLiteral(".lock")));
    }
};

QTEST_GUILESS_MAIN(TestDetails)
#include "tst_details.moc"
