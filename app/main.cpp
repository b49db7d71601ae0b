#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/DesktopGui.h"
#include "base/StartupTrace.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    lumio::startupCheckpoint("main");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumio"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/org.lumio.Lumio.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumio.Lumio"));
    lumio::desktop::installQtTranslations();
    // "--check": start as usual, then quit with 0 once the main window is on screen (scripts/run --check).
    const bool check = QCoreApplication::arguments().contains(QStringLiteral("--check"));
    lumio::startupCheckpoint("application object");
    lumio::MainWindow window;
    lumio::startupCheckpoint("main window built");
    lumio::Application::start(window);
    // Closing the main window ends the program even while viewers or tool windows are open.
    QObject::connect(&window, &lumio::MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.showAtStart();
    if (check) {
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&window] {
            if (window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed()) {
                std::fputs("lumio: main window shown\n", stdout);
                QCoreApplication::exit(0);
            }
        });
        poll->start(100);
        QTimer::singleShot(120000, &app, [] {
            std::fputs("lumio: main window not shown within 120 s\n", stderr);
            QCoreApplication::exit(1);
        });
    }
    return QApplication::exec();
}
