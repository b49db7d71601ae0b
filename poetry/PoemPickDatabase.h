#pragma once

#include "base/Result.h"
#include <QList>
#include <QString>

namespace lumio {

class FavouritesFile;

/// One row of the poem-pick list view (columns label, name, score, source, excerpt, "▽双击查看", id).
struct PoemPickRow
{
    QString label; // "演示 i", "自选 j"; empty on the separator row
    QString name;
    QString score;
    QString source;
    QString excerpt;
    QString id;
};

/// The outcome of adding a name.
struct PoemPickAdd
{
    bool added = false;
    QString message; // the text the window shows (title "提示")
    QString caption; // the window caption after the add
};

/// The poetry mode's own list of kept names: SQLite "shicizixuan.mdb", table `zxlist`.
class PoemPickDatabase final
{
public:
    static QString fileName() { return QStringLiteral("shicizixuan.mdb"); }

    explicit PoemPickDatabase(QString path);
    ~PoemPickDatabase();
    PoemPickDatabase(const PoemPickDatabase &) = delete;
    PoemPickDatabase &operator=(const PoemPickDatabase &) = delete;

    /// Opens the file, creating it with the sample rows (next id 34) when missing; an existing file is never
    /// rewritten. Fails when it cannot be opened or made, or is not a pick list (FileDamaged).
    Result<void> open();
    bool isOpen() const { return !m_connection.isEmpty(); }
    const QString &path() const { return m_path; }

    /// Adds a name with the excerpt of its given name; the favourites file (when given) gets it first.
    PoemPickAdd add(const QString &surname, const QString &fullName, const QString &score, const QString &source,
                    const QString &poemText, FavouritesFile *favourites = nullptr);
    /// The list: the sample rows, a separator when there were any, then the surname's own rows.
    QList<PoemPickRow> load(const QString &surname, bool *ok = nullptr) const;
    /// Deletes a row by id; DataMissing when no row had that id.
    Result<void> remove(int id);
    /// Deletes the rows the list of this surname shows (sample rows and the surname's own).
    Result<void> clear(const QString &surname);
    /// Full name, source title and poem text of a row; false when the id is unknown.
    bool row(int id, QString *name, QString *source, QString *poemText) const;

private:
    Result<void> create();
    QString m_path;
    QString m_connection;
};

/// The name-source page "shici.htm" of a name: the poem with both given-name characters in red bold.
QString poemPickSourcePage(const QString &fullName, const QString &source, const QString &poemText);
/// The export of the list: with details, header "名字/评分/来源诗词格/摘录" and name (10 bytes), score (5 bytes),
/// source, two blanks, excerpt; else the names alone. CR LF lines.
QString poemPickExportText(const QList<PoemPickRow> &rows, bool details);

} // namespace lumio
