// The super filter over the served pool (1,000 × 1,000 boys' names) with the surname 王: the enumeration with the
// design-time sets and with sets that keep every name (a million rows), rows collected. Median of several runs.
#include "filters/SuperFilter.h"
#include "namescience/Numerology.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumio;

namespace {

// Builds the numbers 0 to 399, each followed by a comma. These are used for all four grid sets in
// the case that keeps every name.
QString allNumbers()
{
    QString text;
    for (int n = 0; n < 400; ++n)
        text += QString::number(n) + QLatin1Char(',');
    return text;
}

// Builds the texts threeTalentsText gives for indices 0 to 124, each followed by a comma.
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
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    EmbeddedContentServer server;
    if (!server.start(bundledContentDirectory())) {
        out << "no content tree\n";
        return 1;
    }
    const QString base = server.baseUrl();
    // Every download goes through the local embedded server, so the fetch time below measures that
    // path and not a remote network.
    SuperFilterDownloads downloads([base](const QString &path) { return OnlineQuery::getPage(base + path); });

    QElapsedTimer fetch;
    fetch.start();
    SuperFilterRun run;
    run.surname = QStringLiteral("王");
    run.elements = downloads.elementTable();
    run.pool = superFilterPool(downloads.poolPage(), true);
    // The elapsed time covers both the element-table and the pool downloads.
    out << "downloads (pool " << run.pool.size() << ", element table): " << fetch.elapsed() << " ms\n";
    // Without an element table or with an empty pool there is nothing meaningful to time, so the
    // program exits with code 1.
    if (!run.elements || run.pool.isEmpty())
        return 1;

    const struct
    {
        const char *name;
        QString grid, talents;
    } cases[] = {{"design-time sets", superFilterGridDefault(), superFilterTalentsDefault()},
                 {"all-pass sets", allNumbers(), allTriples()}};
    for (const auto &c : cases) {
        // The same set text fills all four grid slots, and the talents text fills the fifth.
        run.lists =
            std::make_shared<SuperFilterListSlot>(SuperFilterLists::build(c.grid, c.grid, c.grid, c.grid, c.talents));
        std::vector<qint64> times;
        qint64 found = 0;
        // Seven runs per case; after sorting, index 3 is the median.
        for (int k = 0; k < 7; ++k) {
            std::vector<SuperFilterRow> rows;
            SuperFilterSink sink;
            sink.row = [&rows](const SuperFilterRow &row) { rows.push_back(row); };
            RunControl control;
            QElapsedTimer t;
            t.start();
            const SuperFilterResult r = runSuperFilter(run, sink, control);
            // Stored in microseconds and divided by 1000.0 when printed, so the milliseconds keep
            // a fraction.
            times.push_back(t.nsecsElapsed() / 1000);
            // This is overwritten on each run, so the count from the last run is the one printed.
            found = r.found;
        }
        std::sort(times.begin(), times.end());
        out << c.name << ": " << found << " rows of 1000000, median " << times[times.size() / 2] / 1000.0 << " ms (min "
            << times.front() / 1000.0 << ", max " << times.back() / 1000.0 << ")\n";
    }
    return 0;
}
