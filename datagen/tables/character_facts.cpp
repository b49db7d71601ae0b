// Writes the per-character facts of the carried character tables (simplified and Kangxi strokes, five element) in
// the binary form the program looks them up in place (namescience/CharacterTables.h: CharacterFactTable). Run by
// the build with the parser the program itself uses on these texts, so the table follows the committed texts.
// Usage: lumio-character-facts <data/namescience folder> <output>
#include "namescience/CharacterTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: lumio-character-facts <data/namescience folder> <output>\n", stderr);
        return 2;
    }
    const QDir folder(args.at(1));
    bool missing = false;
    const auto read = [&folder, &missing](const QString &name) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "lumio-character-facts: %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            missing = true;
            return QByteArray();
        }
        return file.readAll();
    };
    lumio::CharacterTableTexts texts = lumio::carriedTableTexts(read, lumio::SimplifiedPart | lumio::KangxiPart);
    if (missing)
        return 1;
    const lumio::CharacterTables tables(texts);
    const QByteArray image = lumio::CharacterFactTable::build(tables, texts);
    if (!lumio::CharacterFactTable(image).isValid()) {
        std::fputs("lumio-character-facts: a count does not fit the table\n", stderr);
        return 1;
    }
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit()) {
        std::fprintf(stderr, "lumio-character-facts: %s\n", qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
