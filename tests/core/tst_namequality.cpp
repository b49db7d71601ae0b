#include "filters/ResultFilter.h"
#include "namescience/NameQuality.h"

#include <QFile>
#include <QRegularExpression>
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
        // 䶮 is a standard character outside GBK: a mild note, not a flag; 龘 lies outside the table.
        QTest::newRow("刘䶮") << u"刘"_s << u"䶮"_s << u"䶮"_s << QString() << u"2-3"_s << QString() << false;
        QTest::newRow("王龘") << u"王"_s << u"龘"_s << u"龘"_s << QString() << u"2-2"_s << QString() << true;
        QTest::newRow("traditional form") << u"王"_s << u"華"_s << u"華"_s << u"華"_s << u"2-2"_s << QString() << true;
        QTest::newRow("王乐乐") << u"王"_s << u"乐乐"_s << QString() << u"乐"_s << u"2-4-4"_s << QString() << false;
        // Tones count: 杨 yáng is not 秧 yāng, 雅婷 yǎ tíng is not the dialect word 丫挺.
        QTest::newRow("杨子轩") << u"杨"_s << u"子轩"_s << QString() << QString() << u"2-3-1"_s << QString() << false;
        QTest::newRow("吴雅婷") << u"吴"_s << u"雅婷"_s << QString() << QString() << u"2-3-2"_s << QString() << false;
        // A common word is heard through one other tone (猪一群 zhū yī qún), a rare one is not.
        QTest::newRow("朱逸群") << u"朱"_s << u"逸群"_s << QString() << QString() << u"1-4-2"_s << u"猪一群"_s << true;
        // The start of a name flags only when its tones are the word's own: 刘子 is not 瘤子 (liú zi).
        QTest::newRow("刘子轩") << u"刘"_s << u"子轩"_s << QString() << QString() << u"2-3-1"_s << QString() << false;
        QTest::newRow("王明阳") << u"王"_s << u"明阳"_s << QString() << QString() << u"2-2-2"_s << QString() << false;
        QTest::newRow("surname reading 曾")
            << u"曾"_s << u"小明"_s << QString() << u"曾"_s << u"1-3-2"_s << QString() << false;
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
        QCOMPARE(rareChars, rare); // serious ones and the mild note alike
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
        QCOMPARE(f.initials, q.hasEmbarrassingInitials());
        // No English gloss reaches the texts a parent reads.
        const QString shown = q.findings().join(u'|');
        for (const Homophone &h : q.homophones)
            QVERIFY2(h.gloss.isEmpty() || !shown.contains(h.gloss), qPrintable(shown));
    }

    // Each kind of pun the checks hear, with a name each that went unflagged before: the strength (a warning or a
    // note), the category and the part of the name that sounds like the word.
    void punKinds_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("strength");

        // A strong word heard through a tone: 殷 yīn is not 淫 yín, but 淫荡 is heard.
        QTest::newRow("tone apart: 殷荡") << u"殷"_s << u"荡"_s << u"淫荡"_s << u"sex"_s << u"全名"_s << u"warning"_s;
        // A very common strong word is heard whatever the tones: 樊 fán 最 zuì, 犯罪 fàn zuì.
        QTest::newRow("any tones: 樊最") << u"樊"_s << u"最"_s << u"犯罪"_s << u"crime"_s << u"全名"_s << u"warning"_s;
        // A rarer strong word two tones away is a note, not a warning.
        QTest::newRow("faint: 杜桂") << u"杜"_s << u"桂"_s << u"赌鬼"_s << u"vice"_s << u"全名"_s << u"note"_s;
        // The new categories, with their own tones.
        QTest::newRow("crime: 范法") << u"范"_s << u"法"_s << u"犯法"_s << u"crime"_s << u"全名"_s << u"warning"_s;
        QTest::newRow("failure: 吴能") << u"吴"_s << u"能"_s << u"无能"_s << u"failure"_s << u"全名"_s << u"warning"_s;
        QTest::newRow("morals: 吴德") << u"吴"_s << u"德"_s << u"无德"_s << u"morals"_s << u"全名"_s << u"warning"_s;
        // The whole name read as one word, a surname that is a word with the first character, the given name alone.
        QTest::newRow("whole name: 吴良")
            << u"吴"_s << u"良"_s << u"无良"_s << u"morals"_s << u"全名"_s << u"warning"_s;
        QTest::newRow("surname + first: 吴德明")
            << u"吴"_s << u"德明"_s << u"无德"_s << u"morals"_s << u"姓+名"_s << u"warning"_s;
        QTest::newRow("given name: 李笃图")
            << u"李"_s << u"笃图"_s << u"赌徒"_s << u"vice"_s << u"名"_s << u"warning"_s;
    }
    void punKinds()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, word);
        QFETCH(QString, category);
        QFETCH(QString, part);
        QFETCH(QString, strength);
        const NameQuality q = checkNameQuality(surname, given);
        const auto it = std::find_if(q.homophones.cbegin(), q.homophones.cend(),
                                     [&](const Homophone &h) { return h.word == word; });
        QVERIFY2(it != q.homophones.cend(), qPrintable(q.findings().join(u'|')));
        QCOMPARE(it->category, category);
        QCOMPARE(it->part, part);
        QCOMPARE(it->strength(), strength);
        QCOMPARE(it->flagged(), strength == u"warning"_s);
        QCOMPARE(q.hasVulgarHomophone(), strength == u"warning"_s);
        QCOMPARE(nameQualityFlags(surname, given).vulgarHomophone, strength == u"warning"_s);
        const QString shown = q.findings().join(u'|');
        if (strength == u"note"_s)
            QVERIFY2(shown.contains(u"谐音提示（"_s + qualityCategoryName(category) + u"）"_s), qPrintable(shown));
        if (!category.isEmpty())
            QVERIFY(!qualityCategoryName(category).contains(QRegularExpression(u"[a-z]"_s)));
    }

    void findingTexts()
    {
        const NameQuality tones = checkNameQuality(u"王"_s, u"明阳"_s);
        QVERIFY2(tones.toneNotes.join(u'|').contains(u"都是第二声"_s), qPrintable(tones.toneNotes.join(u'|')));

        const NameQuality le = checkNameQuality(u"王"_s, u"乐乐"_s);
        QCOMPARE(le.polyphonic.size(), 1);
        QCOMPARE(le.polyphonic.first().readings, (QStringList{u"lè"_s, u"yuè"_s}));
        // 占 reads zhān as a surname (zhàn elsewhere).
        QCOMPARE(checkNameQuality(u"占"_s, u"小明"_s).readings.first(), u"zhan1"_s);
        QCOMPARE(checkNameQuality(u"王"_s, u"占"_s).readings.last(), u"zhan4"_s);
        // The user's choice of reading feeds the other checks: 好 is hǎo by default.
        QCOMPARE(checkNameQuality(u"王"_s, u"好"_s).tones, u"2-3"_s);
        QCOMPARE(checkNameQuality(u"王"_s, u"好"_s, {QString(), u"hao4"_s}).tones, u"2-4"_s);

        const NameQuality traditional = checkNameQuality(u"王"_s, u"華"_s);
        QCOMPARE(traditional.rare.first().standardForm, u"华"_s);
        QVERIFY(traditional.rare.first().finding.startsWith(u"生僻字："_s));
        QVERIFY(traditional.rare.first().finding.contains(u"可能无法办理户口登记"_s));
        // A standard character outside GBK is registrable: the note says so and warns only of older systems.
        const NameQuality standardOutsideGbk = checkNameQuality(u"刘"_s, u"䶮"_s);
        QCOMPARE(standardOutsideGbk.rare.size(), 1);
        QVERIFY(!standardOutsideGbk.rare.first().serious);
        QVERIFY(!standardOutsideGbk.rare.first().finding.contains(u"无法办理户口登记"_s));
        QVERIFY(standardOutsideGbk.rare.first().finding.contains(u"可以办理户口登记"_s));
        QVERIFY(qualityReminder(standardOutsideGbk).isEmpty());

        // 欧阳馨懿: 8 + 6 + 20 + 22 simplified strokes.
        const NameQuality long_ = checkNameQuality(u"欧阳"_s, u"馨懿"_s);
        QCOMPARE(long_.strokes, 56);
        QVERIFY(!long_.strokeNote.isEmpty());
        QVERIFY(checkNameQuality(u"王"_s, u"小明"_s).strokeNote.isEmpty());

        // Every check is listed, with "无" where it finds nothing.
        const QList<QualityCheck> checks = qualityChecks(checkNameQuality(u"王"_s, u"小明"_s));
        QCOMPARE(checks.size(), 6);
        QCOMPARE(checks.at(0).title, u"生僻字"_s);
        QCOMPARE(checks.at(0).findings, QStringList{u"无"_s});
        QCOMPARE(checks.at(2).title, u"声调（2-3-2）"_s);
        QCOMPARE(checks.at(4).title, u"拼音缩写（WXM，名XM）"_s);
        QCOMPARE(checks.at(5).title, u"笔画（共15画）"_s);

        const NameQuality du = checkNameQuality(u"杜"_s, u"子腾"_s);
        QCOMPARE(qualityReminder(du), u"用字提醒：谐音“肚子疼”（疾病）"_s);
        QVERIFY(qualityReminder(checkNameQuality(u"王"_s, u"小明"_s)).isEmpty());
    }

    // The initials of the full name and of the given name, whatever the tones.
    void initials_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("found"); // "part:initials" joined by commas
        QTest::newRow("沈蓓 SB") << u"沈"_s << u"蓓"_s << u"全名:SB"_s;
        QTest::newRow("孙斌 SB") << u"孙"_s << u"斌"_s << u"全名:SB"_s;
        QTest::newRow("王思博 名SB") << u"王"_s << u"思博"_s << u"名:SB"_s;
        QTest::newRow("唐明东 TMD") << u"唐"_s << u"明东"_s << u"全名:TMD"_s;
        QTest::newRow("曹妮曼 CNM") << u"曹"_s << u"妮曼"_s << u"全名:CNM"_s;
        QTest::newRow("王天帆 WTF") << u"王"_s << u"天帆"_s << u"全名:WTF"_s;
        QTest::newRow("宁梦诗琳 NMSL") << u"宁"_s << u"梦诗琳"_s << u"全名:NMSL"_s;
        // 曾 reads zēng as a surname: ZXM, not CXM.
        QTest::newRow("曾小明") << u"曾"_s << u"小明"_s << QString();
        QTest::newRow("王小明") << u"王"_s << u"小明"_s << QString();
    }
    void initials()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, found);
        QStringList got;
        for (const InitialsFinding &f : checkInitials(surname, given))
            got.append(f.part + u':' + f.initials);
        QCOMPARE(got.join(u','), found);
        const NameQuality q = checkNameQuality(surname, given);
        QCOMPARE(q.hasEmbarrassingInitials(), !found.isEmpty());
        QCOMPARE(nameQualityFlags(surname, given).initials, !found.isEmpty());
        QCOMPARE(qualityReminder(q).contains(u"拼音缩写"_s), !found.isEmpty());
    }

    // The fixtures: every known unfortunate name is found with its word and category; over the ordinary names
    // (30 surnames x 240 given names) only the justified ones flag.
    void fixtures()
    {
        const auto lines = [](const QString &name) {
            QFile f(QStringLiteral(LUMIO_SOURCE_DIR "/tests/core/data/") + name);
            if (!f.open(QIODevice::ReadOnly))
                return QStringList();
            QStringList out;
            for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
                if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
                    out.append(line.trimmed());
            }
            return out;
        };
        const QStringList unfortunate = lines(u"unfortunate_names.txt"_s);
        QVERIFY(unfortunate.size() >= 30);
        QSet<QString> categories;
        for (const QString &line : unfortunate) {
            const QStringList f = line.split(u' ');
            const NameQuality q = checkNameQuality(f.at(0), f.at(1));
            const auto it = std::find_if(q.homophones.cbegin(), q.homophones.cend(),
                                         [&](const Homophone &h) { return h.word == f.at(3) && h.flagged(); });
            QVERIFY2(it != q.homophones.cend(), qPrintable(line + u" → " + q.findings().join(u'|')));
            QCOMPARE(it->category, f.at(2));
            QVERIFY2(nameQualityFlags(f.at(0), f.at(1)).vulgarHomophone, qPrintable(line));
            categories.insert(f.at(2));
        }
        QCOMPARE(categories.size(), 11);

        QHash<QString, QStringList> lists;
        for (const QString &line : lines(u"common_names.txt"_s)) {
            QStringList f = line.split(u' ');
            const QString key = f.takeFirst();
            lists.insert(key, f);
        }
        QCOMPARE(lists.value(u"surnames"_s).size(), 30);
        QCOMPARE(lists.value(u"given"_s).size(), 200);
        // 杨伟 sounds exactly like 阳痿, 宋忠 exactly like 送终 (attending a parent's death): those warnings are right.
        // Over all ordinary names, warnings stay at or under 0.5 %.
        QStringList flagged;
        int names = 0;
        for (const QString &s : lists.value(u"surnames"_s)) {
            for (const QString &g : lists.value(u"given"_s) + lists.value(u"modern"_s)) {
                ++names;
                if (checkNameQuality(s, g).hasVulgarHomophone())
                    flagged.append(s + g);
                QCOMPARE(nameQualityFlags(s, g).vulgarHomophone, flagged.contains(s + g));
            }
        }
        QVERIFY(flagged.contains(u"杨伟明"_s));
        QVERIFY(flagged.contains(u"宋忠祥"_s));
        QVERIFY2(flagged.size() * 200 <= names, qPrintable(QString::number(flagged.size()) + u" of "_s +
                                                           QString::number(names) + u": "_s + flagged.join(u' ')));
    }

    // "排除生僻字" and "排除谐音不雅" of the list filter, alone and together with a tab's conditions.
    void filterOptions()
    {
        ResultRows rows;
        for (const QString &name : {u"杜小明"_s, u"杜子腾"_s, u"杜龘"_s, u"杜明"_s})
            rows.append(ResultRow{QString(), name, {}, {}, {}, {}, {}, {}});
        const auto kept = [&rows](const FilterConditions &c) {
            QStringList names;
            const auto filtered = filterRows(rows, listRowTest(c, u"杜"_s, {})); // kept alive through the loop
            for (const ResultRow &r : *filtered)
                names.append(r.cell(1));
            return names.join(u',');
        };
        FilterConditions c;
        QCOMPARE(kept(c), u"杜小明,杜子腾,杜龘,杜明"_s);
        c.excludeRare = true;
        QCOMPARE(kept(c), u"杜小明,杜子腾,杜明"_s);
        c.excludeVulgarHomophone = true;
        QCOMPARE(kept(c), u"杜小明,杜明"_s);
        c.excludeRare = false;
        QCOMPARE(kept(c), u"杜小明,杜龘,杜明"_s);
        c.text = u"明"_s;
        QCOMPARE(kept(c), u"杜小明,杜明"_s);
    }
};

QTEST_GUILESS_MAIN(TestNameQuality)
#include "tst_namequality.moc"
