/*
 * A dialog that wraps the list variant of FilterWindowControls, adding a restore tab and two
 * exclusion check boxes. OK turns the current tab into FilterConditions with the box states and
 * emits filterRequested. The restore button asks for confirmation and emits restoreRequested. Both
 * close the window before emitting.
 */
#include "filters/ListFilterWindow.h"

#include "base/Prompts.h"
#include "base/SettingsStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumio {

ListFilterWindow::ListFilterWindow(FilterWindowSetup setup, std::function<bool()> runInProgress, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_settings(setup.settings)
    , m_controls(new FilterWindowControls(this, FilterWindowControls::Variant::List, std::move(setup)))
    , m_runInProgress(std::move(runInProgress))
{
    auto *page = new QWidget;
    auto *restore = new QPushButton(QStringLiteral("确定"));
    restore->setObjectName(QStringLiteral("按钮3"));
    auto *hint =
        new QLabel(QStringLiteral("提示:您可能会在筛选过程中,可能设置了错误的条件,需要重新筛选,此\"还原\"功能可以帮您"
                                  "一键恢复到初始状态,然后您就可以重新设置条件筛选了!"));
    hint->setWordWrap(true);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("将名字恢复到筛选前的数量与状态,免去重新生成的麻烦")));
    row->addWidget(restore);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addSpacing(10);
    layout->addWidget(hint);
    layout->addStretch(1);
    // Added as the last tab, so confirm can recognise it and ignore OK there.
    m_controls->addLastTab(page, QStringLiteral("还原"));

    // Two name-quality options that apply with whichever condition tab is confirmed.
    m_excludeRare = new QCheckBox(QStringLiteral("排除生僻字"));
    m_excludeRare->setObjectName(QStringLiteral("排除生僻字"));
    m_excludeVulgarHomophone = new QCheckBox(QStringLiteral("排除谐音不雅"));
    m_excludeVulgarHomophone->setObjectName(QStringLiteral("排除谐音不雅"));
    // The boxes start from their saved state, which defaults to unchecked; with no settings store
    // they start unchecked.
    m_excludeRare->setChecked(m_settings && m_settings->readState(QStringLiteral("排除生僻字"), false));
    m_excludeVulgarHomophone->setChecked(m_settings && m_settings->readState(QStringLiteral("排除谐音不雅"), false));
    auto *options = new QHBoxLayout;
    options->addWidget(m_excludeRare);
    options->addWidget(m_excludeVulgarHomophone);
    options->addStretch(1);
    // The options row is inserted under the first item of the window's layout only when that
    // layout is a QVBoxLayout.
    if (auto *windowLayout = qobject_cast<QVBoxLayout *>(QWidget::layout()))
        windowLayout->insertLayout(1, options);

    // Checked once on opening; a run that starts later does not disable the button again.
    if (m_runInProgress && m_runInProgress())
        restore->setEnabled(false);
    connect(restore, &QPushButton::clicked, this, &ListFilterWindow::confirmRestore);
    connect(m_controls->okButton(), &QPushButton::clicked, this, &ListFilterWindow::confirm);
    connect(m_controls->cancelButton(), &QPushButton::clicked, this, &QWidget::close);
    resize(560, 300);
    m_controls->focusOk();
}

void ListFilterWindow::confirm()
{
    // Checked again at confirm time. The window closes after the message without emitting.
    if (m_runInProgress && m_runInProgress()) {
        showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), QStringLiteral("请在全部运算后完再进行筛选!"),
                    lcFilters());
        close();
        return;
    }
    const auto tab = FilterWindowControls::Tab(m_controls->tabs()->currentIndex());
    // OK on the restore tab does nothing and leaves the window open.
    if (tab == FilterWindowControls::LastTab)
        return;
    FilterConditions conditions = m_controls->conditions(tab);
    conditions.excludeRare = m_excludeRare->isChecked();
    conditions.excludeVulgarHomophone = m_excludeVulgarHomophone->isChecked();
    if (m_settings) {
        m_settings->writeState(QStringLiteral("排除生僻字"), conditions.excludeRare);
        m_settings->writeState(QStringLiteral("排除谐音不雅"), conditions.excludeVulgarHomophone);
    }
    // Closing first takes the window away before the pass starts; deletion on close is deferred,
    // so the signal is still emitted from a live object.
    close();
    emit filterRequested(conditions);
}

void ListFilterWindow::confirmRestore()
{
    if (!prompts().question(this, QStringLiteral("询问"), QStringLiteral("是否确定还原到初始状态?")))
        return;
    close();
    emit restoreRequested();
}

void ListFilterWindow::closeEvent(QCloseEvent *event)
{
    // The stroke choice is saved on every close, cancel included.
    m_controls->saveStrokeChoice();
    QWidget::closeEvent(event);
}

} // namespace lumio
