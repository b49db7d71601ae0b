// Cold start to the shown main window: runs itself as a child process several times (fresh data folders, so
// every run is a first start) and reports the median time from process start to the first paint of the window.
// Run under a display, e.g. `xvfb-run -a build/bin/guibench_startup [runs]`. With
// QT_LOGGING_RULES="lumio.startup=true" each run also prints its checkpoints (ms since the launch).
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/StartupTrace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const char kChildFlag[] = "--child";

// Tells the parent when the window first paints, then leaves at once (teardown is not part of the start).
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            lumio::startupCheckpoint("first paint");
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

int child(int argc, char **argv)
{
    lumio::startupCheckpoint("main");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumio"));
    lumio::startupCheckpoint("application object");
    lumio::MainWindow window;
    lumio::Application::start(window);
    lumio::startupCheckpoint("main window built");
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.showAtStart();
    lumio::startupCheckpoint("shown");
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0)
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        QProcess process;
        // The child's log (its checkpoints, when turned on) goes straight to ours.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        timespec launched{};
        ::clock_gettime(CLOCK_MONOTONIC, &launched);
        env.insert(QStringLiteral("LUMIO_LAUNCH_NS"),
                   QString::number(qint64(launched.tv_sec) * 1000000000 + launched.tv_nsec));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag)});
        bool shown = false;
        while (!shown && process.waitForReadyRead(30000))
            shown = process.readAllStandardOutput().contains("shown");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        process.waitForFinished(5000);
        if (!shown) {
            std::fprintf(stderr, "run %d: the window was not shown\n", i + 1);
            return 1;
        }
        times.push_back(ms);
        std::printf("run %d: %.0f ms\n", i + 1, ms);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("cold start to shown main window: median %.0f ms over %d runs (min %.0f, max %.0f; target < 250)\n",
                sorted[sorted.size() / 2], runs, sorted.front(), sorted.back());
    return 0;
}
