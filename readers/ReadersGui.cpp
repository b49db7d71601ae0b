#include "readers/ReadersGui.h"

#include "readers/ArticleReaderWindow.h"
#include "readers/FolkloreArticles.h"
#include "readers/SongWindow.h"

namespace lumio {

void installReaderCommands(const ReaderHooks &hooks)
{
    QWidget *owner = hooks.owner;
    SettingsStore *settings = hooks.settings;
    const QStringList articleItems = {
        QStringLiteral("取名知识"),       QStringLiteral("取名趣谈"),       QStringLiteral("育儿知识月月读"),
        QStringLiteral("新生儿知识"),     QStringLiteral("新生儿护理"),     QStringLiteral("母婴交流"),
        QStringLiteral("母乳喂养"),       QStringLiteral("人工喂养"),       QStringLiteral("宝宝潜能开发"),
        QStringLiteral("宝宝玩具知识"),   QStringLiteral("育儿经验杂谈"),   QStringLiteral("家庭教育知识一"),
        QStringLiteral("家庭教育知识二"), QStringLiteral("家庭教育知识三"), QStringLiteral("家庭教育知识四"),
        QStringLiteral("家庭教育知识五")};
    for (const QString &item : articleItems) {
        const QString name = readerListForMenuItem(item);
        hooks.setCommand(item, [name, settings, owner] { ArticleReaderWindow::openList(name, *settings, owner); });
    }
    const auto birthday = hooks.birthday;
    hooks.setCommand(dailyListName(), [settings, owner, birthday] {
        ArticleReaderWindow::openDaily(*settings, birthday ? birthday() : std::nullopt, owner);
    });

    for (const SongList &list : songLists()) {
        const QString item = list.menuItem;
        hooks.setCommand(item, [item] { SongWindow::open(item); });
    }

    const auto openPage = hooks.openPage;
    QList<FolkloreArticle> articles = folkloreArticles();
    articles += fortuneArticles();
    for (const FolkloreArticle &a : articles)
        hooks.setCommand(a.title, [a, openPage] { openPage(a.title, a.path); });
}

} // namespace lumio
