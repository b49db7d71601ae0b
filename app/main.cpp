#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/DesktopGui.h"
#include "base/Identity.h"
#include "base/StartupTrace.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

/// "--help" and "--version" are answered before any window or display connection is made, so that they work on a
/// machine without a display (a package check, a terminal over ssh). Returns the exit code, or -1 to start.
int answerWithoutWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("lumio %s\n", qPrintable(lumio::versionText()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: lumio [--check] [Qt options such as -platform NAME]\n"
                        "Propose, score and explain Chinese given names for a baby.\n\n"
                        "  --check    start as usual and exit with 0 once the main window is on screen\n"
                        "  --version  print the version and exit\n"
                        "  --help     print this help and exit\n\n"
                        "The command-line front end is lumio-cli (lumio-cli --help).\n");
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int code = answerWithoutWindow(argc, argv); code >= 0)
        return code;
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
