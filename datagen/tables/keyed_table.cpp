// Turns a committed text table of "|"-separated lines into the sorted binary form the program looks words up in
// without parsing the table (base/KeyedTable.h): run by the build, so it follows whatever table is committed.
// Usage: lumio-keyed-table <table (.qz: qCompress layout)> <output> <key field> [--pinyin]
//   --pinyin: the key is the field's numbered syllables without tones and spaces ("ma1 ma5" -> "mama").
#include "base/KeyedTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int field = args.size() >= 4 ? args.at(3).toInt(&ok) : -1;
    if (!ok || field < 0 || args.size() > 5 || (args.size() == 5 && args.at(4) != QLatin1String("--pinyin"))) {
        std::fputs("usage: lumio-keyed-table <table> <output> <key field> [--pinyin]\n", stderr);
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "lumio-keyed-table: %s\n", qPrintable(in.errorString()));
        return 1;
    }
    QByteArray text = in.readAll();
    if (args.at(1).endsWith(QLatin1String(".qz")))
        text = qUncompress(text);
    if (text.isEmpty()) {
        std::fputs("lumio-keyed-table: empty or damaged table\n", stderr);
        return 1;
    }
    const QByteArray image = lumio::KeyedTable::build(text, field, args.size() == 5);
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit()) {
        std::fprintf(stderr, "lumio-keyed-table: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
