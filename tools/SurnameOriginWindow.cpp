/*
 * A main window that browses the content server's surname pages under /page3/, opening on one
 * surname's page or on the index. Its toolbar actions move between pages, and the search action
 * checks a typed surname before navigating. navigate() is where the address is built and recorded.
 */
#include "tools/SurnameOriginWindow.h"

#include "base/BrowserView.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "namescience/NameInput.h"
#include "online/OnlineTools.h"
#include "scoring/ScoringIndex.h"
#include "tools/DictionaryWindow.h"

#include <QAction>
#include <QToolBar>

namespace lumio {

SurnameOriginWindow::SurnameOriginWindow(QWidget *owner, const QString &surname)
    : QMainWindow(owner, Qt::Window)
    , m_browser(new BrowserView(this))
    , m_surname(surname)
{
    setObjectName(QStringLiteral("SurnameOriginWindow"));
    setWindowTitle(QStringLiteral("姓氏起源"));
    resize(636, 558);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    setCentralWidget(m_browser);

    QToolBar *bar = addNamedToolBar(this);
    const auto add = [this, bar](const QString &caption, auto slot) {
        QAction *action = bar->addAction(caption);
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("所有姓氏"), [this] { navigate(QStringLiteral("index.htm")); });
    add(QStringLiteral("查找姓氏"), [this] {
        QString text = m_surname;
        // The prompt starts from the surname last shown; a cancelled or blank entry leaves the
        // window as it is.
        if (!prompts().input(this, windowTitle(), QStringLiteral("请输入要查找的姓氏"), &text) ||
            text.trimmed().isEmpty())
            return;
        text = text.trimmed();
        if (const QString problem = surnameProblem(text); !problem.isEmpty()) {
            showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), problem, lcTools());
            return;
        }
        const QString page = surnamePageName(text);
        if (page.isEmpty()) {
            showFailure(this, ErrorKind::DataMissing, QStringLiteral("提示"), QStringLiteral("对不起,未找到此姓氏"),
                        lcTools());
            return;
        }
        // The surname is kept only once its page is found, so a failed search does not change the
        // next prompt's starting text.
        m_surname = text;
        navigate(page);
    });
    add(QStringLiteral("后退"), [this] { m_browser->back(); });
    add(QStringLiteral("前进"), [this] { m_browser->forward(); });
    add(QStringLiteral("打印"), [this] { m_browser->print(); });
    add(QStringLiteral("关闭"), [this] { close(); });

    const QString page = surname.isEmpty() ? QString() : surnamePageName(surname);
    navigate(page.isEmpty() ? QStringLiteral("index.htm") : page);
}

void SurnameOriginWindow::navigate(const QString &file)
{
    // The address is stored before loading, so address() reports the page last asked for, e.g. the
    // content address of "/page3/index.htm".
    m_address = contentAddress(contentPath(QStringLiteral("/page3/") + file));
    m_browser->navigate(m_address);
}

} // namespace lumio
