#pragma once

#include <QList>
#include <QString>

namespace lumio {

/// Every command of the main window: its menus, toolbar, the results popup and the start button's modes.
/// To add one: a value here, its row in `kCommandRows` and its place in `kMenuLayout` (Commands.cpp), then
/// bind it in the feature's install function (app/FeaturesGui.cpp).
enum class Command {
    // Pages and windows of the toolbar and the quick menu.
    ModeSelect,
    Bazi,
    Scoring,
    Favourites,
    Compare,
    Dictionary,
    FunTools,
    Quit,
    SuperFilter,
    DailyReaderQuick, // "育儿知识" of the quick menu
    // Readers, songs and folklore: one command per family, the menu item names the list or page.
    DailyReader,
    ArticleList,
    Songs,
    FolklorePage,
    SurnameOrigin,
    ConstellationDates,
    OnlineFortune,
    // "[&P]其他功能".
    PrintBazi,
    PrintNameList,
    OtherPrint,
    ModeNotices,
    Repair,
    Calculator,
    TextEditor,
    // The last menu.
    ContactSupport,
    Help,
    Notice,
    HomePage,
    // The results list's popup "表格菜单".
    ResultScore,
    ResultCopy,
    ResultAddFavourite,
    ResultShowFavourites,
    ResultCompare,
    // Not in a menu: the start button's modes and the generation-character marker.
    ClassicMode,
    PoetryMode,
    CombinationMode,
    NicknameMode,
    EnglishNameMode,
    GenerationCharacter,
};

/// Where a command's action goes.
enum class Menu { Quick, Parenting, Songs, Folklore, Fortune, Other, Help, ToolBar, ResultsPopup };

/// A command's row: its caption (empty for the families, whose items carry their own), a shortcut in
/// QKeySequence text and an icon theme name (both may be empty), and whether the action is a check item.
struct CommandRow
{
    Command id;
    const char16_t *caption;
    const char16_t *shortcut = u"";
    const char16_t *icon = u"";
    bool checkable = false;
};

/// One entry of a menu: a command (with the item it opens, for the families), a separator, or the start or end
/// of a submenu.
struct MenuEntry
{
    enum Kind { Item, Separator, Submenu, EndSubmenu };
    Kind kind = Item;
    Command id = Command::Quit;
    QString item; // the family's item; for a submenu its title
};

/// A menu of the layout: its id, its title (also its object name), and whether it starts hidden.
struct MenuLayout
{
    Menu id;
    QString title;
    bool hidden = false;
    QList<MenuEntry> entries;
};

/// The row of `id`.
const CommandRow &commandRow(Command id);
/// Every command, in declaration order.
QList<Command> allCommands();
/// The menus, the toolbar and the popup in their order, each with its entries.
const QList<MenuLayout> &menuLayout();
/// The caption an entry shows: the family's item or the command's caption.
QString entryCaption(const MenuEntry &entry);

} // namespace lumio
