// Nickname runs of each kind and the English-name search: endpoint answer, parsing and page building.
// Prints medians in milliseconds; asserts nothing.
#include "base/GbkText.h"
#include "englishnames/EnglishName.h"
#include "englishnames/EnglishNameSearch.h"
#include "nicknames/Nickname.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace lumio;

namespace {

// Runs work the given number of times, sorts the durations and returns the middle one. With the
// odd counts used here (21, 51) that is the exact median. runs must be at least 1.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    runNicknames(QStringLiteral("王"), NicknameKind::Doubled, {}); // tables loaded once

    const std::pair<const char *, NicknameKind> kinds[] = {
        {"aa", NicknameKind::Doubled}, {"xiao", NicknameKind::Little}, {"er", NicknameKind::Er}};
    for (const auto &[name, kind] : kinds) {
        size_t rows = 0;
        // The init-capture copies kind, because a structured binding cannot be captured by a
        // lambda before C++20. rows keeps the count from the last run.
        const double ms =
            medianMs(21, [&, kind = kind] { rows = runNicknames(QStringLiteral("王"), kind, {}).rows.size(); });
        out << "nicknames 王 " << name << ": " << ms << " ms median, " << rows << " rows\n";
    }

    const QString root = bundledContentDirectory();
    if (root.isEmpty()) {
        out << "no content tree\n";
        return 1;
    }
    ContentHandler handler(root);
    addEnglishNameEndpoints(handler);
    ContentRequest request;
    request.method = "GET";
    // Both keys are empty. The xb value is sent as percent-encoded bytes exactly as written.
    request.target = "/ename/search123.asp?key1=&key2=&xb=%C5%AE";
    QByteArray answer;
    // The last run's body stays in answer, so the parse and page step below works on real endpoint
    // output.
    const double endpointMs = medianMs(51, [&] { answer = handler.handle(request).body; });
    out << "endpoint, empty keys, 女: " << endpointMs << " ms median, " << answer.size() << " bytes\n";

    QString page;
    // The answer bytes are converted from GBK on every run, so that conversion is part of the
    // parse + page time.
    const double pageMs = medianMs(51, [&] { page = englishNamePage(parseEnglishNames(fromGbk(answer)), 3, 10); });
    out << "parse + page: " << pageMs << " ms median, " << page.size() << " characters\n";
    return 0;
}
