#pragma once

#include "favourites/NameComparison.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QHBoxLayout;
class QVBoxLayout;
class QTableWidget;

namespace lumio {

class StrokeOrderView;

/// "名字对比": 2 to 6 names side by side, a column per name, the best value of each row marked; printable and
/// exportable (print preview, PDF, CSV); each name can be heard and its characters seen written stroke by stroke.
class CompareWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompareWindow)

public:
    /// `favourable`: the birth chart's favourable elements ("木火"), empty when none are known.
    CompareWindow(const QList<ComparedName> &names, const QString &favourable, const QString &dataDirectory,
                  QWidget *owner = nullptr);

    const NameComparison &comparison() const { return m_comparison; }
    /// Compares the names typed in "名字输入框"; a message when they cannot be compared.
    bool compareTyped();
    /// Compares `names` (checked first; false and a message when they cannot be compared).
    bool setNames(const QList<ComparedName> &names);
    /// Shows the stroke order of the name in column `index`.
    void showStrokes(int index);
    /// Writes the table as CSV to `path`; the status line says where.
    bool exportCsv(const QString &path);
    /// Writes the table as a PDF to `path`.
    bool exportPdf(const QString &path);
    void printPreview();
    /// The status line ("已导出：…").
    QString statusText() const;
    /// The table's printable page.
    QString printableHtml() const { return comparisonHtml(m_comparison); }

    /// Where the window asks for the favourable elements when it opens (set once by the program).
    static void setFavourableSource(std::function<QString()> source);
    static QString favourableElements();

private:
    void fillTable();
    void rebuildSpeakers();

    QString m_dataDirectory;
    QString m_favourable;
    NameComparison m_comparison;
    QLineEdit *m_input = nullptr;
    QTableWidget *m_table = nullptr;
    QHBoxLayout *m_speakers = nullptr;
    QVBoxLayout *m_strokeHolder = nullptr;
    StrokeOrderView *m_strokes = nullptr; // made on first use
    QLabel *m_status = nullptr;
    int m_strokeColumn = -1;
};

/// Opens a non-modal compare window on `names` (deleted on close), or shows why they cannot be compared.
CompareWindow *openCompareWindow(QWidget *owner, const QList<ComparedName> &names, const QString &dataDirectory);

} // namespace lumio
