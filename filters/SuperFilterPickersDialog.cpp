/*
 * Check-box list dialogs over the stored tables. SuperFilterPicker builds a read-only table whose
 * row r shows keys[r] and cells[r] and belongs to classes[r], so the three lists must be aligned
 * and as long as one another. The caller's text decides which rows start checked, class boxes set
 * the rows of their class, and accept turns the checked rows back into text. LuckNumberPicker and
 * ThreeTalentPicker only derive those lists from their table rows; the number picker also opens a
 * details box on double-click and, when opened for 天格, only shows the list.
 */
#include "filters/SuperFilterPickersDialog.h"

#include "base/Prompts.h"
#include "filters/SuperFilter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumio {

SuperFilterPicker::SuperFilterPicker(const QString &text, const QStringList &keys, const QStringList &classes,
                                     const QStringList &columns, const QList<QStringList> &cells,
                                     const QStringList &classBoxes, QWidget *parent)
    : QDialog(parent)
    , m_keys(keys)
    , m_classes(classes)
    , m_result(text)
{
    // cells must have an entry per key; value(c) leaves a cell empty when a row has fewer texts
    // than there are columns.
    m_list = new QTableWidget(int(keys.size()), int(columns.size()));
    m_list->setObjectName(QStringLiteral("超级列表框1"));
    m_list->setHorizontalHeaderLabels(columns);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Through ListMembership, the caller's text decides which rows start checked.
    const ListMembership chosen(text);
    for (int r = 0; r < keys.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(r).value(c));
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(chosen.contains(keys.at(r)) ? Qt::Checked : Qt::Unchecked);
            }
            m_list->setItem(r, c, item);
        }
    }
    m_list->resizeColumnsToContents();

    auto *boxes = new QHBoxLayout;
    for (const QString &caption : classBoxes) {
        auto *box = new QCheckBox(caption);
        box->setObjectName(caption);
        boxes->addWidget(box);
        // A row's class must equal the caption exactly. Unchecking a box also clears rows checked
        // by hand, and rows can still be changed one by one after a box is used.
        connect(box, &QCheckBox::toggled, this, [this, caption](bool on) {
            for (int r = 0; r < m_keys.size(); ++r) {
                if (m_classes.at(r) == caption)
                    m_list->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
        });
    }
    m_note = new QLabel(QStringLiteral("注意：天格只与姓氏有关,是天生的,所以凶吉是无法改的"));
    m_note->setObjectName(QStringLiteral("标签_天格"));
    m_note->setStyleSheet(QStringLiteral("color: #c00000"));
    // Shown only by the number picker when opened for 天格.
    m_note->hide();
    boxes->addWidget(m_note);
    boxes->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("确定"));
    m_ok->setObjectName(QStringLiteral("按钮1"));
    boxes->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &SuperFilterPicker::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(m_list, 1);
}

void SuperFilterPicker::accept()
{
    // Example: rows with keys "1" and "3" checked give "1,3,". With nothing checked the caller's
    // text is replaced by an empty string; closing any other way keeps it.
    QString result;
    for (int r = 0; r < m_keys.size(); ++r) {
        if (m_list->item(r, 0)->checkState() == Qt::Checked)
            result += m_keys.at(r) + QLatin1Char(',');
    }
    m_result = result;
    QDialog::accept();
}

namespace {

// One line per cell: the stored line breaks ("<BR>") are shown by the details box.
QString oneLine(QString text)
{
    // Each <br>, <br/> or <br /> (in any case, with the CR and LF around it) and each bare line
    // break becomes a single space, so "a\r\n<BR>\r\nb" turns into "a b".
    static const QRegularExpression breaks(QStringLiteral("\\r?\\n?<br\\s*/?>\\r?\\n?|\\r?\\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    return text.replace(breaks, QStringLiteral(" ")).trimmed();
}

QList<QStringList> numberCells(const QList<LuckNumberEntry> &rows)
{
    QList<QStringList> cells;
    for (const LuckNumberEntry &r : rows) {
        const QString details = oneLine(r.content);
        cells.append(
            {r.num, r.jx, r.yy, oneLine(r.as), details.size() > 40 ? details.left(40) + QStringLiteral("…") : details});
    }
    return cells;
}

template <typename Row, typename F> QStringList column(const QList<Row> &rows, F f)
{
    QStringList out;
    for (const Row &r : rows)
        out.append(f(r));
    return out;
}

} // namespace

// Rows are classed by jx, so only jx values equal to one of the five box captions react to a box.
LuckNumberPicker::LuckNumberPicker(const QList<LuckNumberEntry> &rows, const QString &text, bool heaven,
                                   QWidget *parent)
    : SuperFilterPicker(text, column(rows, [](const LuckNumberEntry &r) { return r.num; }),
                        column(rows, [](const LuckNumberEntry &r) { return r.jx; }),
                        {QStringLiteral("灵动数"), QStringLiteral("凶吉"), QStringLiteral("概论"),
                         QStringLiteral("暗示"), QStringLiteral("详解 (双击查看)")},
                        numberCells(rows),
                        {QStringLiteral("大吉"), QStringLiteral("吉"), QStringLiteral("半吉"), QStringLiteral("凶"),
                         QStringLiteral("大凶")},
                        parent)
    , m_rows(rows)
{
    setObjectName(QStringLiteral("LuckNumberPicker"));
    setWindowTitle(QStringLiteral("天、人、地、外、总五格对应的81灵动数选择（建议选择大吉和吉）"));
    if (heaven) {
        // Rows can still be checked, but with "确定" disabled the result stays the caller's text.
        okButton()->setEnabled(false);
        note()->show();
    }
    connect(list(), &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Double-clicks outside the stored rows are ignored.
        if (row < 0 || row >= m_rows.size())
            return;
        prompts().information(this, QStringLiteral("灵动数") + m_rows.at(row).num + QStringLiteral("的详细信息"),
                              detailsText(m_rows.at(row)));
    });
}

QString LuckNumberPicker::detailsText(const LuckNumberEntry &row)
{
    // The fields are separated by blank lines and shown whole, unlike the one-line cells.
    const QString gap = QStringLiteral("\r\n\r\n");
    QString text = QStringLiteral("【灵动数】") + row.num + gap + QStringLiteral("【凶吉】") + row.jx + gap +
                   QStringLiteral("【概论】") + row.yy + gap + QStringLiteral("【暗示】") + row.as + gap +
                   QStringLiteral("【详解】") + row.content + gap;
    // A stored "\r<BR>" is one line break, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r?<br>"), QRegularExpression::CaseInsensitiveOption);
    return text.replace(breaks, QStringLiteral("\r\n"));
}

// Keys are titles and classes are jx values; the cells are built by a lambda run in place, since
// the base is constructed before any member.
ThreeTalentPicker::ThreeTalentPicker(const QList<ThreeTalentEntry> &rows, const QString &text, QWidget *parent)
    : SuperFilterPicker(
          text, column(rows, [](const ThreeTalentEntry &r) { return r.title; }),
          column(rows, [](const ThreeTalentEntry &r) { return r.jx; }),
          {QStringLiteral("三才"), QStringLiteral("凶吉")},
          [&rows] {
              QList<QStringList> cells;
              for (const ThreeTalentEntry &r : rows)
                  cells.append({r.title, r.jx});
              return cells;
          }(),
          {QStringLiteral("吉"), QStringLiteral("凶"), QStringLiteral("平")}, parent)
{
    setObjectName(QStringLiteral("ThreeTalentPicker"));
    setWindowTitle(QStringLiteral("三才筛选 （建议选择吉、平）"));
}

} // namespace lumio
