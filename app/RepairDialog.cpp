/*
 * Shows a dialog with two buttons, each wired to a hook its creator passes in. The check button
 * fetches the content server's root page on a background thread and counts the server as reached
 * when the answer contains the program name. The wording of the result depends on whether the
 * server's host is this computer. The repair button asks for confirmation, calls the delete hook
 * and then the optional end hook. Each button is enabled only when its hook was given.
 */
#include "app/RepairDialog.h"

#include "base/Identity.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/Worker.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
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
    auto *hint = new QLabel(
        QStringLiteral("“检测我的网络是否正常”：向软件使用的内容服务器请求一次首页，告诉您能否连上。"
                       "没有另设服务器时，它是软件自带、在本机运行的服务器，所以这项检测不涉及外网。\n"
                       "“修复高分模式数据库”：删除当前姓氏和条件下高分模式的工作数据库（已生成的高分名字列表），"
                       "然后关闭软件；下次生成时重新建立。收藏夹和其他资料不受影响。"),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(m_check);
    layout->addWidget(m_repair);
    resize(460, 220);

    connect(m_check, &QPushButton::clicked, this, &RepairDialog::checkNetwork);
    connect(m_repair, &QPushButton::clicked, this, &RepairDialog::repairDatabase);
}

RepairDialog::~RepairDialog() = default;

QString RepairDialog::networkCheckText(bool reached, const QString &serverAddress)
{
    const QString host = QUrl(serverAddress).host();
    const bool local =
        host == QStringLiteral("localhost") || host == QStringLiteral("::1") || host.startsWith(QStringLiteral("127."));
    if (!local)
        return reached ? QStringLiteral("您的网络正常！")
                       : QStringLiteral("您的网络有问题，无法访问<Lumio>数据服务器！");
    // Only this computer was asked: that says nothing about the network.
    return reached ? QStringLiteral("软件自带的本机内容服务器工作正常（") + serverAddress +
                         QStringLiteral("）。\n这项检测只连到本机，没有检测外网；软件的所有功能都不需要上网。")
                   : QStringLiteral("无法连到软件自带的本机内容服务器（") + serverAddress +
                         QStringLiteral("）。这与外网无关：请关闭软件后重新打开；仍不行时，"
                                        "请检查防火墙是否阻止了本机（127.0.0.1）的连接。");
}

void RepairDialog::checkNetwork()
{
    // The button stays disabled until the answer arrives, so checks cannot overlap.
    m_check->setEnabled(false);
    // The request blocks, so it runs off the window thread; it outlives the dialog if it must.
    runInBackground<QString>(this, m_fetchRootPage, [this](const QString &answer) {
        // Any answer without the program name counts as not reached, an empty answer included.
        const bool ok = answer.contains(programName());
        prompts().information(this, QStringLiteral("测试结果"), networkCheckText(ok, contentAddress(QString())));
        m_check->setEnabled(true);
    });
}

void RepairDialog::repairDatabase()
{
    // Declining returns at once and deletes nothing.
    if (!prompts().question(this, QStringLiteral("询问"),
                            QStringLiteral("修复会删除高分模式的工作数据库（当前姓氏和条件下已生成的高分名字列表），"
                                           "收藏夹和其他资料不受影响；随后软件会关闭，需要您重新打开。\n要修复吗？")))
        return;
    // Reachable only through the repair button, which is enabled only when this hook was given.
    m_deleteWorkDatabase();
    prompts().information(this, QStringLiteral("提示"), QStringLiteral("修复完成，请重打开软件!"));
    if (m_endProgram)
        m_endProgram();
}

} // namespace lumio
