// Times the calendar tables' first load and the per-call cost of the conversions and the BaZi analysis.
#include "calendar/BaziAnalysis.h"
#include "calendar/CalendarService.h"

#include <QElapsedTimer>
#include <QTextStream>

using namespace lumio;

int main()
{
    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    CalendarService::solarToLunar(QDate(2008, 9, 10)); // loads both tables
    out << "first call (tables loaded): " << timer.nsecsElapsed() / 1000 << " us\n";

    const QDate first(1901, 2, 19);
    // Counts the days from first through the last day of 2048; the loops run days + 1 times, so
    // both ends are included.
    const int days = int(first.daysTo(QDate(2048, 12, 31)));
    // Every result is summed into sink and returned from main, so the compiler cannot drop the
    // timed calls.
    int sink = 0;
    timer.restart();
    for (int i = 0; i <= days; ++i)
        sink += CalendarService::solarToLunar(first.addDays(i))->day;
    out << "solarToLunar: " << double(timer.nsecsElapsed()) / (days + 1) << " ns per day over " << days + 1
        << " days\n";

    timer.restart();
    for (int i = 0; i <= days; ++i)
        sink +=
            int(CalendarService::fourPillars(CalendarService::civil(first.addDays(i), QTime(i % 24, 0)))->day.size());
    out << "fourPillars: " << double(timer.nsecsElapsed()) / (days + 1) << " ns per moment\n";

    BaziAnalysis analysis;
    constexpr int runs = 20000;
    timer.restart();
    for (int i = 0; i < runs; ++i) {
        // Every second day from 1901-02-19, so 20000 runs span about 109 years.
        const QDate d = first.addDays(i * 2);
        sink += int(analysis
                        .run(QString::number(d.year()), QString::number(d.month()), QString::number(d.day()),
                             QString::number(i % 24))
                        .size());
    }
    out << "BaziAnalysis::run: " << double(timer.nsecsElapsed()) / runs / 1000 << " us per run\n";
    // Exits with 1 only if every summed result was zero.
    return sink == 0;
}
