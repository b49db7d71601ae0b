/*
 * Registers the generate subcommand. It turns command-line options into the same GenerationInputs
 * the main window's selectors fill. It then prepares the work database on another thread while the
 * generation parameters load, runs the numerology, and prints one tab-separated line per result
 * row followed by a JSON line of counts. Runs of the all-names kind collect every row and sort it
 * by score before printing. Other runs stream rows as they come, flushing on a timer and whenever
 * the run is parked.
 */
#include "base/Clock.h"
#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "cli/CliCommand.h"
#include "generation/GenerationEngine.h"
#include "generation/ResultListModel.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"
#include "namescience/NameInput.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <future>

namespace {

using namespace lumio;

// Longest wait, in milliseconds, before streamed rows are flushed to the stream's device.
constexpr qint64 FlushIntervalMs = 300;

// A row goes to the stream as one line, copied into place: each write to a text stream costs more than a cell.
void writeRow(QTextStream &out, const ResultRow &row, QString &line)
{
    // ColumnCount - 1 tabs plus one newline make ColumnCount extra characters. Three columns "a",
    // "bb", "c" give 3 + 4 = 7 characters, "a\tbb\tc\n".
    qsizetype size = ResultRow::ColumnCount; // the tabs and the line end
    for (int c = 0; c < ResultRow::ColumnCount; ++c)
        size += row.cellView(c).size();
    // The same `line` is passed in for every row, so its buffer serves the whole run.
    line.resize(size);
    QChar *at = line.data();
    for (int c = 0; c < ResultRow::ColumnCount; ++c) {
        if (c > 0)
            *at++ = QLatin1Char('\t');
        const QStringView cell = row.cellView(c);
        std::copy(cell.begin(), cell.end(), at);
        at += cell.size();
    }
    *at = QLatin1Char('\n');
    out << line;
}

// Reads the options into inputs; returns an error text when they are not usable.
QString parseInputs(const QStringList &args, GenerationInputs &inputs)
{
    QString surname, gender, length, generation, birth;
    // Every argument must be a known option followed by its value. A bare word or an unknown
    // option ends parsing with an error text.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Takes the following argument and steps `i` past it, or reports a missing value when the
        // option is last.
        const auto value = [&](QString &into) {
            if (i + 1 >= args.size())
                return false;
            into = args.at(++i);
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--surname"))
            ok = value(surname);
        else if (a == QLatin1String("--gender"))
            ok = value(gender);
        else if (a == QLatin1String("--length"))
            ok = value(length);
        else if (a == QLatin1String("--generation-char"))
            ok = value(generation);
        else if (a == QLatin1String("--birth"))
            ok = value(birth);
        else
            return QStringLiteral("unknown option ") + a;
        if (!ok)
            return QStringLiteral("missing value after ") + a;
    }

    // The cleaned surname is stored before it is checked, and surnameProblem decides whether an
    // empty one is acceptable.
    inputs.surname = cleanNamePart(surname);
    if (const QString problem = surnameProblem(inputs.surname); !problem.isEmpty())
        return problem;

    if (gender != QLatin1String("boy") && gender != QLatin1String("girl"))
        return QStringLiteral("--gender must be boy or girl");
    inputs.boy = gender == QLatin1String("boy");

    if (length != QLatin1String("2") && length != QLatin1String("3"))
        return QStringLiteral("--length must be 2 or 3");
    // The length goes in as a selector index: 0 for two characters, 1 for three.
    inputs.lengthIndex = length == QLatin1String("2") ? 0 : 1;

    if (!generation.isEmpty()) {
        // Takes the form position:character. "3:德" becomes {3, "德"}; "4:德" and "3:德才" are both
        // rejected.
        static const QRegularExpression form(QStringLiteral("^([23]):(.+)$"));
        const QRegularExpressionMatch m = form.match(generation);
        if (!m.hasMatch() || textCharacters(m.captured(2)).size() != 1)
            return QStringLiteral("--generation-char must be 2:X or 3:X with one character X");
        inputs.generationCharacter = {m.captured(1).toInt(), m.captured(2)};
    }

    // Without `--birth`, the birth defaults to today at hour 0.
    const QDate today = clock::now().date();
    int year = today.year(), month = today.month(), day = today.day(), hour = 0;
    if (!birth.isEmpty()) {
        // The hour part is optional. Digits are taken as the hour, 未知 becomes 24, and no hour
        // becomes 0.
        static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:-(\\d{1,2}|未知))?$"));
        const QRegularExpressionMatch m = form.match(birth);
        if (!m.hasMatch())
            return QStringLiteral("--birth must be YYYY-MM-DD-H");
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        const QString h = m.captured(4);
        hour = h.isEmpty() ? 0 : (h == QStringLiteral("未知") ? 24 : h.toInt());
    }
    // The values the main window's selectors can hold.
    if (year < 1970 || year > 2030 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 24)
        return QStringLiteral("--birth is outside the selectors' range");
    // The check above is field by field, so the day is not matched against its month before it is
    // handed on.
    setBirthSelection(inputs, year, month, day, hour);
    return {};
}

int generate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    GenerationInputs inputs;
    // An unusable option prints the parser's reason and exits 2 before any file is touched.
    if (const QString error = parseInputs(args, inputs); !error.isEmpty()) {
        err << "lumio-cli generate: " << error << '\n';
        return 2;
    }
    const DataFolders folders = chooseDataFolders();
    // The work database is written and synced, and SQLite loaded, on the idle core while the tables load.
    auto databaseMade = std::async(std::launch::async, [path = workDatabasePath(folders.dataDirectory, inputs)] {
        Result<void> made = WorkDatabase::ensureFile(path);
        WorkDatabase::loadLibrary();
        return made;
    });
    // Parameters load and the run is prepared while the database task runs.
    loadGenerationParameters();
    const NumerologyRun run = prepareNumerologyRun(inputs, generationParameters(), folders.dataDirectory);
    // Waits for the database task. A failure is reported but the run still goes ahead.
    const Result<void> made = databaseMade.get();
    if (!made)
        err << "写出数据库失败!请检查您是否有读写权限[vista或win7用户请使用管理员权限运行本软件],或者磁盘是否已经满["
               "至少留出50MB空间]\n"
            << errorText(made.error()) << '\n';

    RunControl control;
    NumerologySink sink;
    QElapsedTimer flushed;
    QString line;
    ResultListModel collected;
    // All-names runs print only after sorting, so their rows are held in a model instead of
    // streamed.
    const bool sorted = isAllNamesKind(run.kind);
    if (sorted) {
        // Rows are appended to the model without being written yet.
        sink.row = [&collected](ResultRow &&row) { collected.appendRow(row, false); };
    } else {
        // Rows go out in buffered writes (one system call per row made the run I/O-bound); a long run still shows
        // its rows as they come, flushed every few tenths of a second.
        flushed.start();
        sink.row = [&out, &flushed, &line](ResultRow &&row) {
            writeRow(out, row, line);
            if (flushed.elapsed() >= FlushIntervalMs) {
                out.flush();
                flushed.restart();
            }
        };
    }
    // Whatever has been written is flushed each time the run parks.
    sink.parked = [&out] { out.flush(); };
    const NumerologyResult result = runNumerology(run, sink, control);
    if (sorted) {
        // Sorted by score as numbers, then renumbered so the printed numbering follows the sorted
        // order.
        collected.sortByColumn(ResultListModel::Score, ResultListModel::SortKind::Number);
        collected.renumber();
        for (int r = 0; r < collected.rowCount(); ++r)
            writeRow(out, collected.rowAt(r), line);
    }
    // Written by hand to keep the key order computed, total, rows.
    out << QStringLiteral("{\"computed\":%1,\"total\":%2,\"rows\":%3}")
               .arg(result.computed)
               .arg(result.total)
               .arg(result.rows)
        << '\n';
    // The counts line is flushed before any exit code is decided, so a failing run still prints
    // it.
    out.flush();
    // Rows listed but not kept: the run failed, whatever it printed.
    if (!made && run.kind == RunKind::HighScore)
        return 1;
    // A storing failure reported by the run gives exit 1, after every row has been printed.
    if (!result.stored) {
        err << "lumio-cli generate: " << errorText(result.stored.error()) << '\n';
        return 1;
    }
    return 0;
}

// The usage text lists the options that parseInputs accepts.
const bool registered = lumio::cli::registerCommand({
    "generate",
    "--surname S --gender boy|girl --length 2|3 [--generation-char 2:X|3:X] [--birth YYYY-MM-DD-H]",
    generate,
});

} // namespace
