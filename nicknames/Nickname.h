#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace lumio {

class RunControl;

/// The three kinds of nickname: "【AA】型" (贝贝), "【小A】型" (小雪), "【A儿】型" (月儿).
enum class NicknameKind { Doubled, Little, Er };

/// One rated nickname: the eight columns of the list plus the numbers behind them.
struct NicknameRow
{
    enum Column { Number, Nickname, Pinyin, Elements, Strokes, Verdict, LuckClass, Rank, ColumnCount };

    int number = 0;
    QString nickname;
    QString pinyin;   // "bei bei "
    QString elements; // "水水"
    QString strokes;  // "7+7=14"
    QString verdict;  // cleaned short verdict
    QString luckClass;
    int rank = 0;
    int strokeSum = 0;
    int total = 0;      // stroke sum + the surname's strokes
    int luckNumber = 0; // the number looked up
    QString concern;    // why the nickname is unfit for a child, empty when nothing is known

    /// The list's text of a column.
    QString cell(int column) const;
};

/// The built-in nickname list, distinct entries in their order.
const QStringList &nicknameList();
/// The exclusion text: its entries, each followed by CR LF.
const QString &nicknameExclusionText();
/// True when `nickname` occurs anywhere in the exclusion text (小, 儿 and 小米 are excluded too).
bool isExcludedNickname(const QString &nickname);
/// Whether a blank-free candidate is of the kind.
bool fitsNicknameKind(NicknameKind kind, const QString &nickname);
/// The existing given name as the candidates use it: every occurrence of the surname and every blank removed.
QString nicknameExistingName(const QString &text, const QString &surname);
/// The candidate lines of a run: the list, then the two lines the kind derives from the existing name's first
/// and last character (empty lines when it is empty).
QStringList nicknameCandidates(NicknameKind kind, const QString &existingName);
/// Kangxi strokes of every character of the surname (both for a two-character surname).
int surnameStrokeSum(const QString &surname);
/// A number above 81 loses 80 until it is at most 81 (82 -> 2).
int reducedLuckNumber(int n);
/// 大凶 1, 凶 2, 平 3, 半吉 4, 吉 5, 大吉 6, anything else 0.
int luckRank(const QString &luckClass);
/// Rates one nickname as typed; nullopt when a character has no reading (`unreadable` gets that character).
std::optional<NicknameRow> rateNickname(const QString &surname, const QString &nickname, QString *unreadable = nullptr);
/// Why `nickname` is unfit for a child, empty when nothing is known: a meaning of our list of unfit nicknames
/// ("“小姐”口语里也指…"), or a vulgar homophone the name checks find with the surname.
QString nicknameConcern(const QString &surname, const QString &nickname);
/// Highest rank first, rows of equal rank in the reverse of their order; then numbered from 1.
void sortNicknameRows(std::vector<NicknameRow> &rows);

struct NicknameRunResult
{
    std::vector<NicknameRow> rows; // sorted and numbered
    int lines = 0;                 // candidate lines, the empty ones included
    QStringList leftOut;           // candidates left out as unfit for a child (nicknameConcern), in their order
    bool cancelled = false;
};

/// A generation run: each candidate line in turn (progress as i × 100 / m), rated rows to `sink` as they come
/// (numbered in arrival order), then sorted. Stops between candidates when `control` is cancelled.
NicknameRunResult runNicknames(const QString &surname, NicknameKind kind, const QString &existingName,
                               const std::function<void(const NicknameRow &)> &sink = {},
                               const std::function<void(int percent)> &progress = {}, RunControl *control = nullptr);

} // namespace lumio
