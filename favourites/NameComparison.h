#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumio {

/// One name of a comparison.
struct ComparedName
{
    QString surname;
    QString given;
    QString full() const { return surname + given; }
};

/// One row of the comparison table: a value per name, which of them is best, and what the row means.
struct ComparisonRow
{
    QString key;         // ASCII id: "characters", "heaven", …
    QString title;       // "用字（繁体·康熙笔画）"
    QString explanation; // one line
    QStringList values;  // one per name
    QList<bool> best;    // one per name; all false when the row ranks nothing or every value ties
};

/// 2 to 6 names side by side.
struct NameComparison
{
    QList<ComparedName> names;
    QString favourable; // the birth chart's favourable elements, empty when none were given
    QList<ComparisonRow> rows;

    /// The row of `key`, or nullptr.
    const ComparisonRow *row(const QString &key) const;
};

/// The smallest and largest number of names compared at once.
constexpr int kMinComparedNames = 2;
constexpr int kMaxComparedNames = 6;

/// Splits typed names: one per line or separated by "，" "," "；" ";" "、"; "王 明轩" splits at the space, "王明轩"
/// after the first character, a listed compound surname (欧阳修) or a four-character name after the second. Empty
/// items are skipped.
QList<ComparedName> parseComparedNames(const QString &text);
/// A favourites line (a full name) split with the favourites file's surname when it starts with it.
ComparedName splitFullName(const QString &fullName, const QString &surname = {});
/// Why the names cannot be compared ("请输入2到6个名字", "名字只能包含汉字"), or nothing when they can.
std::optional<QString> comparisonError(const QList<ComparedName> &names);

/// The comparison table of `names` (checked by comparisonError first). `favourable` ("木火"): the elements the
/// birth chart favours; the table then shows which characters of each name supply them.
NameComparison compareNames(const QList<ComparedName> &names, const QString &favourable = {});

/// The table as CSV (UTF-8 with a byte-order mark so spreadsheet programs read it right): a header of the
/// names, one line per row, the best values marked "★", the explanation last.
QByteArray comparisonCsv(const NameComparison &comparison);
/// The table as a printable HTML page (best values highlighted, explanations in the last column).
QString comparisonHtml(const NameComparison &comparison);

} // namespace lumio
