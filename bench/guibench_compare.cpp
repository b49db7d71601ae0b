// The compare window with six names: from the call to the first painted frame, once the character and
// name-quality tables are loaded (as they are long before a parent compares finalists). Median and worst of 20
// openings. Run under Xvfb or with -platform offscreen.
#include "favourites/CompareWindow.h"
#include "namescience/NameQuality.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumio;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QList<ComparedName> names{
        {QStringLiteral("王"), QStringLiteral("明轩")}, {QStringLiteral("王"), QStringLiteral("浩然")},
        {QStringLiteral("王"), QStringLiteral("一诺")}, {QStringLiteral("欧阳"), QStringLiteral("子涵")},
        {QStringLiteral("王"), QStringLiteral("梓萱")}, {QStringLiteral("王"), QStringLiteral("鑫")}};
    QTemporaryDir dir;
    // Data loaded: the tables are read on first use.
    compareNames(names.mid(0, 2), QStringLiteral("木火"));
    std::vector<double> ms, table;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer c;
        c.start();
        compareNames(names, QStringLiteral("木火"));
        table.push_back(double(c.nsecsElapsed()) / 1e6);
    }
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        auto *w = new CompareWindow(names, QStringLiteral("木火"), dir.path());
        w->show();
        w->repaint(); // the first frame, table filled
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        delete w;
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(table.begin(), table.end());
    out << "the comparison alone: median " << table[table.size() / 2] << " ms\n";
    out << "compare window, 6 names: median " << ms[ms.size() / 2] << " ms, worst " << ms.back()
        << " ms (target < 150 ms)\n";
    return 0;
}
