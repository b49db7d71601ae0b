#include "RecordingPrompts.h"
#include "WindowFixture.h"

#include "app/Application.h"
#include "app/Commands.h"
#include "app/MainWindow.h"
#include "base/Clock.h"
#include "base/ServerAddresses.h"
#include "online/EmbeddedContentServer.h"
#include "readers/FolkloreArticles.h"
#include "readers/SongLists.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace lumio;

namespace {

// Every action a user can reach in the menu bar (submenus included), the toolbar and the results popup.
QList<QAction *> reachableActions(const MainWindow &w)
{
    QList<QAction *> out;
    QList<const QWidget *> todo{w.menuBar(), w.findChild<QToolBar *>(QStringLiteral("工具条1")), w.tableMenu()};
    while (!todo.isEmpty()) {
        const QWidget *widget = todo.takeFirst();
        for (QAction *a : widget->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                todo << a->menu();
            else
                out << a;
        }
    }
    return out;
}

QString where(const QAction *a)
{
    QStringList path{a->text()};
    for (QObject *p = a->associatedObjects().value(0); p; p = p->parent()) {
        if (auto *menu = qobject_cast<QMenu *>(p))
            path.prepend(menu->title());
        else
            break;
    }
    return path.join(QStringLiteral(" > "));
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::WindowFixture> m_fixture;

private slots:
    void init() { m_fixture = std::make_unique<test::WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // A menu item whose command nobody bound does nothing when clicked: none may be left.
    void everyMenuAndToolbarActionRunsABoundCommand()
    {
        MainWindow w;
        Application::start(w);
        const QList<QAction *> actions = reachableActions(w);
        QVERIFY(actions.size() > 150); // the fortune submenus alone hold 88
        QStringList unbound;
        for (const QAction *a : actions) {
            if (!w.isBound(a))
                unbound << where(a);
        }
        QVERIFY2(unbound.isEmpty(),
                 qPrintable(QStringLiteral("commands without a binding: ") + unbound.join(QStringLiteral("; "))));
        // Every command of the table is bound, those outside the menus included.
        for (Command id : allCommands()) {
            const bool family = !*commandRow(id).caption;
            QVERIFY2(family || w.isBound(id), qPrintable(QString::fromUtf16(commandRow(id).caption)));
        }
    }

    void commandTableHasOneRowPerId()
    {
        const QList<Command> ids = allCommands();
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(int(commandRow(ids.at(i)).id), i);
        // The two "名字评分" and the favourites items of the menu bar and of the popup are different commands.
        MainWindow w;
        Application::start(w);
        QVERIFY(w.commandAction(Command::Scoring) != w.commandAction(Command::ResultScore));
        QVERIFY(w.tableMenu()->actions().contains(w.commandAction(Command::ResultScore)));
        QVERIFY(!w.tableMenu()->actions().contains(w.commandAction(Command::Scoring)));
        // An item a family does not know is not bound, so a mistyped menu item shows up in the test above.
        QVERIFY(w.isBound(Command::FolklorePage, QStringLiteral("三字经")));
        QVERIFY(!w.isBound(Command::FolklorePage, QStringLiteral("三字经X")));
        QVERIFY(!w.runCommand(Command::Songs, QStringLiteral("经典儿歌六")));
    }

    // Items without content carry the mark, decided by the readers' own lists and the bundled pages when a menu first
    // opens.
    void emptyItemsAreMarked()
    {
        MainWindow w;
        Application::start(w);
        const QString mark = QStringLiteral("(暂缺)");
        QMenu *menu = w.findChild<QMenu *>(QStringLiteral("[&M]民俗知识"));
        QVERIFY(menu);
        menu->popup(QPoint(0, 0));
        menu->hide();
        int emptyPages = 0;
        for (const FolkloreArticle &a : folkloreArticles() + fortuneArticles()) {
            const bool empty = isPlaceholderPage(bundledContentDirectory(), a);
            emptyPages += empty;
            QAction *action = w.commandAction(Command::FolklorePage, a.title);
            QVERIFY2(action, qPrintable(a.title));
            QCOMPARE(action->text(), empty ? QString(a.title + mark) : a.title);
            QCOMPARE(action->objectName(), a.title);
        }
        QVERIFY(emptyPages > 0 && emptyPages < fortuneArticles().size());
        int emptySongs = 0;
        for (const SongList &list : songLists()) {
            emptySongs += list.files.isEmpty();
            QCOMPARE(w.commandAction(Command::Songs, list.menuItem)->text(),
                     list.files.isEmpty() ? QString(list.menuItem + mark) : list.menuItem);
        }
        QVERIFY(emptySongs > 0 && emptySongs < songLists().size());
        // Written pages and plain commands keep their caption.
        QCOMPARE(w.commandAction(Command::Dictionary)->text(), QStringLiteral("汉字字典"));
    }

    // "模式选择" asks the run controller whether a run goes, not the button's caption.
    void modeSelectReadsTheRunStateNotTheCaption()
    {
        MainWindow w;
        Application::start(w);
        auto *generate = w.findChild<QPushButton *>(QStringLiteral("生成按钮"));
        generate->setEnabled(true);
        generate->setText(QStringLiteral("暂停"));
        int clicks = 0;
        connect(generate, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        w.commandAction(Command::ModeSelect)->trigger();
        QCOMPARE(clicks, 0);
        QCOMPARE(w.currentPage(), MainPage::Start);
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
