// Speech start: the time from pressing the speaker button to the audio being ready for the output (the readings,
// espeak-ng's synthesis of the whole name). The first call includes setting espeak-ng up. Target < 300 ms.
#include "namescience/NameQuality.h"
#include "namescience/NameSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumio;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    checkNameQuality(QStringLiteral("王"), QStringLiteral("一")); // the quality tables load with the program
    QElapsedTimer t;
    t.start();
    auto first = synthesizeName(QStringLiteral("王"), QStringLiteral("明轩"));
    const double cold = double(t.nsecsElapsed()) / 1e6;
    if (!first) {
        out << "espeak-ng unavailable\n";
        return 1;
    }
    const QString given[] = {QStringLiteral("浩然"), QStringLiteral("一诺"), QStringLiteral("子涵"),
                             QStringLiteral("梓萱"), QStringLiteral("明轩")};
    std::vector<double> ms;
    for (int round = 0; round < 4; ++round) {
        for (const QString &g : given) {
            t.restart();
            const auto audio = synthesizeName(QStringLiteral("欧阳"), g);
            if (!audio || audio->durationMs() < 500) {
                out << "no audio for 欧阳" << g << "\n";
                return 1;
            }
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    out << "speech start: first " << cold << " ms (espeak-ng set up), then median " << ms[ms.size() / 2]
        << " ms, worst " << ms.back() << " ms (target < 300 ms); audio " << first->durationMs() << " ms\n";
    return 0;
}
