#include "tools/TableToolsGui.h"

#include "base/Clock.h"
#include "base/Prompts.h"
#include "calendar/CalendarService.h"
#include "tools/BirthdayFile.h"
#include "tools/FunToolsPage.h"
#include "tools/TableTools.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace lumio {
namespace {

constexpr int kAgePage = FunToolsPage::BabyAge;

// The age page: "Birthday.txt" in a list, the four boxes and three buttons.
class AgePage final : public QObject
{
public:
    AgePage(FunToolsPage &page, TableToolsHooks hooks)
        : QObject(&page)
        , m_window(page)
        , m_hooks(std::move(hooks))
        , m_file(m_hooks.dataDirectory + QStringLiteral("Birthday.txt"))
        , m_list(page.age().list)
        , m_name(page.age().name)
        , m_year(page.age().year)
        , m_month(page.age().month)
        , m_day(page.age().day)
        , m_change(page.age().change)
        , m_remove(page.age().remove)
    {
        m_model = new QStandardItemModel(0, 6, this);
        m_model->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("生日"), QStringLiteral("周岁"),
                                            QStringLiteral("月数"), QStringLiteral("天数"), QStringLiteral("年龄")});
        m_list->setModel(m_model);
        // The short age columns take their contents' width, so "年龄" stays in view on the page.
        QHeaderView *header = m_list->horizontalHeader();
        header->setStretchLastSection(true);
        m_list->setColumnWidth(0, 110);
        m_list->setColumnWidth(1, 120);
        // The short age columns are sized to their texts whenever the list is filled (fitAgeColumns): sized by the
        // header alone they were cut to "1…".
        connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onSelected(); });
        connect(page.age().add, &QPushButton::clicked, this, [this] {
            if (dateConfirmed())
                report(m_file.add(m_name->text(), m_year->text(), m_month->text(), m_day->text()), true);
        });
        connect(m_change, &QPushButton::clicked, this, [this] {
            if (const auto r = selected(); r && dateConfirmed())
                report(m_file.modify(*r, m_name->text(), m_year->text(), m_month->text(), m_day->text()), true);
        });
        connect(m_remove, &QPushButton::clicked, this, [this] {
            const auto r = selected();
            if (!r)
                return;
            // Nothing else brings a removed record back, so the user confirms first.
            if (!prompts().question(&m_window, QStringLiteral("询问"),
                                    QStringLiteral("确定要删除“%1 %2”这条记录吗？").arg(r->name, r->birthday)))
                return;
            report(m_file.remove(*r), false);
        });
    }

    /// Opening the page: the baby's surname and naming-time date in the boxes, then the list afresh.
    void open()
    {
        m_name->setText(m_hooks.surname ? m_hooks.surname() : QString());
        QString y, m, d;
        if (m_hooks.namingDate)
            m_hooks.namingDate(&y, &m, &d);
        m_year->setText(y);
        m_month->setText(m);
        m_day->setText(d);
        reload();
    }

    void reload()
    {
        m_model->removeRows(0, m_model->rowCount());
        const Result<QList<BirthdayRecord>> read = m_file.records();
        if (!read)
            showFailure(&m_window, read.error(), QStringLiteral("提示"), lcTools());
        m_records = read.valueOr({});
        const QDate today = clock::now().date();
        const QIcon icon = m_window.style()->standardIcon(QStyle::SP_FileDialogInfoView);
        for (const BirthdayRecord &r : m_records) {
            const BabyAge age = babyAge(r.birthday, today);
            QList<QStandardItem *> row;
            for (const QString &text : {r.name, r.birthday, age.years, age.months, age.days, age.age}) {
                auto *item = new QStandardItem(text);
                item->setEditable(false);
                row << item;
            }
            row.first()->setIcon(icon);
            m_model->appendRow(row);
        }
        m_list->clearSelection();
        fitAgeColumns();
        updateButtons();
    }

private:
    void fitAgeColumns()
    {
        const QFontMetrics metrics = m_list->fontMetrics();
        const int padding = 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 16;
        for (int c = 2; c <= 4; ++c) {
            int width = metrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m_model->rowCount(); ++r)
                width = std::max(width, metrics.horizontalAdvance(m_model->item(r, c)->text()));
            m_list->setColumnWidth(c, width + padding);
        }
    }

    // A mistyped year gives an age of a century or a due date decades away: ask before keeping it.
    bool dateConfirmed()
    {
        const QString question =
            implausibleBirthdayQuestion(m_year->text(), m_month->text(), m_day->text(), clock::now().date());
        if (question.isEmpty() || prompts().question(&m_window, QStringLiteral("询问"), question))
            return true;
        m_year->setFocus();
        m_year->selectAll();
        return false;
    }

    std::optional<BirthdayRecord> selected() const
    {
        const QModelIndexList rows = m_list->selectionModel()->selectedRows();
        if (rows.isEmpty() || rows.first().row() >= m_records.size())
            return std::nullopt;
        return m_records.at(rows.first().row());
    }

    void updateButtons()
    {
        const bool any = selected().has_value();
        m_change->setEnabled(any);
        m_remove->setEnabled(any);
    }

    void onSelected()
    {
        updateButtons();
        const auto r = selected();
        if (!r)
            return;
        m_name->setText(r->name);
        const QDateTime date = CalendarService::parseDateText(r->birthday);
        if (date == CalendarService::parseFailure())
            return;
        m_year->setText(QString::number(date.date().year()));
        m_month->setText(QString::number(date.date().month()));
        m_day->setText(QString::number(date.date().day()));
    }

    // A change's failure, if any; the list is read again unless the boxes must keep what the user typed.
    void report(const Result<void> &changed, bool keepBoxesOnError)
    {
        if (!changed) {
            showFailure(&m_window, changed.error(), QStringLiteral("提示"), lcTools());
            if (changed.error().kind == ErrorKind::DataMissing)
                reload();
            else if (!keepBoxesOnError)
                updateButtons();
            return;
        }
        reload();
    }

    QWidget &m_window;
    TableToolsHooks m_hooks;
    BirthdayFile m_file;
    QTableView *m_list;
    QLineEdit *m_name, *m_year, *m_month, *m_day;
    QPushButton *m_change, *m_remove;
    QStandardItemModel *m_model = nullptr;
    QList<BirthdayRecord> m_records;
};

} // namespace

void installTableTools(FunToolsPage &page, TableToolsHooks hooks)
{
    // Blood types: "查看" shows the entry of the two types, the label the children's possible types.
    const FunToolsPage::BloodTool &blood = page.blood();
    QObject::connect(blood.show, &QPushButton::clicked, blood.match,
                     [man = blood.man, woman = blood.woman, match = blood.match, children = blood.children] {
                         match->setPlainText(bloodMatchText(man->currentText(), woman->currentText()));
                         children->setText(childBloodTypesText(man->currentText(), woman->currentText()));
                     });

    // Zodiac fortunes: the list is refilled by the fun-tools preparation; index -1 comes while it is cleared.
    QPlainTextEdit *fortune = page.zodiac().fortune;
    QObject::connect(page.zodiac().animals, &QComboBox::currentIndexChanged, fortune, [fortune](int index) {
        if (index >= 0)
            fortune->setPlainText(zodiacFortune2012(index));
    });

    page.festivals()->setPlainText(festivalsText());
    QPlainTextEdit *years = page.zodiacYears();
    // One CJK character takes two columns of a CJK monospace font, as the table's spacing assumes.
    QFont mono(QStringLiteral("Noto Sans Mono CJK SC"));
    mono.setStyleHint(QFont::TypeWriter);
    years->setFont(mono);
    years->setPlainText(zodiacYearsText());

    auto *age = new AgePage(page, std::move(hooks));
    QStackedWidget *pages = page.pages();
    QObject::connect(pages, &QStackedWidget::currentChanged, age, [age](int index) {
        if (index == kAgePage)
            age->open();
    });
    QObject::connect(page.rollUp(), &QListWidget::itemClicked, age, [age, pages](QListWidgetItem *item) {
        // A click on the page already shown opens it again.
        if (item->listWidget()->row(item) == kAgePage && pages->currentIndex() == kAgePage)
            age->open();
    });
}

} // namespace lumio
