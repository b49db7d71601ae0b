// In-process cost of the online tools' dynamic answers (no sockets): "历史上的今天", a month of the perpetual
// calendar, horoscopes and the analyses. Prints the median and the slowest of many runs in milliseconds.
#include "app/ContentSite.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <vector>

using namespace lumio;

// Times each dynamic page through the handler directly, 300 times per case, and exits with 1 at
// the first answer whose status is not 200.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Called before the handler is made, so the timing below starts from an already installed
    // content site.
    installContentSite();
    QElapsedTimer t;
    t.start();
    const auto handler = makeContentHandler(bundledContentDirectory());
    // The first answer reads the carried tables.
    handler->handle({"GET", "/wnl2/month.asp?y=2024&m=1", {}, {}});
    // The printed time covers both making the handler and its first answer.
    out << "handler and tables: " << double(t.nsecsElapsed()) / 1e6 << " ms\n";

    // The date key is percent-encoded from UTF-8 here, while the form body below is written out as
    // already encoded bytes.
    const QByteArray today = "/today/index.asp?key=" + QUrl::toPercentEncoding(QStringLiteral("7月20日"));
    const QByteArray form = "txtMFirstName=%CD%F5&txtMLastName=%D0%A1%C3%F7&sex1=%C4%D0&year1=2008&month1=9&day1=10";
    // Each request is built as {method, target, and two further members}. The POST case carries
    // the form in the fourth member.
    const struct
    {
        const char *name;
        ContentRequest request;
    } cases[] = {
        {"today 7月20日", {"GET", today, {}, {}}},
        {"wnl2 month 2024-02", {"GET", "/wnl2/month.asp?y=2024&m=2", {}, {}}},
        {"horoscope today", {"GET", "/P20111229/astro/astro11.htm", {}, {}}},
        {"horoscope week", {"GET", "/P20111229/astro/astro63.htm", {}, {}}},
        {"horoscope month", {"GET", "/P20111229/astro/astro124.htm", {}, {}}},
        {"zodiac page 龙", {"GET", "/P20111229/sxmm/%E9%BE%99.htm", {}, {}}},
        {"person analysis", {"POST", "/XingMingCeShi.html", {}, form}},
        {"phone 81", {"GET", "/yuce/getshouji.asp?word=81", {}, {}}},
    };
    for (const auto &c : cases) {
        std::vector<double> ms;
        for (int i = 0; i < 300; ++i) {
            t.restart();
            const ContentResponse r = handler->handle(c.request);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (r.status != 200) {
                out << c.name << ": status " << r.status << '\n';
                return 1;
            }
        }
        std::sort(ms.begin(), ms.end());
        // After sorting, index 150 of the 300 runs is the upper median and the last element is the
        // slowest run.
        out << c.name << ": median " << ms[ms.size() / 2] << " ms, max " << ms.back() << " ms\n";
    }
    return 0;
}
