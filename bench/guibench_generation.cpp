// The girl three-character high-score run in the window: how long the event loop is kept from running.
// A 2 ms timer measures the longest gap between two of its ticks while the run goes; fresh database each time.
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Prompts.h"
#include "generation/ClassicRunGui.h"
#include "generation/HighScoreRunGui.h"
#include "generation/ResultListView.h"
#include "namescience/CharacterData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace lumio;

namespace {

// With "--screens DIR": pictures of the results page during a paused run and of the classic page after a run.
int screens(const QString &dir)
{
    // The temporary data folder is removed when screens returns.
    QTemporaryDir data;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new ResultListView(QStringLiteral("超级列表框1"));
    auto *generate = new QPushButton(QStringLiteral("生成"));
    auto *exportButton = new QPushButton(QStringLiteral("导出名字"));
    auto *filter = new QPushButton(QStringLiteral("从结果里筛选"));
    auto *progress = new QProgressBar;
    auto *bar = new QStatusBar;
    // Three status-bar labels; hooks.status takes part as 1-based and writes to parts[part - 1].
    QLabel *parts[3] = {new QLabel, new QLabel, new QLabel};
    bar->addWidget(parts[0], 1);
    bar->addPermanentWidget(parts[1]);
    bar->addPermanentWidget(parts[2]);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("高分模式只生成评分高的名字,分数低的自动过滤不显示")));
    buttons->addStretch(1);
    buttons->addWidget(filter);
    buttons->addWidget(exportButton);
    buttons->addWidget(generate);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    layout->addWidget(progress);
    layout->addWidget(bar);
    window.resize(737, 460);
    window.show();
    GenerationHooks hooks;
    hooks.inputs = [] {
        GenerationInputs in;
        in.surname = QStringLiteral("王");
        in.boy = false;
        in.lengthIndex = 1;
        setBirthSelection(in, 2008, 9, 10, 15);
        return in;
    };
    hooks.status = [&parts](int part, const QString &text) { parts[part - 1]->setText(text); };
    hooks.dataDirectory = data.path() + QLatin1Char('/');
    HighScoreRunGui run({generate, exportButton, filter, list, progress, &window}, hooks);
    // The first click starts the run. The second click, after about 120 ms of event processing,
    // pauses it, so the picture shows a paused results page.
    generate->click();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    generate->click();
    // The export button becoming visible is taken as the sign that the paused page is ready; one
    // more pass then paints pending updates before the grab.
    while (!exportButton->isVisible())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    window.grab().save(dir + QStringLiteral("/results-paused.png"));
    // Stops the high-score run before the classic page is built.
    run.shutdown();

    QWidget classicWindow;
    auto *classicLayout = new QVBoxLayout(&classicWindow);
    auto *box = new QPlainTextEdit;
    box->setReadOnly(true);
    auto *classicProgress = new QProgressBar;
    classicLayout->addWidget(box, 1);
    classicLayout->addWidget(classicProgress);
    classicWindow.resize(737, 400);
    classicWindow.show();
    // Builds the text the stubbed fetch returns: labelled brace blocks, with the 女3_1 block opened
    // here, filled by the loop and closed by the next append.
    QString page = QStringLiteral("男2{}女2{}男3_1{}男3_2{}女3_1{");
    const QString given = QStringLiteral("雨涵梓涵欣怡诗琪梦瑶雅静思彤佳怡语嫣紫涵若曦可馨梦琪雪丽");
    // Given has 28 characters. i takes 14 values and j takes 7, so the loop produces 98 names,
    // each the first character of one pair plus the second character of every other pair, e.g. i =
    // 0, j = 0 gives 雨涵.
    for (int i = 0; i + 1 < given.size(); i += 2)
        for (int j = 0; j + 1 < given.size(); j += 4)
            page += given.mid(i, 1) + given.mid(j + 1, 1) + QLatin1Char('/');
    page += QStringLiteral("}女3_2{晓雪/婉清}");
    ClassicRunGui classic(box, classicProgress, hooks.inputs);
    // The fetch ignores the requested path and returns the page GBK-encoded, so the classic run
    // needs no network.
    classic.setFetch([&page](const QString &) { return toGbk(page); });
    bool done = false;
    QObject::connect(&classic, &ClassicRunGui::finished, &classic, [&done] { done = true; });
    classic.start(data.path() + QLatin1Char('/'));
    // Processes events until the finished signal sets done.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    classicWindow.grab().save(dir + QStringLiteral("/classic-after-run.png"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadGenerationParameters();
    // Loading the character tables here keeps their load time out of every timed run.
    kangxiStrokes(QStringLiteral("王"));
    // With "--screens DIR" the program only saves pictures; otherwise argv[1] is the repeat count.
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--screens"))
        return screens(QString::fromLocal8Bit(argv[2]));
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;

    QTextStream out(stdout);
    std::vector<double> stalls, durations;
    int rows = 0;
    for (int i = 0; i < repeats; ++i) {
        // A fresh temporary folder per repeat, so each run starts with an empty database.
        QTemporaryDir dir;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new ResultListView(QStringLiteral("超级列表框1"));
        auto *generate = new QPushButton(QStringLiteral("生成"));
        auto *exportButton = new QPushButton(QStringLiteral("导出名字"));
        auto *filter = new QPushButton(QStringLiteral("从结果里筛选"));
        auto *progress = new QProgressBar;
        auto *status = new QLabel;
        for (QWidget *w : std::initializer_list<QWidget *>{list, generate, exportButton, filter, progress, status})
            layout->addWidget(w);
        window.resize(760, 500);
        window.show();
        // The first show loads fonts and lays the window out; that is not the run's doing.
        QElapsedTimer settle;
        settle.start();
        // 300 ms of event processing before the run, so fonts and first layout are not counted as
        // a stall.
        while (settle.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 50);

        GenerationHooks hooks;
        hooks.inputs = [] {
            GenerationInputs in;
            in.surname = QStringLiteral("王");
            in.boy = false;
            in.lengthIndex = 1;
            setBirthSelection(in, 2008, 9, 10, 15);
            return in;
        };
        // Only status part 2 is shown; the other parts are ignored.
        hooks.status = [status](int part, const QString &text) {
            if (part == 2)
                status->setText(text);
        };
        hooks.dataDirectory = dir.path() + QLatin1Char('/');
        HighScoreRunGui run({generate, exportButton, filter, list, progress, &window}, hooks);

        QElapsedTimer clock;
        // All in nanoseconds from clock: last is the previous tick, worst the longest gap so far,
        // and worstAt the tick where that gap began.
        qint64 last = 0, worst = 0, worstAt = 0;
        QTimer probe;
        probe.setInterval(2);
        // Each tick measures the gap since the previous one, e.g. a run that blocks the loop for
        // 40 ms shows up as a gap of about 42 ms.
        QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (now - last > worst) {
                worst = now - last;
                worstAt = last;
            }
            last = now;
        });
        bool done = false;
        QObject::connect(&run, &HighScoreRunGui::finished, &run, [&done] { done = true; });
        // The clock and the probe start before the click, so the first gap is counted from the
        // start of the run.
        clock.start();
        probe.start();
        generate->click();
        while (!done) {
            // Keep the list scrolled to its end, as a user watching it would.
            list->scrollToBottom();
            // Blocks until an event arrives or 50 ms pass; the probe's 2 ms ticks keep waking it.
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        const qint64 now = clock.nsecsElapsed();
        // Closes the last gap, from the final tick to the end, which no tick would otherwise
        // record.
        worst = std::max(worst, now - last);
        if (qEnvironmentVariableIsSet("LUMIO_BENCH_VERBOSE"))
            out << "  run " << i << ": worst gap " << worst / 1000000 << " ms starting at " << worstAt / 1000000
                << " ms of " << now / 1000000 << " ms\n";
        stalls.push_back(double(worst) / 1e6);
        durations.push_back(double(now) / 1e6);
        // Each repeat overwrites this, so the last run's row count is printed.
        rows = list->resultModel()->rowCount();
    }
    // Sorts a copy and takes the upper middle, e.g. 5 repeats give index 2.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "girl 三字 high-score run in the window, " << rows << " rows, " << repeats << " runs\n";
    out << "  longest event-loop stall: median " << median(stalls) << " ms, max "
        << *std::max_element(stalls.begin(), stalls.end()) << " ms\n";
    out << "  run to its end:            median " << median(durations) << " ms\n";
    return 0;
}
