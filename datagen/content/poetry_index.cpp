// Writes the poetry index the program maps at run time: run by the build on the committed corpus, so the index
// always matches it. Usage: lumio-poetry-index <poems.txt.zst> <poems.idx>
#include "poetry/PoetryCorpus.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: lumio-poetry-index <corpus> <index>\n", stderr);
        return 2;
    }
    if (const lumio::Result<void> written = lumio::PoetryCorpus::writeIndex(args.at(1), args.at(2)); !written) {
        std::fprintf(stderr, "lumio-poetry-index: %s\n", qPrintable(lumio::errorLogText(written.error())));
        return 1;
    }
    return 0;
}
