// The menu bar, the toolbar, the popup "表格菜单" and the status bar of the main window, built from the command
// table (app/Commands.cpp); the commands themselves.
#include "app/MainWindow.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace lumio {
namespace {

const char *const kCommandProperty = "lumioCommand";
const char *const kItemProperty = "lumioCommandItem";
const QString kEmptyMark = QStringLiteral("(暂缺)");

// Builds the lookup key shared by addCommand and commandAction, so one command and item pair
// always maps to one action. For example, id 7 with item "x" gives "7/x", and a plain command with
// an empty item gives "7/".
QString commandKey(Command id, const QString &item)
{
    return QString::number(int(id)) + u'/' + item;
}

// Fills `menu` (a QMenu or the toolbar) with the entries from `at` up to the end of its submenu.
// Every submenu made is added to `made`.
template <class Add>
qsizetype fill(const QList<MenuEntry> &entries, qsizetype at, QWidget *menu, QList<QMenu *> &made, Add &&add)
{
    // Returns the index just past the EndSubmenu that closes this level, or entries.size() at the
    // end. For [Item A, Submenu S, Item B, EndSubmenu, Item C], the outer call adds A and makes S.
    // The nested call starts at 2, adds B and returns 4 at the EndSubmenu, and the outer call goes
    // on with C.
    while (at < entries.size()) {
        const MenuEntry &entry = entries.at(at++);
        switch (entry.kind) {
        case MenuEntry::Item:
            menu->addAction(add(entry));
            break;
        case MenuEntry::Separator:
            // A toolbar target gets no separators, because only a QMenu takes them.
            if (auto *m = qobject_cast<QMenu *>(menu))
                m->addSeparator();
            break;
        case MenuEntry::Submenu: {
            // A submenu needs a QMenu parent, so a toolbar layout must not contain one.
            auto *parent = qobject_cast<QMenu *>(menu);
            Q_ASSERT(parent);
            QMenu *sub = parent->addMenu(entry.item);
            sub->setObjectName(entry.item);
            made.append(sub);
            at = fill(entries, at, sub, made, add);
            break;
        }
        case MenuEntry::EndSubmenu:
            return at;
        }
    }
    return at;
}

} // namespace

// The same command and item placed in several menus share one QAction, so its shortcut, checked
// state and enabled state are the same everywhere it appears.
QAction *MainWindow::addCommand(const MenuEntry &entry)
{
    const QString key = commandKey(entry.id, entry.item);
    if (QAction *existing = m_actions.value(key))
        return existing;
    const CommandRow &row = commandRow(entry.id);
    const QString caption = entryCaption(entry);
    auto *action = new QAction(caption, this);
    action->setObjectName(caption);
    action->setProperty(kCommandProperty, int(entry.id));
    action->setProperty(kItemProperty, entry.item);
    // shortcut and icon are char16_t strings, and an empty one is detected by its first character
    // being zero.
    if (*row.shortcut)
        action->setShortcut(QKeySequence(QString::fromUtf16(row.shortcut)));
    if (*row.icon)
        action->setIcon(QIcon::fromTheme(QString::fromUtf16(row.icon)));
    // Checkable commands start checked and run on every toggle, both on and off. All others run on
    // triggered, and each path captures id and item by value.
    if (row.checkable) {
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, this, [this, id = entry.id, item = entry.item] { runCommand(id, item); });
    } else {
        connect(action, &QAction::triggered, this, [this, id = entry.id, item = entry.item] { runCommand(id, item); });
    }
    m_actions.insert(key, action);
    return action;
}

// Each layout becomes a toolbar, the results popup or a menu-bar menu. Every QMenu, submenus
// included, collects in m_allMenus, and every target is kept in m_menus under its Menu id.
void MainWindow::buildMenus()
{
    for (const MenuLayout &layout : menuLayout()) {
        QWidget *target = nullptr;
        switch (layout.id) {
        case Menu::ToolBar: {
            QToolBar *bar = addToolBar(layout.title);
            bar->setObjectName(layout.title);
            bar->setMovable(false);
            bar->setFloatable(false);
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            bar->setContextMenuPolicy(Qt::PreventContextMenu);
            target = bar;
            break;
        }
        case Menu::ResultsPopup:
            // Not in the menu bar: the results list shows it.
            m_tableMenu = new QMenu(layout.title, this);
            target = m_tableMenu;
            break;
        default:
            target = menuBar()->addMenu(layout.title);
            break;
        }
        target->setObjectName(layout.title);
        if (auto *menu = qobject_cast<QMenu *>(target))
            m_allMenus.append(menu);
        // m_allMenus is passed on so that the submenus fill makes are collected together with the
        // top-level menus.
        fill(layout.entries, 0, target, m_allMenus, [this](const MenuEntry &entry) { return addCommand(entry); });
        if (layout.hidden)
            qobject_cast<QMenu *>(target)->menuAction()->setVisible(false);
        m_menus.insert(int(layout.id), target);
    }
    // Null when the layout has no Songs menu.
    m_songMenu = qobject_cast<QMenu *>(m_menus.value(int(Menu::Songs)));
    m_modeNotices = commandAction(Command::ModeNotices);
    commandAction(Command::PrintNameList)->setEnabled(false); // enabled by the first classic run
}

// An empty handler unbinds the command. Otherwise the handler is wrapped in a binding whose run
// ignores the item and which has no knows test, so isBound accepts only an empty item for it.
void MainWindow::bind(Command id, std::function<void()> handler)
{
    if (!handler) {
        m_commands.remove(int(id));
        return;
    }
    bind(id, CommandBinding{[handler = std::move(handler)](const QString &) { handler(); }, {}, {}});
}

void MainWindow::bind(Command id, CommandBinding binding)
{
    // A binding without run counts as no binding and removes any earlier one.
    if (binding.run)
        m_commands.insert(int(id), std::move(binding));
    else
        m_commands.remove(int(id));
}

bool MainWindow::isBound(Command id, const QString &item) const
{
    const auto it = m_commands.constFind(int(id));
    if (it == m_commands.cend())
        return false;
    // A family's item must be one it knows; a plain command takes no item.
    return it->knows ? it->knows(item) : item.isEmpty();
}

bool MainWindow::isBound(const QAction *action) const
{
    // An action not made by addCommand has no command property and so is never bound.
    const QVariant id = action->property(kCommandProperty);
    return id.isValid() && isBound(static_cast<Command>(id.toInt()), action->property(kItemProperty).toString());
}

bool MainWindow::runCommand(Command id, const QString &item)
{
    // Unbound commands and items their family rejects return false without running anything.
    if (!isBound(id, item))
        return false;
    const CommandBinding binding = m_commands.value(int(id)); // a copy: the handler may replace itself
    binding.run(item);
    return true;
}

QAction *MainWindow::commandAction(Command id, const QString &item) const
{
    // Null when no menu entry made an action for this pair.
    return m_actions.value(commandKey(id, item));
}

// Retitles each family item to the item itself, adding kEmptyMark when the family's isEmpty says
// it is empty. Plain commands, unbound ones and families without isEmpty keep their captions.
void MainWindow::markEmptyItems()
{
    for (QAction *action : std::as_const(m_actions)) {
        const QString item = action->property(kItemProperty).toString();
        const auto it = m_commands.constFind(action->property(kCommandProperty).toInt());
        // An item its family does not know stays as typed: the dead-command test names it.
        if (item.isEmpty() || it == m_commands.cend() || !it->isEmpty || (it->knows && !it->knows(item)))
            continue;
        const bool empty = it->isEmpty(item);
        action->setText(empty ? QString(item + kEmptyMark) : item);
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(true);
    // The first part gets stretch 1 and fills the free width on the left. The other two are
    // permanent parts on the right, at least 220 and 110 pixels wide.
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
