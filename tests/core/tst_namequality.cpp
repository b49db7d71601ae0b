#include "filters/ResultFilter.h"
#include "namescience/NameQuality.h"

#include <QTest>

using namespace lumio;
using namespace Qt::StringLiterals;

// The name-quality checks on real names, each showing one finding (or none).
class TestNameQuality : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("rare");       // the flagged characters
        QTest::addColumn<QString>("polyphonic"); // characters listed as 多音字
        QTest::addColumn<QString>("tones");
        QTest::addColumn<QString>("flaggedWord"); // a 谐音不雅 word that must be found
        QTest::addColumn<bool>("flagged");

        QTest::newRow("杜子腾") << u"杜"_s << u"子腾"_s << QString() << QString() << u"4-3-2"_s << u"肚子疼"_s << true;
        QTest::newRow("范统") << u"范"_s << u"统"_s << QString() << QString() << u"4-3"_s << u"饭桶"_s << true;
        QTest::newRow("杨伟") << u"杨"_s << u"伟"_s << QString() << QString() << u"2-3"_s << u"阳痿"_s << true;
        QTest::newRow("王小明") << u"王"_s << u"小明"_s << QString() << QString() << u"2-3-2"_s << QString() << false;
        QTest::newRow("刘䶮") << u"刘"_s << u"䶮"_s << u"䶮"_s << QString() << u"2-3"_s << QString() << true;
        QTest::newRow("traditional form")
            << u"王"_s << u"華"_s << u"華"_s << QString() << u"2-2"_s << QString() << true;
        QTest::newRow("王乐乐") << u"王"_s << u"乐乐"_s << QString() << u"乐"_s << u"2-4-4"_s << QString() << false;
        QTest::newRow("王明阳") << u"王"_s << u"明阳"_s << QString() << QString() << u"2-2-2"_s << QString() << false;
        QTest::newRow("surname reading 曾")
            << u"曾"_s << u"小明"_s << QString() << QString() << u"1-3-2"_s << QString() << false;
    }
    void names()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, rare);
        QFETCH(QString, polyphonic);
        QFETCH(QString, tones);
        QFETCH(QString, flaggedWord);
        QFETCH(bool, flagged);

        const NameQuality q = checkNameQuality(surname, given);
        QCOMPARE(q.name, surname + given);
        QString rareChars, polyChars;
        for (const RareCharacter &r : q.rare)
            rareChars += r.character;
        for (const PolyphonicCharacter &p : q.polyphonic)
            polyChars += p.character;
        QCOMPARE(rareChars, rare);
        QCOMPARE(polyChars, polyphonic);
        QCOMPARE(q.tones, tones);
        if (!flaggedWord.isEmpty()) {
            const auto it = std::find_if(q.homophones.cbegin(), q.homophones.cend(),
                                         [&](const Homophone &h) { return h.word == flaggedWord; });
            QVERIFY2(it != q.homophones.cend(), qPrintable(q.findings().join(u'\n')));
            QVERIFY(it->flagged());
        }
        QCOMPARE(q.isFlagged(), flagged);
        // The fast test of the list filter agrees with the full checks.
        const NameQualityFlags f = nameQualityFlags(surname, given);
        QCOMPARE(f.rare, q.hasRareCharacter());
        QCOMPARE(f.vulgarHomophone, q.hasVulgarHomophone());
    }

    void findingTexts()
    {
        const NameQuality tones = checkNameQuality(u"王"_s, u"明阳"_s);
        QVERIFY2(tones.toneNotes.join(u'|').contains(u"都是第二声"_s), qPrintable(tones.toneNotes.join(u'|')));

        const NameQuality le = checkNameQuality(u"王"_s, u"乐乐"_s);
        QCOMPARE(le.polyphonic.size(), 1);
        QCOMPARE(le.polyphonic.first().readings, (QStringList{u"lè"_s, u"yuè"_s}));
        // The user's choice of reading feeds the other checks: 好 is hǎo by default.
        QCOMPARE(checkNameQuality(u"王"_s, u"好"_s).tones, u"2-3"_s);
        QCOMPARE(checkNameQuality(u"王"_s, u"好"_s, {QString(), u"hao4"_s}).tones, u"2-4"_s);

        const NameQuality traditional = checkNameQuality(u"王"_s, u"華"_s);
        QCOMPARE(traditional.rare.first().standardForm, u"华"_s);
        QVERIFY(traditional.rare.first().finding.startsWith(u"生僻字："_s));
        QVERIFY(traditional.rare.first().finding.contains(u"可能无法办理户口登记"_s));

        // 欧阳馨懿: 8 + 6 + 20 + 22 simplified strokes.
        const NameQuality long_ = checkNameQuality(u"欧阳"_s, u"馨懿"_s);
        QCOMPARE(long_.strokes, 56);
        QVERIFY(!long_.strokeNote.isEmpty());
        QVERIFY(checkNameQuality(u"王"_s, u"小明"_s).strokeNote.isEmpty());

        // Every check is listed, with "无" where it finds nothing.
        const QList<QualityCheck> checks = qualityChecks(checkNameQuality(u"王"_s, u"小明"_s));
        QCOMPARE(checks.size(), 5);
        QCOMPARE(checks.at(0).title, u"生僻字"_s);
        QCOMPARE(checks.at(0).findings, QStringList{u"无"_s});
        QCOMPARE(checks.at(2).title, u"声调（2-3-2）"_s);
        QCOMPARE(checks.at(4).title, u"笔画（共15画）"_s);
    }

    // "排除生僻字" and "排除谐音不雅" of the list filter, alone and together with a tab's conditions.
    void filterOptions()
    {
        ResultRows rows;
        for (const QString &name : {u"杜小明"_s, u"杜子腾"_s, u"杜䶮"_s, u"杜明"_s})
            rows.append(ResultRow{QString(), name, {}, {}, {}, {}, {}, {}});
        const auto kept = [&rows](const FilterConditions &c) {
            QStringList names;
            const auto filtered = filterRows(rows, listRowTest(c, u"杜"_s, {})); // kept alive through the loop
            for (const ResultRow &r : *filtered)
                names.append(r.cell(1));
            return names.join(u',');
        };
        FilterConditions c;
        QCOMPARE(kept(c), u"杜小明,杜子腾,杜䶮,杜明"_s);
        c.excludeRare = true;
        QCOMPARE(kept(c), u"杜小明,杜子腾,杜明"_s);
        c.excludeVulgarHomophone = true;
        QCOMPARE(kept(c), u"杜小明,杜明"_s);
        c.excludeRare = false;
        QCOMPARE(kept(c), u"杜小明,杜䶮,杜明"_s);
        c.text = u"明"_s;
        QCOMPARE(kept(c), u"杜小明,杜明"_s);
    }
};

QTEST_GUILESS_MAIN(TestNameQuality)
#include "tst_namequality.moc"
