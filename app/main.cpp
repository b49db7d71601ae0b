#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The embedded browser shares GL contexts with the widgets; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumio"));
    lumio::MainWindow window;
    // Closing the main window ends the program even while viewers or tool windows are open.
    QObject::connect(&window, &lumio::MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.showAtStart();
    return QApplication::exec();
}
