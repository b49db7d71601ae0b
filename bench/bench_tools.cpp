// Medians of the auspicious days of a year and of reloading a 1,000-line birthday list.
#include "base/GbkText.h"
#include "tools/BirthdayFile.h"
#include "tools/TableTools.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumio;

namespace {

// Sorts the times and returns the middle one, the upper middle for an even count. Both callers
// pass 50, so it returns index 25.
template <class F> double medianMs(int runs, F &&f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    QTextStream out(stdout);
    // The untimed first call loads the tables. Sink accumulates result sizes so that the timed
    // calls cannot be dropped.
    qsizetype sink = auspiciousDays(2011).size(); // tables loaded
    out << "auspiciousDays(year): median " << medianMs(50, [&] { sink += auspiciousDays(2012).size(); })
        << " ms (target < 5 ms)\n";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Birthday.txt"));
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("宝宝%1|20%2年%3月%4日\r\n").arg(i).arg(10 + i % 14).arg(1 + i % 12).arg(1 + i % 28);
    // Writes the GBK-encoded list; if the write fails, the program exits with code 1.
    if (!writeFileAtomically(path, toGbk(text)))
        return 1;
    const QDate today(2024, 5, 17);
    out << "reload 1,000 lines with ages: median " << medianMs(50, [&] {
        for (const BirthdayRecord &r : BirthdayFile(path).records().valueOr({}))
            sink += babyAge(r.birthday, today).age.size();
    }) << " ms (target < 20 ms)\n";
    // Returns 1 only when every accumulated size was zero, which also keeps sink observable.
    return sink == 0;
}
