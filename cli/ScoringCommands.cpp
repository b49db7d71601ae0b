#include "cli/CliCommand.h"
#include "namescience/CharacterData.h"
#include "namescience/Numerology.h"

#include <QFile>

namespace {

// One tab-separated row per character read from standard input: the character, simplified strokes, Kangxi strokes,
// element, tone-marked readings, traditional form. The content generator builds its pages from these rows, so the
// pages always say what the program computes.
const bool registered = lumio::cli::registerCommand({
    "character-table",
    "< characters",
    [](const QStringList &, QTextStream &out, QTextStream &) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 1;
        const QString text = QString::fromUtf8(in.readAll());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString c = text.mid(i, n);
            i += n - 1;
            if (c.trimmed().isEmpty())
                continue;
            const lumio::CharacterInfo info = lumio::characterInfo(c);
            out << c << '\t' << info.simplifiedStrokes << '\t' << info.kangxiStrokes << '\t' << info.fiveElement
                << '\t' << info.pinyin << '\t' << info.traditional << '\n';
        }
        return 0;
    },
});

// One row per surname argument: the surname, its 天格 and the grid's element and luck class.
const bool registeredSurnames = lumio::cli::registerCommand({
    "heaven-grid",
    "surname...",
    [](const QStringList &args, QTextStream &out, QTextStream &) {
        for (const QString &surname : args) {
            const int heaven = lumio::fiveGrids(surname, QStringLiteral("一")).heaven;
            out << surname << '\t' << heaven << '\t' << lumio::gridElement(heaven) << '\t' << lumio::luckClass(heaven)
                << '\n';
        }
        return 0;
    },
});

} // namespace
