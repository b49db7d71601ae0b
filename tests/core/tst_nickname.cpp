// Nickname candidates, exclusion, rating and the ordering of a run.
#include "base/RunControl.h"
#include "namescience/Numerology.h"
#include "nicknames/Nickname.h"

#include <QTest>

using namespace lumio;

namespace {

// Collects each row's nickname in the order the run returned the rows, so order and membership
// checks can work on plain strings.
QStringList names(const std::vector<NicknameRow> &rows)
{
    QStringList out;
    for (const NicknameRow &r : rows)
        out.append(r.nickname);
    return out;
}

} // namespace

class TestNickname : public QObject
{
    Q_OBJECT

private slots:
    // Pins the sizes and both ends of the built-in nickname list and exclusion text; the exclusion
    // text keeps CRLF line breaks, and with no existing name the doubled candidates number two
    // more than the nickname list (904 against 902).
    void carriedLists()
    {
        QCOMPARE(nicknameList().size(), 902);
        QCOMPARE(nicknameList().first(), QStringLiteral("阿峰"));
        QCOMPARE(nicknameList().last(), QStringLiteral("西儿"));
        QVERIFY(nicknameExclusionText().startsWith(QStringLiteral("* 小二横\r\n")));
        QVERIFY(nicknameExclusionText().endsWith(QStringLiteral("上上\r\n小沈\r\n")));
        QCOMPARE(nicknameCandidates(NicknameKind::Doubled, {}).size(), 904);
    }

    // Both kinds of row matter: 小沈沈 and 小小虎 contain the excluded entries 小沈 and 小小 yet are
    // allowed, so containing an excluded entry does not by itself exclude a name.
    void exclusionBySubstring_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("excluded");
        for (const char *s : {"小", "儿", "小二", "小米", "小文", "小陈", "小昭", "小小", "小二横", "小秘", "上上"})
            QTest::newRow(s) << QString::fromUtf8(s) << true;
        for (const char *s : {"小雪", "贝贝", "月儿", "小沈沈", "小小虎"})
            QTest::newRow(s) << QString::fromUtf8(s) << false;
    }
    void exclusionBySubstring()
    {
        QFETCH(QString, nickname);
        QFETCH(bool, excluded);
        QCOMPARE(isExcludedNickname(nickname), excluded);
    }

    // Doubled accepts two equal characters, 小小 included, but not one character or a longer run;
    // Little needs 小 at the front, so 阿小 fails; Er fails for 儿童, where 儿 leads instead of ending
    // the name.
    void kindTests()
    {
        QVERIFY(fitsNicknameKind(NicknameKind::Doubled, QStringLiteral("贝贝")));
        QVERIFY(!fitsNicknameKind(NicknameKind::Doubled, QStringLiteral("阿龙龙龙")));
        QVERIFY(fitsNicknameKind(NicknameKind::Doubled, QStringLiteral("小小")));
        QVERIFY(!fitsNicknameKind(NicknameKind::Doubled, QStringLiteral("贝")));
        QVERIFY(fitsNicknameKind(NicknameKind::Little, QStringLiteral("小石头")));
        QVERIFY(!fitsNicknameKind(NicknameKind::Little, QStringLiteral("阿小")));
        QVERIFY(fitsNicknameKind(NicknameKind::Er, QStringLiteral("小鱼儿")));
        QVERIFY(!fitsNicknameKind(NicknameKind::Er, QStringLiteral("儿童")));
        // The given surname and every space are dropped, so " 欧阳 明 月" with surname 欧阳 yields 明月.
        QCOMPARE(nicknameExistingName(QStringLiteral(" 欧阳 明 月"), QStringLiteral("欧阳")), QStringLiteral("明月"));
    }

    void rating_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QString>("strokes");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("luck");
        // Pinyin puts a space after every syllable; strokes is the nickname's own sum, and total
        // adds the surname, so 18 minus 14 leaves 4 for 王, and 18 needs no wrapping.
        QTest::newRow("王 贝贝") << "王"
                                 << "贝贝"
                                 << "bei bei "
                                 << "水水"
                                 << "7+7=14" << 18 << 18;
        // Both characters of a compound surname count; 82 wraps to 2.
        QTest::newRow("欧阳 灏灏") << "欧阳"
                                   << "灏灏"
                                   << "hao hao "
                                   << "水水"
                                   << "25+25=50" << 82 << 2;
    }
    void rating()
    {
        QFETCH(QString, surname);
        QFETCH(QString, nickname);
        // The result must be present for these readable nicknames; luckClass and rank are then
        // checked against numberRecord and luckRank for the row's own luck number, so all three
        // agree.
        const auto row = rateNickname(surname, nickname);
        QVERIFY(row);
        QTEST(row->pinyin, "pinyin");
        QTEST(row->elements, "elements");
        QTEST(row->strokes, "strokes");
        QTEST(row->total, "total");
        QTEST(row->luckNumber, "luck");
        const NumberRecord record = numberRecord(row->luckNumber);
        QCOMPARE(row->luckClass, record.luckClass);
        QCOMPARE(row->rank, luckRank(record.luckClass));
        // The verdict is short text, non-empty and free of 。, as in the cleanedShortVerdict
        // example below.
        QVERIFY(!row->verdict.contains(QStringLiteral("。")));
        QVERIFY(!row->verdict.isEmpty());
    }

    void ratingAnchors()
    {
        const auto bei = rateNickname(QStringLiteral("王"), QStringLiteral("贝贝"));
        QCOMPARE(bei->luckClass, QStringLiteral("大吉"));
        QCOMPARE(bei->rank, 6);
        // cell(Rank) gives the rank as text, here "6" for 大吉.
        QCOMPARE(bei->cell(NicknameRow::Rank), QStringLiteral("6"));
        // The same nickname rates differently under another surname.
        const auto other = rateNickname(QStringLiteral("欧阳"), QStringLiteral("贝贝"));
        QVERIFY(other->luckNumber != bei->luckNumber);

        // Wrapping starts above 81: 82 and 162 both become 2 and 161 becomes 81, so a large total
        // is reduced as far as needed, while 81 itself stays.
        QCOMPARE(reducedLuckNumber(81), 81);
        QCOMPARE(reducedLuckNumber(82), 2);
        QCOMPARE(reducedLuckNumber(161), 81);
        QCOMPARE(reducedLuckNumber(162), 2);
        // Only the text before the first 。 survives.
        QCOMPARE(cleanedShortVerdict(QStringLiteral("好。女性不宜此数。此数为最大好运数。")), QStringLiteral("好"));
        QCOMPARE(luckRank(QStringLiteral("平")), 3);
        // An empty luck class ranks 0, the same rank an unfit nickname gets in unfitNicknames.
        QCOMPARE(luckRank(QString()), 0);

        QString unreadable;
        // A character that cannot be rated gives no result and is handed back through the optional
        // out-parameter, here the Latin b of 贝b; an empty nickname also gives no result.
        QVERIFY(!rateNickname(QStringLiteral("王"), QStringLiteral("贝b"), &unreadable));
        QCOMPARE(unreadable, QStringLiteral("b"));
        QVERIFY(!rateNickname(QStringLiteral("王"), QString()));
    }

    void unfitNicknames_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("unfit");
        for (const char *n : {"小姐", "小三", "小鬼", "小偷", "小蜜"})
            QTest::newRow(n) << QString::fromUtf8(n) << true;
        for (const char *n : {"贝贝", "小石头", "月儿", "小雪"})
            QTest::newRow(n) << QString::fromUtf8(n) << false;
    }
    void unfitNicknames()
    {
        QFETCH(QString, nickname);
        QFETCH(bool, unfit);
        // nicknameConcern is non-empty exactly for the unfit rows, and that same text must appear
        // in the rated row's verdict.
        const QString concern = nicknameConcern(QStringLiteral("王"), nickname);
        QCOMPARE(!concern.isEmpty(), unfit);
        // Typed, an unfit nickname is rated but never ranked as lucky.
        const auto row = rateNickname(QStringLiteral("王"), nickname);
        QVERIFY(row);
        // An unfit nickname still gets a row, whose luck class cell reads 不宜, while fit nicknames
        // never show 不宜.
        QCOMPARE(row->cell(NicknameRow::LuckClass) == QStringLiteral("不宜"), unfit);
        if (unfit) {
            QCOMPARE(row->rank, 0);
            QVERIFY(row->cell(NicknameRow::Verdict).contains(concern));
        }
    }

    void runsByKind()
    {
        // The run counts one line per candidate, matching nicknameCandidates, yet keeps far fewer
        // rows; removeDuplicates returns how many it removed, so 0 proves no name repeats.
        const auto doubled = runNicknames(QStringLiteral("王"), NicknameKind::Doubled, {});
        QCOMPARE(doubled.lines, 904);
        QVERIFY(doubled.rows.size() > 300);
        const QStringList d = names(doubled.rows);
        QVERIFY(d.contains(QStringLiteral("贝贝")));
        for (const QString &n : d)
            QVERIFY2(n.size() == 2 && n[0] == n[1], qPrintable(n));
        QCOMPARE(QStringList(d).removeDuplicates(), 0);

        // An unfit name such as 小姐 lands in leftOut instead of the rows; the excluded 小 and 小米 are
        // dropped too, while both 小林 and 小林林 stay.
        const auto littleRun = runNicknames(QStringLiteral("王"), NicknameKind::Little, {});
        QVERIFY(littleRun.leftOut.contains(QStringLiteral("小姐")));
        const QStringList little = names(littleRun.rows);
        QVERIFY(!little.contains(QStringLiteral("小姐")));
        QVERIFY(little.contains(QStringLiteral("小石头")));
        QVERIFY(little.contains(QStringLiteral("小林林")));
        QVERIFY(little.contains(QStringLiteral("小林")));
        QVERIFY(!little.contains(QStringLiteral("小")));
        QVERIFY(!little.contains(QStringLiteral("小米")));

        const QStringList er = names(runNicknames(QStringLiteral("王"), NicknameKind::Er, {}).rows);
        QVERIFY(er.contains(QStringLiteral("小鱼儿")));
        QVERIFY(!er.contains(QStringLiteral("儿")));
        QVERIFY(!er.contains(QStringLiteral("去儿")));
    }

    void existingNameAddsCandidates()
    {
        // With 明月 the run gains 明儿, while 月儿, which the name would add again, appears once, so the
        // rows grow by exactly one.
        const QStringList plain = names(runNicknames(QStringLiteral("王"), NicknameKind::Er, {}).rows);
        QVERIFY(!plain.contains(QStringLiteral("明儿")));
        const QStringList withName =
            names(runNicknames(QStringLiteral("王"), NicknameKind::Er, QStringLiteral("明月")).rows);
        QVERIFY(withName.contains(QStringLiteral("明儿")));
        QCOMPARE(withName.count(QStringLiteral("月儿")), 1);
        QCOMPARE(withName.size(), plain.size() + 1);

        const QStringList one =
            names(runNicknames(QStringLiteral("王"), NicknameKind::Doubled, QStringLiteral("骁")).rows);
        QCOMPARE(one.count(QStringLiteral("骁骁")), 1);
        // With no name the doubled kind adds nothing: the extra lines are empty.
        QCOMPARE(runNicknames(QStringLiteral("王"), NicknameKind::Doubled, {}).rows.size(), size_t(one.size() - 1));
    }

    void sortedHighestRankFirstEqualRanksReversed()
    {
        // The row callback sees each row as it is rated, before sorting, which gives the arrival
        // order to compare with.
        std::vector<NicknameRow> arrival;
        const auto run = runNicknames(QStringLiteral("李"), NicknameKind::Doubled, {},
                                      [&arrival](const NicknameRow &r) { arrival.push_back(r); });
        QCOMPARE(run.rows.size(), arrival.size());
        for (size_t i = 0; i < run.rows.size(); ++i) {
            // After sorting, rows are numbered 1, 2, 3 ... and ranks never rise down the list.
            QCOMPARE(run.rows[i].number, int(i) + 1);
            if (i > 0)
                QVERIFY(run.rows[i - 1].rank >= run.rows[i].rank);
        }
        // Within one rank the later-rated row comes first.
        const int topRank = run.rows.front().rank;
        QStringList expected;
        for (auto it = arrival.rbegin(); it != arrival.rend(); ++it)
            if (it->rank == topRank)
                expected.append(it->nickname);
        // At least two rows must share the top rank, or the tie order would go untested.
        QVERIFY(expected.size() > 1);
        QCOMPARE(names(run.rows).mid(0, expected.size()), expected);
    }

    void progressAndCancel()
    {
        QList<int> percents;
        // The fourth argument, the row callback, is left empty; the fifth receives progress
        // percents, which must never fall and must end at 100.
        runNicknames(QStringLiteral("王"), NicknameKind::Little, {}, {}, [&](int p) { percents.append(p); });
        QCOMPARE(percents.last(), 100);
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));

        RunControl control;
        control.cancel();
        // A control cancelled before the run starts gives a result flagged cancelled with no rows.
        const auto cancelled = runNicknames(QStringLiteral("王"), NicknameKind::Little, {}, {}, {}, &control);
        QVERIFY(cancelled.cancelled);
        QVERIFY(cancelled.rows.empty());
    }
};

QTEST_GUILESS_MAIN(TestNickname)
#include "tst_nickname.moc"
