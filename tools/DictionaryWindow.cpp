/*
 * Shows the content server's character pages in a window. Tool-bar actions open the pinyin or
 * radical index, look up a typed character, move back and forward, print or close. Every page is
 * reached through navigate, which builds the address and records it in m_address before loading.
 */
#include "tools/DictionaryWindow.h"

#include "base/BrowserView.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "online/OnlineTools.h"
#include "scoring/ScoringIndex.h"
#include "tools/ToolAnswers.h"

#include <QAction>
#include <QToolBar>

namespace lumio {

// The bar cannot be moved and its buttons show text only. Its object name is the same as its
// title.
QToolBar *addNamedToolBar(QMainWindow *window)
{
    auto *bar = window->addToolBar(QStringLiteral("工具条1"));
    bar->setObjectName(QStringLiteral("工具条1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

DictionaryWindow::DictionaryWindow(QWidget *owner, const QString &character)
    : QMainWindow(owner, Qt::Window)
    , m_browser(new BrowserView(this))
{
    setObjectName(QStringLiteral("DictionaryWindow"));
    setWindowTitle(dictionaryCaption(characterIndexSize()));
    resize(636, 558);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    setCentralWidget(m_browser);

    QToolBar *bar = addNamedToolBar(this);
    // Each action's object name is its caption, so an action can be found by its caption.
    const auto add = [this, bar](const QString &caption, auto slot) {
        QAction *action = bar->addAction(caption);
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("按拼音查字"), [this] { navigate(QStringLiteral("/html2/")); });
    add(QStringLiteral("按部首查字"), [this] { navigate(QStringLiteral("/html/")); });
    add(QStringLiteral("汉字检索"), [this] {
        QString text;
        // Cancelling, or entering only blanks, does nothing. A character with no page gets a
        // failure message.
        if (!prompts().input(this, windowTitle(), QStringLiteral("请输入要查找的汉字"), &text) ||
            text.trimmed().isEmpty())
            return;
        if (!showCharacter(text.trimmed()))
            showFailure(this, ErrorKind::DataMissing, QStringLiteral("提示"), QStringLiteral("对不起,未找到此字"),
                        lcTools());
    });
    add(QStringLiteral("后退"), [this] { m_browser->back(); });
    add(QStringLiteral("前进"), [this] { m_browser->forward(); });
    add(QStringLiteral("打印"), [this] { m_browser->print(); });
    add(QStringLiteral("关闭"), [this] { close(); });

    // With no character, the window opens on the pinyin index. For an unknown character nothing is
    // loaded and the caption names the character.
    if (character.isEmpty())
        navigate(QStringLiteral("/html2/"));
    else if (!showCharacter(character))
        setWindowTitle(QStringLiteral("对不起,未找到此字 -- ") + character);
}

bool DictionaryWindow::showCharacter(const QString &character)
{
    // An empty page name means the character has no page, and nothing is loaded.
    const QString page = characterPageName(character);
    if (page.isEmpty())
        return false;
    navigate(QStringLiteral("/html3/") + page);
    return true;
}

void DictionaryWindow::navigate(const QString &path)
{
    // The address is recorded before loading, so address() reports what was asked for even if the
    // page fails.
    m_address = contentAddress(contentPath(path));
    m_browser->navigate(m_address);
}

} // namespace lumio
