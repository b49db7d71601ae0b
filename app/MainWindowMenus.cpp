// The menu bar, the toolbar, the popup "表格菜单" and the status bar of the main window.
#include "app/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace lumio {
namespace {

const QString kSeparator = QStringLiteral("-");

QStringList texts(std::initializer_list<const char16_t *> items)
{
    QStringList out;
    for (const char16_t *item : items)
        out << QString::fromUtf16(item);
    return out;
}

struct SubMenu
{
    const char16_t *title;
    std::initializer_list<const char16_t *> items;
};

} // namespace

QAction *MainWindow::addCommand(QMenu *menu, const QString &caption)
{
    if (caption == kSeparator) {
        menu->addSeparator();
        return nullptr;
    }
    QAction *action = m_actions.value(caption);
    if (!action) {
        action = new QAction(caption, this);
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, [this, caption] { runCommand(caption); });
        m_actions.insert(caption, action);
    }
    if (menu)
        menu->addAction(action);
    return action;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    const auto addMenu = [this, bar](const QString &title, const QStringList &items) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(title);
        for (const QString &item : items)
            addCommand(menu, item);
        return menu;
    };

    addMenu(QStringLiteral("[&C]快速菜单"),
            texts({u"自选列表", u"名字对比", u"-", u"取名知识", u"生辰八字", u"名字评分", u"新华字典", u"育儿知识",
                   u"趣味工具", u"-", u"超吉筛选", u"-", u"退出程序"}));

    addMenu(QStringLiteral("[&H]育儿知识"), texts({u"育儿知识天天读",
                                                   u"育儿知识月月读",
                                                   u"-",
                                                   u"新生儿知识",
                                                   u"新生儿护理",
                                                   u"母婴交流",
                                                   u"母乳喂养",
                                                   u"人工喂养",
                                                   u"-",
                                                   u"宝宝潜能开发",
                                                   u"宝宝玩具知识",
                                                   u"-",
                                                   u"育儿经验杂谈",
                                                   u"-",
                                                   u"家庭教育知识一",
                                                   u"家庭教育知识二",
                                                   u"家庭教育知识三",
                                                   u"家庭教育知识四",
                                                   u"家庭教育知识五",
                                                   u"-",
                                                   u"取名趣谈"}));

    // Shown only when the remote configuration asks for it.
    m_songMenu =
        addMenu(QStringLiteral("[&S]听儿歌"),
                texts({u"经典儿歌一", u"经典儿歌二", u"经典儿歌三", u"经典儿歌四", u"经典儿歌五", u"-", u"英文儿歌一",
                       u"英文儿歌二", u"-", u"摇篮曲", u"自然之声", u"-", u"睡前故事", u"童话寓言", u"儿童故事"}));
    m_songMenu->menuAction()->setVisible(false);

    addMenu(QStringLiteral("[&M]民俗知识"), texts({u"姓氏起源",
                                                   u"-",
                                                   u"百家姓",
                                                   u"三字经",
                                                   u"三十六计",
                                                   u"容易读错音的一些字",
                                                   u"常用多音字表",
                                                   u"中国古代的姓氏名字号",
                                                   u"中国主要亲属关系简表",
                                                   u"古代文化常识汇编",
                                                   u"中国历史朝代对照简表",
                                                   u"中国古代的计时法",
                                                   u"中国各个城市市花",
                                                   u"中国少数民族分布简表",
                                                   u"中外重要节日简表",
                                                   u"二十四节气表",
                                                   u"国内长途区号表",
                                                   u"国际长途区号表",
                                                   u"省自治区直辖市简表",
                                                   u"绕口令选集",
                                                   u"生日对应星座",
                                                   u"-",
                                                   u"按辈份取名的知识",
                                                   u"-",
                                                   u"在线算命"}));

    QMenu *fortune = bar->addMenu(QStringLiteral("[&Z]占卜算命"));
    fortune->setObjectName(QStringLiteral("[&Z]占卜算命"));
    const SubMenu fortuneMenus[] = {
        {u"家居风水", {u"改变运势的装修技巧", u"通用12种风水方式", u"六大贫贱家居风水", u"七项阳宅应注意事项"}},
        {u"面相与生活",
         {u"种种面相大剖析",
          u"如何从嘴形看爱情",
          u"命中注定会相亲的面相",
          u"哪些人结婚后好运会跟着来",
          u"吃准女人的男人面相",
          u"眼睛清奇多具潜能",
          u"能够逢凶化吉的面相",
          u"从耳相可以看出她的感情",
          u"看眼睛知秘密",
          u"面相与相亲",
          u"面相看出女人好与坏",
          u"看面相找中意的老婆",
          u"女人是否红杏出墙的面相特征",
          u"相术中女人三大看点",
          u"漂亮女人没有好运的面相",
          u"哪种面相注定有桃花命",
          u"报复心最重的女人长相",
          u"男女好色的特征",
          u"比男人还风流的女人面相",
          u"面相揭示男人的性爱秘密",
          u"从面相判断女强人"}},
        {u"面相与财运",
         {u"人中之龙的面相特征", u"小气财神爷的手面相", u"能吸引有钱人的面貌特征", u"你有富贵长寿的面相吗",
          u"九大富贵桃花面相", u"桃花运不断的几种面相", u"最难管理的下属面相", u"可以轻松赚钱的面相",
          u"吃空老公钱财的面相", u"九种头形能看出男女性格", u"哪些老板面相能折磨员工", u"会趁人之危的男面相",
          u"面相看你是不是长舌妇", u"开运面相会生带财小孩的人", u"改变面相增加工作运势"}},
        {u"手相占卜",
         {u"手相学简概",
          u"论五指得失",
          u"成功线",
          u"感情线",
          u"金星带",
          u"智慧线",
          u"生命线",
          u"婚姻线",
          u"命运线",
          u"手相占卜",
          u"掌丘占卜",
          u"指甲占卜",
          u"指纹占卜",
          u"姆指的占卜",
          u"五指的占卜",
          u"笔迹辨人格",
          u"爱情花心看掌纹",
          u"配偶会有外遇的手相",
          u"指纹命定你的婚姻爱情",
          u"一掌了然桃花运",
          u"情关过不去的手相",
          u"指甲扮靓靓开运法",
          u"手相挑工作",
          u"四种手相一辈子富裕",
          u"财运手相金手指",
          u"手相与性格分析"}},
        {u"易学原文",
         {u"易学起源",       u"周易全文",         u"称骨算命法", u"麻衣相法",          u"孝经",         u"孝悌歌",
          u"孝顺歌",         u"亲恩歌",           u"血型测命",   u"命自我立",          u"三世因果经",   u"心命歌",
          u"太上感应篇",     u"孝道良心歌",       u"闺训千字文", u"孔子与小儿论",      u"朱子治家格言", u"百忍歌",
          u"许负相法十六篇", u"达摩祖师相法秘诀", u"神相铁关刀", u"鬼谷子神奇相法全书"}},
    };
    for (const SubMenu &sub : fortuneMenus) {
        QMenu *menu = fortune->addMenu(QString::fromUtf16(sub.title));
        menu->setObjectName(QString::fromUtf16(sub.title));
        for (const char16_t *item : sub.items)
            addCommand(menu, QString::fromUtf16(item));
    }

    QMenu *other = addMenu(QStringLiteral("[&P]其他功能"), texts({u"打印生辰八字", u"打印名字列表", u"其他打印"}));
    m_actions.value(QStringLiteral("打印名字列表"))->setEnabled(false); // enabled by the first classic run
    QMenu *reminders = other->addMenu(QStringLiteral("提醒设置"));
    reminders->setObjectName(QStringLiteral("提醒设置"));
    m_modeNotices = reminders->addAction(QStringLiteral("非高分模式时提醒"));
    m_modeNotices->setObjectName(QStringLiteral("非高分模式时提醒"));
    m_modeNotices->setCheckable(true);
    m_modeNotices->setChecked(true);
    m_actions.insert(m_modeNotices->objectName(), m_modeNotices);
    for (const QString &item : texts({u"修复软件", u"-", u"计算器", u"记事本"}))
        addCommand(other, item);

    addMenu(QStringLiteral("[&A]帮助"), texts({u"联系客服", u"使用帮助", u"版权声明", u"软件主页"}));

    // Not in the menu bar: the results list shows it.
    m_tableMenu = new QMenu(QStringLiteral("表格菜单"), this);
    m_tableMenu->setObjectName(QStringLiteral("表格菜单"));
    for (const QString &item :
         texts({u"名字评分", u"-", u"复制此名", u"-", u"加入自选", u"查看自选", u"-", u"对比所选名字"})) {
        if (item == kSeparator) {
            m_tableMenu->addSeparator();
            continue;
        }
        QAction *action = m_tableMenu->addAction(item);
        action->setObjectName(item);
        const QString command = QStringLiteral("表格菜单/") + item;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_tableActions.insert(item, action);
    }
}

void MainWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("工具条1"));
    bar->setObjectName(QStringLiteral("工具条1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const QString &item :
         texts({u"模式选择", u"生辰八字", u"名字评分", u"自选列表", u"新华字典", u"趣味工具", u"退出程序"}))
        bar->addAction(addCommand(nullptr, item));
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(true);
    const int minimumWidths[] = {0, 220, 110};
    for (int i = 0; i < 3; ++i) {
        auto *part = new QLabel(bar);
        part->setObjectName(QStringLiteral("状态条1_%1").arg(i + 1));
        part->setMinimumWidth(minimumWidths[i]);
        m_statusParts[i] = part;
        if (i == 0)
            bar->addWidget(part, 1);
        else
            bar->addPermanentWidget(part);
    }
}

} // namespace lumio
