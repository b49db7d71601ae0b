/*
 * Checks the static character and surname pages under content/P20111229 against the program's
 * tables: character data, five-grid numerology, and the page-name and page-path functions. The
 * index files are read from Qt resources as UTF-8 with CRLF line ends, while the pages are read
 * from the source tree as GBK. The 1-based position of each index line determines its page file
 * name.
 */
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "namescience/CharacterData.h"
#include "namescience/Numerology.h"
#include "scoring/ScoringIndex.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace lumio;

namespace {

const QString kFolder = QStringLiteral(LUMIO_SOURCE_DIR "/content/P20111229");

// An unreadable file gives an empty string, so the next contains check fails and names the index
// line.
QString readPage(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromGbk(file.readAll()) : QString();
}

// Splits on CRLF. The split always returns at least one element, so last() is valid even for an
// empty file, and removing a final empty element drops only the piece after a trailing CRLF. A
// missing resource gives an empty list.
QStringList indexLines(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The text of a row "<th>label</th><td>value</td>" of an attribute table.
QString cell(const QString &page, const QString &label)
{
    const QRegularExpression row(QStringLiteral("<th>") + QRegularExpression::escape(label) +
                                 QStringLiteral("</th><td[^>]*>([^<]*)</td>"));
    return row.match(page).captured(1);
}

} // namespace

class TestScoringContent : public QObject
{
    Q_OBJECT

private slots:
    // Every indexed page exists, is GBK with the declared charset, and says what the program computes.
    void characterPagesMatchTheTables()
    {
        // Each line is "<character>|<n>.html", with n the 1-based line number. It is split at the
        // last bar and checked against characterPageName and the page's charset, heading and
        // attribute cells.
        const QStringList lines = indexLines(QStringLiteral(":/data/char_index.txt"));
        QVERIFY(lines.size() > 20000);
        QCOMPARE(characterIndexSize(), lines.size());
        int n = 0;
        for (const QString &line : lines) {
            ++n;
            const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
            const QString c = line.left(bar);
            QCOMPARE(line.mid(bar + 1), QString::number(n) + QStringLiteral(".html"));
            QCOMPARE(characterPageName(c), line.mid(bar + 1));
            const QString page = readPage(kFolder + QStringLiteral("/html3/") + line.mid(bar + 1));
            QVERIFY2(page.contains(QStringLiteral("charset=gb2312")), qPrintable(line));
            QVERIFY2(page.contains(QStringLiteral("<div class=\"zi\">") + c + QStringLiteral("</div>")),
                     qPrintable(line));
            const CharacterInfo info = characterInfo(c);
            const QString kangxi = cell(page, QStringLiteral("康熙笔画"));
            // A stroke count of 0 or a five element of 未 means the table has no value, so that
            // cell is not checked. An empty traditional form means the 繁体 cell must show the
            // character itself.
            if (info.kangxiStrokes > 0)
                QVERIFY2(kangxi.startsWith(QString::number(info.kangxiStrokes) + QStringLiteral("（")),
                         qPrintable(line + QLatin1Char(' ') + kangxi));
            if (info.simplifiedStrokes > 0)
                QCOMPARE(cell(page, QStringLiteral("简体笔画")), QString::number(info.simplifiedStrokes));
            if (info.fiveElement != QStringLiteral("未"))
                QCOMPARE(cell(page, QStringLiteral("五行")), info.fiveElement);
            QCOMPARE(cell(page, QStringLiteral("繁体")), info.traditional.isEmpty() ? c : info.traditional);
        }
    }

    void pagesOfKnownCharacters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("kangxi");
        QTest::addColumn<QString>("gloss");
        // The Kangxi cell is compared as exact text. An empty gloss means only that the English
        // gloss cell must be non-empty.
        QTest::newRow("王") << QStringLiteral("王") << QStringLiteral("4（按本字计，部首“玉”）")
                            << QStringLiteral("king, ruler; royal; surname");
        QTest::newRow("欧 from its traditional form")
            << QStringLiteral("欧") << QStringLiteral("15（按繁体“歐”计，部首“欠”）") << QString();
        QTest::newRow("泽 counts its water radical as 水")
            << QStringLiteral("泽") << QStringLiteral("17（按繁体“澤”计，部首“水”）") << QString();
    }
    void pagesOfKnownCharacters()
    {
        QFETCH(QString, character);
        QFETCH(QString, gloss);
        const QString page = readPage(kFolder + QStringLiteral("/html3/") + characterPageName(character));
        QTEST(cell(page, QStringLiteral("康熙笔画")), "kangxi");
        if (!gloss.isEmpty())
            QCOMPARE(cell(page, QStringLiteral("英文释义（仅供参考）")), gloss);
        else
            QVERIFY(!cell(page, QStringLiteral("英文释义（仅供参考）")).isEmpty());
    }

    // Every character a generation run can produce has a page.
    void candidateCharactersIndexed()
    {
        // The parameters must be loaded before generationParameters() lists the male and female
        // candidate characters.
        loadGenerationParameters();
        const QStringList chars = generationParameters().maleCharacters() + generationParameters().femaleCharacters();
        QVERIFY(chars.size() > 100);
        for (const QString &c : chars)
            QVERIFY2(!characterPageName(c).isEmpty(), qPrintable(c));
    }

    void surnamePages()
    {
        // Lines are "|<surname>|2009_05_27_<n>.htm", with an empty first field and n the line
        // number. A GBK length of 2 is a one-character surname and 4 a two-character one, and at
        // least 50 of the latter are required. Each surname must be linked from page3/index.htm.
        const QStringList lines = indexLines(QStringLiteral(":/data/surname_index.txt"));
        QVERIFY(lines.size() >= 500);
        QCOMPARE(surnameIndexSize(), lines.size());
        QCOMPARE(lines.first(), QStringLiteral("|赵|2009_05_27_1.htm"));
        const QString list = readPage(kFolder + QStringLiteral("/page3/index.htm"));
        QVERIFY(list.contains(QStringLiteral("charset=gb2312")));
        int n = 0, compound = 0;
        for (const QString &line : lines) {
            ++n;
            const QStringList f = line.split(QLatin1Char('|'));
            QCOMPARE(f.size(), 3);
            const QString surname = f[1];
            QVERIFY(gbkLength(surname) == 2 || gbkLength(surname) == 4);
            compound += gbkLength(surname) == 4;
            QCOMPARE(f[2], QStringLiteral("2009_05_27_%1.htm").arg(n));
            QCOMPARE(surnamePageName(surname), f[2]);
            QVERIFY(list.contains(QStringLiteral("<a href=\"") + f[2] + QStringLiteral("\">") + surname +
                                  QStringLiteral("</a>")));
            const QString page = readPage(kFolder + QStringLiteral("/page3/") + f[2]);
            QVERIFY2(page.contains(QStringLiteral("<h1>") + surname + QStringLiteral("姓</h1>")), qPrintable(line));
            // The 天格 cell must show the value fiveGrids gives for the surname with the given name
            // 一, followed by its grid element and luck class in full-width parentheses.
            const int heaven = fiveGrids(surname, QStringLiteral("一")).heaven;
            QCOMPARE(cell(page, QStringLiteral("天格")),
                     QStringLiteral("%1（%2，%3）").arg(heaven).arg(gridElement(heaven), luckClass(heaven)));
        }
        QVERIFY(compound >= 50);
    }

    // Empty strings, multi-character strings and "|" fall back to the html2 folder for characters.
    // An unknown or empty surname falls back to page3/index.htm. html2/index.htm must exist so the
    // character fallback leads to a real page.
    void paths()
    {
        QCOMPARE(characterPagePath(QStringLiteral("王")),
                 QStringLiteral("/P20111229/html3/") + characterPageName(QStringLiteral("王")));
        QCOMPARE(characterPagePath(QString()), QStringLiteral("/P20111229/html2/"));
        QCOMPARE(characterPagePath(QStringLiteral("ab")), QStringLiteral("/P20111229/html2/"));
        QCOMPARE(characterPagePath(QStringLiteral("|")), QStringLiteral("/P20111229/html2/"));
        QCOMPARE(surnamePagePath(QStringLiteral("欧阳")),
                 QStringLiteral("/P20111229/page3/") + surnamePageName(QStringLiteral("欧阳")));
        QCOMPARE(surnamePagePath(QStringLiteral("张三")), QStringLiteral("/P20111229/page3/index.htm"));
        QCOMPARE(surnamePagePath(QString()), QStringLiteral("/P20111229/page3/index.htm"));
        QVERIFY(QFile::exists(kFolder + QStringLiteral("/html2/index.htm")));
    }
};

QTEST_GUILESS_MAIN(TestScoringContent)
#include "tst_scoringcontent.moc"
