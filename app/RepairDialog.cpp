#include "app/RepairDialog.h"

#include "base/Identity.h"
#include "base/Prompts.h"
#include "base/Worker.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumio {

RepairDialog::RepairDialog(QWidget *parent, std::function<QString()> fetchRootPage,
                           std::function<void()> deleteWorkDatabase, std::function<void()> endProgram)
    : QDialog(parent)
    , m_fetchRootPage(std::move(fetchRootPage))
    , m_deleteWorkDatabase(std::move(deleteWorkDatabase))
    , m_endProgram(std::move(endProgram))
    , m_check(new QPushButton(QStringLiteral("检测我的网络是否正常"), this))
    , m_repair(new QPushButton(QStringLiteral("修复高分模式数据库"), this))
{
    setObjectName(QStringLiteral("检测修复软件"));
    setWindowTitle(QStringLiteral("检测修复软件"));
    m_check->setObjectName(m_check->text());
    m_repair->setObjectName(m_repair->text());
    m_check->setEnabled(bool(m_fetchRootPage));
    m_repair->setEnabled(bool(m_deleteWorkDatabase));

    auto *layout = new QVBoxLayout(this);
    auto *hint =
        new QLabel(QStringLiteral("软件运行出错时，可先检测网络是否正常；高分模式出错时，可修复它的数据库。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(m_check);
    layout->addWidget(m_repair);
    resize(360, 160);

    connect(m_check, &QPushButton::clicked, this, &RepairDialog::checkNetwork);
    connect(m_repair, &QPushButton::clicked, this, &RepairDialog::repairDatabase);
}

RepairDialog::~RepairDialog() = default;

void RepairDialog::checkNetwork()
{
    m_check->setEnabled(false);
    // The request blocks, so it runs off the window thread; it outlives the dialog if it must.
    runInBackground<QString>(this, m_fetchRootPage, [this](const QString &answer) {
        const bool ok = answer.contains(programName());
        prompts().information(this, QStringLiteral("测试结果"),
                              ok ? QStringLiteral("您的网络正常！")
                                 : QStringLiteral("您的网络有问题，无法访问<Lumio>数据服务器！"));
        m_check->setEnabled(true);
    });
}

void RepairDialog::repairDatabase()
{
    m_deleteWorkDatabase();
    prompts().information(this, QStringLiteral("提示"), QStringLiteral("修复完成，请重打开软件!"));
    if (m_endProgram)
        m_endProgram();
}

} // namespace lumio
