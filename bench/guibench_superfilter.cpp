// The super filter window running over the served pool (1,000 × 1,000, 王, boys): the longest gap between two ticks
// of a 2 ms timer while the run goes, with the design-time sets and with sets that keep every name (a million rows).
// The same timer over an idle second first shows what a busy machine adds. Run under Xvfb.
#include "base/Prompts.h"
#include "filters/SuperFilterListModel.h"
#include "filters/SuperFilterWindow.h"
#include "namescience/CharacterData.h"
#include "namescience/Numerology.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace lumio;

namespace {

QString allNumbers()
{
    QString text;
    for (int n = 0; n < 400; ++n)
        text += QString::number(n) + QLatin1Char(',');
    return text;
}

QString allTriples()
{
    QString text;
    for (int i = 0; i < 125; ++i)
        text += threeTalentsText(i) + QLatin1Char(',');
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    EmbeddedContentServer server;
    if (!server.start(bundledContentDirectory())) {
        out << "no content tree\n";
        return 1;
    }
    const QString base = server.baseUrl();
    SuperFilterDownloads downloads([base](const QString &path) { return OnlineQuery::getPage(base + path); });
    downloads.elementTable();
    downloads.poolPage();
    // The program has its character tables loaded long before a super filter opens.
    kangxiStrokes(QStringLiteral("王"));
    QTemporaryDir data;

    // The same timer over an idle second: what the machine itself costs.
    {
        qint64 longest = 0;
        QElapsedTimer sinceTick, total;
        QTimer ticker;
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        sinceTick.start();
        total.start();
        ticker.start();
        while (total.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        out << "idle event loop: longest gap " << longest << " ms\n";
    }

    for (const bool allPass : {false, true}) {
        SuperFilterSetup setup;
        setup.dataRoot = data.path();
        setup.downloads = &downloads;
        auto *w = new SuperFilterWindow(setup);
        w->resize(1000, 760);
        w->show();
        w->findChild<QLineEdit *>(QStringLiteral("姓式编辑框"))->setText(QStringLiteral("王"));
        if (allPass) {
            for (int box = 3; box <= 6; ++box)
                w->findChild<QLineEdit *>(QStringLiteral("编辑框%1").arg(box))->setText(allNumbers());
            w->findChild<QLineEdit *>(QStringLiteral("编辑框7"))->setText(allTriples());
        }
        QApplication::processEvents();

        qint64 longest = 0;
        QElapsedTimer sinceTick, total;
        QTimer ticker;
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        sinceTick.start();
        total.start();
        ticker.start();
        w->findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
        while (w->state() != SuperFilterWindow::State::Finished && total.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticker.stop();
        out << (allPass ? "all-pass sets" : "design-time sets") << ": " << w->model()->rowCount() << " rows, run "
            << total.elapsed() << " ms, longest event-loop stall " << longest << " ms\n";
        out.flush();
        w->close();
        QApplication::processEvents();
    }
    return 0;
}
