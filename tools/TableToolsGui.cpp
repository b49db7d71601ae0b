#include "tools/TableToolsGui.h"

#include "base/Clock.h"
#include "base/Prompts.h"
#include "calendar/CalendarService.h"
#include "tools/BirthdayFile.h"
#include "tools/TableTools.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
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

namespace lumio {
namespace {

constexpr int kAgePage = 13;

template <class T> T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    Q_ASSERT_X(found, "installTableTools", qPrintable(name));
    return found;
}

// The age page: "Birthday.txt" in a list, the four boxes and three buttons.
class AgePage final : public QObject
{
public:
    AgePage(QWidget &window, TableToolsHooks hooks)
        : QObject(&window)
        , m_window(window)
        , m_hooks(std::move(hooks))
        , m_file(m_hooks.dataDirectory + QStringLiteral("Birthday.txt"))
        , m_list(control<QTableView>(window, QStringLiteral("超级列表框_年龄")))
        , m_name(control<QLineEdit>(window, QStringLiteral("编辑框18")))
        , m_year(control<QLineEdit>(window, QStringLiteral("编辑框19")))
        , m_month(control<QLineEdit>(window, QStringLiteral("编辑框20")))
        , m_day(control<QLineEdit>(window, QStringLiteral("编辑框21")))
        , m_change(control<QPushButton>(window, QStringLiteral("按钮35")))
        , m_remove(control<QPushButton>(window, QStringLiteral("按钮37")))
    {
        m_model = new QStandardItemModel(0, 6, this);
        m_model->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("生日"), QStringLiteral("周岁"),
                                            QStringLiteral("月数"), QStringLiteral("天数"), QStringLiteral("年龄")});
        m_list->setModel(m_model);
        m_list->horizontalHeader()->setStretchLastSection(true);
        m_list->setColumnWidth(0, 110);
        m_list->setColumnWidth(1, 120);
        connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onSelected(); });
        connect(control<QPushButton>(window, QStringLiteral("按钮36")), &QPushButton::clicked, this,
                [this] { report(m_file.add(m_name->text(), m_year->text(), m_month->text(), m_day->text()), true); });
        connect(m_change, &QPushButton::clicked, this, [this] {
            if (const auto r = selected())
                report(m_file.modify(*r, m_name->text(), m_year->text(), m_month->text(), m_day->text()), true);
        });
        connect(m_remove, &QPushButton::clicked, this, [this] {
            if (const auto r = selected())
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
        m_records = m_file.records();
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
        updateButtons();
    }

private:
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

    // A change's message, if any; the list is read again unless the boxes must keep what the user typed.
    void report(const QString &message, bool keepBoxesOnError)
    {
        if (!message.isEmpty()) {
            prompts().information(&m_window, QStringLiteral("提示"), message);
            if (message == QStringLiteral("该记录已不存在"))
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

void installTableTools(QWidget &window, TableToolsHooks hooks)
{
    // Blood types: "查看" shows the entry of the two types, the label the children's possible types.
    auto *man = control<QComboBox>(window, QStringLiteral("组合框5"));
    auto *woman = control<QComboBox>(window, QStringLiteral("组合框6"));
    auto *match = control<QPlainTextEdit>(window, QStringLiteral("编辑框8"));
    auto *children = control<QLabel>(window, QStringLiteral("标签_子女血型"));
    QObject::connect(control<QPushButton>(window, QStringLiteral("按钮3")), &QPushButton::clicked, match,
                     [man, woman, match, children] {
                         match->setPlainText(bloodMatchText(man->currentText(), woman->currentText()));
                         children->setText(childBloodTypesText(man->currentText(), woman->currentText()));
                     });

    // Zodiac fortunes: the list is refilled by the fun-tools preparation; index -1 comes while it is cleared.
    auto *fortunes = control<QComboBox>(window, QStringLiteral("组合框12"));
    auto *fortune = control<QPlainTextEdit>(window, QStringLiteral("编辑框12"));
    QObject::connect(fortunes, &QComboBox::currentIndexChanged, fortune, [fortune](int index) {
        if (index >= 0)
            fortune->setPlainText(zodiacFortune2012(index));
    });

    control<QPlainTextEdit>(window, QStringLiteral("编辑框7"))->setPlainText(festivalsText());
    auto *years = control<QPlainTextEdit>(window, QStringLiteral("编辑框13"));
    // One CJK character takes two columns of a CJK monospace font, as the table's spacing assumes.
    QFont mono(QStringLiteral("Noto Sans Mono CJK SC"));
    mono.setStyleHint(QFont::TypeWriter);
    years->setFont(mono);
    years->setPlainText(zodiacYearsText());

    auto *age = new AgePage(window, std::move(hooks));
    auto *pages = control<QStackedWidget>(window, QStringLiteral("高级选择夹2"));
    QObject::connect(pages, &QStackedWidget::currentChanged, age, [age](int index) {
        if (index == kAgePage)
            age->open();
    });
    QObject::connect(control<QListWidget>(window, QStringLiteral("卷帘式菜单1")), &QListWidget::itemClicked, age,
                     [age, pages](QListWidgetItem *item) {
                         // A click on the page already shown opens it again.
                         if (item->listWidget()->row(item) == kAgePage && pages->currentIndex() == kAgePage)
                             age->open();
                     });
}

} // namespace lumio
