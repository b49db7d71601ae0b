#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumio"));
    lumio::MainWindow window;
    window.showAtStart();
    return QApplication::exec();
}
