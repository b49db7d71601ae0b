/*
 * Passes work to the desktop: Qt's Chinese catalogues, addresses and files opened through
 * QDesktopServices, the first installed calculator from a fixed list, and a saved-file question
 * whose yes opens the holding folder. No state is shared; the translators become children of the
 * application instance.
 */
#include "base/DesktopGui.h"

#include "base/Prompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

namespace lumio::desktop {
namespace {

// An absolute path becomes a file URL; anything else goes to Qt's guess, so a bare host name gets
// a scheme added.
QUrl addressUrl(const QString &address)
{
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

// The first of the programs that is installed, started with an argument list (never a shell string).
bool startFirst(const QStringList &programs, const QStringList &arguments)
{
    for (const QString &name : programs) {
        const QString program = QStandardPaths::findExecutable(name);
        // A name not found on PATH, or one that fails to start, falls through to the next; the
        // started program is not waited for.
        if (!program.isEmpty() && QProcess::startDetached(program, arguments))
            return true;
    }
    return false;
}

} // namespace

bool installQtTranslations()
{
    // The program speaks Chinese whatever the desktop's language is: Qt's own buttons follow a Chinese locale of the
    // user (繁體 for Taiwan or Hong Kong), and Simplified Chinese otherwise.
    const QLocale system = QLocale::system();
    // A zh_TW system locale is kept, so Traditional catalogues load; an English one falls back to
    // zh_CN.
    const QLocale chinese = system.language() == QLocale::Chinese ? system : QLocale(QLocale::Chinese, QLocale::China);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const QString &catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        // With prefix "_" the translator looks for files such as qtbase_zh_CN.qm; one that loads
        // nothing or cannot be installed is deleted at once.
        if (translator->load(chinese, catalogue, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            any = true;
        } else {
            delete translator;
        }
    }
    return any;
}

bool openInBrowser(const QString &address)
{
    const QUrl url = addressUrl(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool startCalculator()
{
    return startFirst({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
                       QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                      {});
}

QString writtenFileText(const QString &path, const QString &what)
{
    return (what.isEmpty() ? QStringLiteral("文件") : what) + QStringLiteral("已保存到：\n") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
           QStringLiteral("\n\n要打开它所在的文件夹吗？");
}

bool announceWrittenFile(QWidget *parent, const QString &path, const QString &what)
{
    // Answering no leaves the folder closed and returns false; yes returns true even when opening
    // the folder fails.
    if (!prompts().question(parent, QStringLiteral("已保存"), writtenFileText(path, what)))
        return false;
    openFile(QFileInfo(path).absolutePath());
    return true;
}

} // namespace lumio::desktop
