#include "base/DesktopGui.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace lumio::desktop {
namespace {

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
        if (!program.isEmpty() && QProcess::startDetached(program, arguments))
            return true;
    }
    return false;
}

} // namespace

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

bool startTextEditor(const QString &path)
{
    const QStringList args = path.isEmpty() ? QStringList() : QStringList{path};
    if (startFirst({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                    QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                    QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")},
                   args))
        return true;
    return !path.isEmpty() && openFile(path);
}

} // namespace lumio::desktop
