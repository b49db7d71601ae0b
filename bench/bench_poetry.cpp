// The poetry corpus: cold open of its index and the first answer, the data-server endpoints on a warm corpus, and a
// generation of 180 ticked characters. Prints milliseconds and megabytes; asserts nothing.
#include "namescience/CharacterData.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "poetry/PoemNaming.h"
#include "poetry/PoetryCorpus.h"
#include "poetry/PoetryEndpoints.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include <time.h>

using namespace lumio;

namespace {

// Converts VmRSS from kB to MB (81,920 kB gives 80 MB). The result is 0 when the status file
// cannot be read or has no VmRSS line.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// CPU time of this thread: on a shared machine the wall clock measures the neighbours too.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// CPU time of the whole process, so it also counts work done on threads other than this one during
// the cold open.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString root = bundledContentDirectory();
    // The baseline is taken before the corpus opens, so the growth printed later is what the
    // corpus and the queries added.
    const double before = residentMb();
    QElapsedTimer t;
    t.start();
    const double cpuBefore = processCpuMs();
    // The corpus is null when nothing can be opened under root, and the program then exits with 1.
    const auto corpus = contentPoetryCorpus(root);
    if (!corpus) {
        out << "no poetry corpus under " << root << "\n";
        return 1;
    }
    // t keeps running through the first search below, so the first-answer time includes the open.
    const double loadMs = double(t.nsecsElapsed()) / 1e6, loadCpu = processCpuMs() - cpuBefore;
    // The first answer as the window asks for it: a search and the poems of its hits.
    const PoemSearchResult first = corpus->search(QStringLiteral("明月"), false, 200, false);
    // The poems are fetched and thrown away, only to pay the cost of loading each hit.
    for (const PoemHit &h : first.hits)
        corpus->poem(h.id);
    const double firstMs = double(t.nsecsElapsed()) / 1e6, firstCpu = processCpuMs() - cpuBefore;
    const double firstMb = residentMb() - before;
    out << "cold open: " << loadMs << " ms (" << loadCpu << " ms CPU), " << corpus->size() << " poems, "
        << corpus->poets().size() << " poets\n";
    out << "cold first answer (open + search 明月 + its " << first.hits.size() << " poems): " << firstMs << " ms ("
        << firstCpu << " ms CPU; goal < 500 ms), +" << firstMb << " MB resident (goal < 80 MB)\n";

    ContentHandler handler(root);
    addPoetryEndpoints(handler);
    // Encodes the query text for the target URL, as a client would send it.
    const auto q = [](const QString &text) { return OnlineQuery::urlEncodeBytes(text); };
    const QStringList targets{
        QStringLiteral("/poemsearch.asp?q=") + q(QStringLiteral("明月")),
        QStringLiteral("/poemsearch.asp?q=") + q(QStringLiteral("不")),
        QStringLiteral("/poemsearch.asp?q=") + q(QStringLiteral("人不")),
        QStringLiteral("/poemsearch.asp?q=") + q(QStringLiteral("春风自绿")),
        QStringLiteral("/poemsearch.asp?pair=1&q=") + q(QStringLiteral("思远")),
        QStringLiteral("/poemsearch.asp?pair=1&q=") + q(QStringLiteral("不人")),
        QStringLiteral("/stitlelist2.asp?sname=") + q(QStringLiteral("陆游")),
        QStringLiteral("/stitlelist2.asp?sname=") + q(QStringLiteral("无名氏")),
        QStringLiteral("/sword.asp?id=1000"),
    };
    std::vector<double> all;
    for (const QString &target : targets) {
        ContentRequest r;
        r.method = "GET";
        r.target = target.toUtf8();
        std::vector<double> times, cpu;
        qsizetype bytes = 0;
        // Twenty runs per target. Both wall time and this thread's CPU are taken, because handle
        // runs on the calling thread.
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer one;
            one.start();
            const double c0 = threadCpuMs();
            bytes = handler.handle(r).body.size();
            cpu.push_back(threadCpuMs() - c0);
            times.push_back(double(one.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        // Index 10 of the 20 sorted samples is the upper median, and back() is the slowest run.
        out << target << ": median " << times[times.size() / 2] << " ms, worst " << times.back() << " ms; CPU median "
            << cpu[cpu.size() / 2] << " ms, worst " << cpu.back() << " ms; " << bytes << " bytes\n";
        // Pools every CPU sample: 9 targets × 20 runs gives 180 samples.
        all.insert(all.end(), cpu.begin(), cpu.end());
    }
    std::sort(all.begin(), all.end());
    out << "resident after the queries: +" << (residentMb() - before) << " MB (goal < 80 MB)\n";
    // p95 is the sample at the truncated index n × 0.95: 180 samples give index 171.
    out << "all queries, CPU: p95 " << all[size_t(double(all.size()) * 0.95)] << " ms, worst " << all.back() << " ms\n";

    // 180 distinct characters with Kangxi counts, as from a long poem.
    QStringList chars;
    // Walks poem ids from 1 until 180 characters are found or the ids run out. Ids with no poem
    // are skipped.
    for (int id = 1; chars.size() < 180 && id < corpus->size(); ++id) {
        const auto p = corpus->poem(id);
        if (!p)
            continue;
        for (const QString &c : textCharacters(p->lines.join(QString()))) {
            // Keeps only Han characters with a positive Kangxi count, each once, up to 180. A
            // small corpus can leave fewer.
            if (chars.size() < 180 && isHanText(c) && kangxiStrokes(c) > 0 && !chars.contains(c))
                chars.append(c);
        }
    }
    kangxiStrokes(QStringLiteral("王")); // tables loaded before timing
    t.restart();
    const double g0 = threadCpuMs();
    const QList<PoemNameRow> rows = generatePoemNames(QStringLiteral("王"), chars);
    // chars.size() is printed because it can be below 180.
    out << "generate " << chars.size() << " characters: " << rows.size() << " names in " << t.elapsed() << " ms ("
        << (threadCpuMs() - g0) << " ms CPU)\n";
    return 0;
}
