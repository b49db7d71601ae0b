// The command table and the menu layout of the main window: the one place that names a command's caption,
// shortcut, icon and menu places.
#include "app/Commands.h"

#include <initializer_list>
#include <iterator>

namespace lumio {
namespace {

using C = Command;

// In the order of the enum; a test checks that every row sits at its id.
const CommandRow kCommandRows[] = {
    {C::ModeSelect, u"模式选择"},
    {C::Bazi, u"生辰八字"},
    {C::Scoring, u"名字评分"},
    {C::Favourites, u"自选列表"},
    {C::Compare, u"名字对比"},
    {C::Dictionary, u"汉字字典"},
    {C::FunTools, u"趣味工具"},
    {C::Quit, u"退出程序"},
    {C::SuperFilter, u"超吉筛选"},
    {C::DailyReaderQuick, u"育儿知识"},
    {C::DailyReader, u"育儿知识天天读"},
    {C::ArticleList, u""},
    {C::Songs, u""},
    {C::FolklorePage, u""},
    {C::SurnameOrigin, u"姓氏起源"},
    {C::ConstellationDates, u"生日对应星座"},
    {C::OnlineFortune, u"在线算命"},
    {C::PrintBazi, u"打印生辰八字"},
    {C::PrintNameList, u"打印名字列表"},
    {C::OtherPrint, u"其他打印"},
    {C::ModeNotices, u"非高分模式时提醒", u"", u"", true},
    {C::Repair, u"修复软件"},
    {C::Calculator, u"计算器"},
    {C::TextEditor, u"记事本"},
    {C::ContactSupport, u"联系客服"},
    {C::Help, u"使用帮助"},
    {C::Notice, u"版权声明"},
    {C::HomePage, u"软件主页"},
    {C::ResultScore, u"名字评分"},
    {C::ResultCopy, u"复制此名"},
    {C::ResultAddFavourite, u"加入自选"},
    {C::ResultShowFavourites, u"查看自选"},
    {C::ResultCompare, u"对比所选名字"},
    {C::ClassicMode, u"经典模式"},
    {C::PoetryMode, u"诗词模式"},
    {C::CombinationMode, u"组合模式"},
    {C::NicknameMode, u"起小名"},
    {C::EnglishNameMode, u"起英文名"},
    {C::GenerationCharacter, u"设置辈份字"},
};
// Counted from the table itself, so the static_assert below compares the number of rows with the
// last enumerator. GenerationCharacter is the 39th enumerator (value 38), so exactly 39 rows are
// required.
constexpr int kCommandCount = int(std::size(kCommandRows));
// Catches a command added to the enum without a row, or a row without a command. A row placed at
// the wrong index while the count still matches is caught instead by the assert in commandRow.
static_assert(kCommandCount == int(Command::GenerationCharacter) + 1, "one row per command");

// A plain command entry leaves its item text empty, which entryCaption reads as a request for the
// row's own caption.
MenuEntry cmd(Command id)
{
    return {MenuEntry::Item, id, {}};
}

MenuEntry separator()
{
    // Separators and submenu markers carry no real command; the id is Quit, the struct's default,
    // and only the kind says what the entry is.
    return {MenuEntry::Separator, C::Quit, {}};
}

MenuEntry submenu(const char16_t *title)
{
    // The submenu title rides in the item field. Every submenu() in buildLayout is followed by a
    // matching endSubmenu() after its entries, so the start and end markers stay balanced.
    return {MenuEntry::Submenu, C::Quit, QString::fromUtf16(title)};
}

MenuEntry endSubmenu()
{
    return {MenuEntry::EndSubmenu, C::Quit, {}};
}

// The items of a family, with "-" for a separator.
QList<MenuEntry> items(Command family, std::initializer_list<const char16_t *> captions)
{
    // Every caption becomes an item of the one family command, so all items of a family share an
    // id and differ only by their text.
    QList<MenuEntry> out;
    for (const char16_t *caption : captions) {
        const QString text = QString::fromUtf16(caption);
        // The literal "-" turns into a separator, so "-" can never be a family item's caption. For
        // example, {u"A", u"-", u"B"} gives Item A, Separator, Item B, and both items have the id
        // `family`.
        out << (text == QStringLiteral("-") ? separator() : MenuEntry{MenuEntry::Item, family, text});
    }
    return out;
}

// Menus come out in the order they are appended here, and menuLayout hands them out in that order.
// Each entry list is joined from cmd() pieces, separators and items() families.
QList<MenuLayout> buildLayout()
{
    QList<MenuLayout> menus;
    // The quick menu mixes ordinary commands with a single ArticleList item, so one family item
    // sits among plain commands.
    menus.append(MenuLayout{
        Menu::Quick, QStringLiteral("[&C]快速菜单"), false,
        QList<MenuEntry>{cmd(C::Favourites), cmd(C::Compare), separator()} + items(C::ArticleList, {u"取名知识"}) +
            QList<MenuEntry>{cmd(C::Bazi), cmd(C::Scoring), cmd(C::Dictionary), cmd(C::DailyReaderQuick),
                             cmd(C::FunTools), separator(), cmd(C::SuperFilter), separator(), cmd(C::Quit)}});
    // DailyReader keeps its own row caption. The ArticleList items that follow are all the same
    // command and differ only by their text.
    menus.append(MenuLayout{Menu::Parenting, QStringLiteral("[&H]育儿知识"), false,
                            QList<MenuEntry>{cmd(C::DailyReader)} + items(C::ArticleList, {u"育儿知识月月读",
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
                                                                                           u"取名趣谈"})});
    // Shown only when the remote configuration asks for it.
    menus.append(MenuLayout{
        Menu::Songs, QStringLiteral("[&S]听儿歌"), true,
        items(C::Songs, {u"经典儿歌一", u"经典儿歌二", u"经典儿歌三", u"经典儿歌四", u"经典儿歌五", u"-", u"英文儿歌一",
                         u"英文儿歌二", u"-", u"摇篮曲", u"自然之声", u"-", u"睡前故事", u"童话寓言", u"儿童故事"})});
    // FolklorePage items appear in two runs, split by ConstellationDates. Both runs bind to the
    // one FolklorePage command and are told apart only by their item text.
    menus.append(MenuLayout{
        Menu::Folklore, QStringLiteral("[&M]民俗知识"), false,
        QList<MenuEntry>{cmd(C::SurnameOrigin), separator()} +
            items(C::FolklorePage,
                  {u"百家姓", u"三字经", u"三十六计", u"容易读错音的一些字", u"常用多音字表", u"中国古代的姓氏名字号",
                   u"中国主要亲属关系简表", u"古代文化常识汇编", u"中国历史朝代对照简表", u"中国古代的计时法",
                   u"中国各个城市市花", u"中国少数民族分布简表", u"中外重要节日简表", u"二十四节气表",
                   u"国内长途区号表", u"国际长途区号表", u"省自治区直辖市简表", u"绕口令选集"}) +
            QList<MenuEntry>{cmd(C::ConstellationDates), separator()} + items(C::FolklorePage, {u"按辈份取名的知识"}) +
            QList<MenuEntry>{separator(), cmd(C::OnlineFortune)}});
    // Built step by step because its entries are five submenus, each opened by submenu() and
    // closed by endSubmenu().
    MenuLayout fortune{Menu::Fortune, QStringLiteral("[&Z]占卜算命"), false, {}};
    // QList's << takes both a single entry and the list that items() returns, so a submenu's
    // start, its items and its end chain in one expression.
    fortune.entries << submenu(u"家居风水")
                    << items(C::FolklorePage,
                             {u"改变运势的装修技巧", u"通用12种风水方式", u"六大贫贱家居风水", u"七项阳宅应注意事项"})
                    << endSubmenu();
    fortune.entries << submenu(u"面相与生活")
                    << items(C::FolklorePage, {u"种种面相大剖析",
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
                                               u"从面相判断女强人"})
                    << endSubmenu();
    fortune.entries << submenu(u"面相与财运")
                    << items(C::FolklorePage,
                             {u"人中之龙的面相特征", u"小气财神爷的手面相", u"能吸引有钱人的面貌特征",
                              u"你有富贵长寿的面相吗", u"九大富贵桃花面相", u"桃花运不断的几种面相",
                              u"最难管理的下属面相", u"可以轻松赚钱的面相", u"吃空老公钱财的面相",
                              u"九种头形能看出男女性格", u"哪些老板面相能折磨员工", u"会趁人之危的男面相",
                              u"面相看你是不是长舌妇", u"开运面相会生带财小孩的人", u"改变面相增加工作运势"})
                    << endSubmenu();
    fortune.entries << submenu(u"手相占卜")
                    << items(C::FolklorePage, {u"手相学简概",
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
                                               u"手相与性格分析"})
                    << endSubmenu();
    fortune.entries
        << submenu(u"易学原文")
        << items(
               C::FolklorePage,
               {u"易学起源",       u"周易全文",         u"称骨算命法", u"麻衣相法",          u"孝经",         u"孝悌歌",
                u"孝顺歌",         u"亲恩歌",           u"血型测命",   u"命自我立",          u"三世因果经",   u"心命歌",
                u"太上感应篇",     u"孝道良心歌",       u"闺训千字文", u"孔子与小儿论",      u"朱子治家格言", u"百忍歌",
                u"许负相法十六篇", u"达摩祖师相法秘诀", u"神相铁关刀", u"鬼谷子神奇相法全书"})
        << endSubmenu();
    // Appended after its submenus are filled, since `fortune` is copied into the list here.
    menus.append(fortune);
    // The reminder submenu holds only ModeNotices, the one checkable row of the table.
    menus.append(MenuLayout{Menu::Other,
                            QStringLiteral("[&P]其他功能"),
                            false,
                            {cmd(C::PrintBazi), cmd(C::PrintNameList), cmd(C::OtherPrint), submenu(u"提醒设置"),
                             cmd(C::ModeNotices), endSubmenu(), cmd(C::Repair), separator(), cmd(C::Calculator),
                             cmd(C::TextEditor)}});
    menus.append(MenuLayout{Menu::Help,
                            QStringLiteral("[&A]帮助"),
                            false,
                            {cmd(C::ContactSupport), cmd(C::Help), cmd(C::Notice), cmd(C::HomePage)}});
    // The toolbar uses the same entry form. It has no family items, so each button takes its
    // command's row caption.
    menus.append(MenuLayout{Menu::ToolBar,
                            QStringLiteral("工具条1"),
                            false,
                            {cmd(C::ModeSelect), cmd(C::Bazi), cmd(C::Scoring), cmd(C::Favourites), cmd(C::Dictionary),
                             cmd(C::FunTools), cmd(C::Quit)}});
    // Not in the menu bar: the results list shows it.
    menus.append(
        MenuLayout{Menu::ResultsPopup,
                   QStringLiteral("表格菜单"),
                   false,
                   {cmd(C::ResultScore), separator(), cmd(C::ResultCopy), separator(), cmd(C::ResultAddFavourite),
                    cmd(C::ResultShowFavourites), separator(), cmd(C::ResultCompare)}});
    // Called only once, by the static in menuLayout.
    return menus;
}

} // namespace

// Rows sit at the index of their enumerator, so the lookup is a direct array index with no search.
const CommandRow &commandRow(Command id)
{
    const int index = int(id);
    // Precondition: `id` is a declared enumerator. The assert checks both the range and that the
    // row found really belongs to `id`, but only in debug builds.
    Q_ASSERT(index >= 0 && index < kCommandCount && kCommandRows[index].id == id);
    return kCommandRows[index];
}

// Walks the table, not the enum. Because each row sits at its id, this order is declaration order.
QList<Command> allCommands()
{
    QList<Command> out;
    for (const CommandRow &row : kCommandRows)
        out << row.id;
    return out;
}

const QList<MenuLayout> &menuLayout()
{
    // A function-local static: built on the first call, its initialisation is thread-safe under
    // C++11, and the returned reference stays valid for the program's life.
    static const QList<MenuLayout> layout = buildLayout();
    return layout;
}

QString entryCaption(const MenuEntry &entry)
{
    // Family items and submenus carry their own text. For a plain command the empty item falls
    // back to the row caption, which is empty for the family rows.
    return entry.item.isEmpty() ? QString::fromUtf16(commandRow(entry.id).caption) : entry.item;
}

} // namespace lumio
