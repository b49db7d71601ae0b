// Table tools and the baby age calculator from the command line.
#include "base/Clock.h"
#include "base/GbkText.h"
#include "calendar/CalendarService.h"
#include "cli/CliCommand.h"
#include "tools/BirthdayFile.h"
#include "tools/TableTools.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace lumio;

using lumio::cli::jsonObjectText;

// Strict yyyy-MM-dd with two-digit month and day; any other form gives an invalid QDate.
QDate isoDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

int bloodMatch(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Both arguments must exactly match an entry of bloodTypes(), and there must be exactly two.
    if (args.size() != 2 || !bloodTypes().contains(args[0]) || !bloodTypes().contains(args[1])) {
        err << "usage: lumio-cli blood-match O|A|B|AB O|A|B|AB\n";
        return 2;
    }
    out << jsonObjectText({{QStringLiteral("key"), bloodMatchKey(args[0], args[1])},
                           {QStringLiteral("verdict"), bloodMatchVerdict(args[0], args[1])},
                           {QStringLiteral("text"), bloodMatchText(args[0], args[1])},
                           {QStringLiteral("children"), QJsonArray::fromStringList(childBloodTypes(args[0], args[1]))}})
        << '\n';
    return 0;
}

int zodiacFortune(const QStringList &args, QTextStream &out, QTextStream &err)
{
    bool ok = false;
    // With any argument count other than one, ok stays false, so this leads to the usage message,
    // just as non-numeric text does.
    const int index = args.size() == 1 ? args[0].toInt(&ok) : -1;
    if (!ok || index < 0 || index > 11) {
        err << "usage: lumio-cli zodiac-fortune 0..11\n";
        return 2;
    }
    const QString text = zodiacFortune2012(index);
    // The title is the first CRLF-separated line of the fortune, and gbkBytes is the byte length
    // of the whole text encoded as GBK.
    out << jsonObjectText({{QStringLiteral("animal"), lumio::CalendarService::zodiacAnimal(index)},
                           {QStringLiteral("title"), text.section(QStringLiteral("\r\n"), 0, 0)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("gbkBytes"), qint64(toGbk(text).size())}})
        << '\n';
    return 0;
}

int fixedText(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString name = args.value(0);
    QString text;
    // auspicious-days takes an optional year; every other name takes no extra arguments.
    if (name == QStringLiteral("auspicious-days") && args.size() <= 2) {
        bool ok = true;
        // Without a year: this year's list, as the window shows first.
        const int year = args.size() == 2 ? args[1].toInt(&ok) : clock::now().date().year();
        // A non-numeric year, or one outside the calendar service's date range, is rejected.
        if (!ok || year < lumio::CalendarService::firstDate().year() ||
            year > lumio::CalendarService::lastDate().year()) {
            err << "lumio-cli fixed-text: the year must be " << lumio::CalendarService::firstDate().year() << ".."
                << lumio::CalendarService::lastDate().year() << "\n";
            return 2;
        }
        text = auspiciousDaysText(year);
    } else if (args.size() == 1 && name == QStringLiteral("festivals")) {
        text = festivalsText();
    } else if (args.size() == 1 && name == QStringLiteral("zodiac-years")) {
        text = zodiacYearsText();
    } else if (args.size() == 1 && name == QStringLiteral("constellation-dates")) {
        text = constellationDatesText();
    } else {
        err << "usage: lumio-cli fixed-text auspicious-days [YEAR]|festivals|zodiac-years|constellation-dates\n";
        return 2;
    }
    // A trailing CRLF leaves an empty last element, which is dropped: "a\r\nb\r\n" splits to
    // ["a","b",""] and ends as ["a","b"].
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty() && text.endsWith(QStringLiteral("\r\n")))
        lines.removeLast();
    out << jsonObjectText(
               {{QStringLiteral("name"), name}, {QStringLiteral("lines"), QJsonArray::fromStringList(lines)}})
        << '\n';
    return 0;
}

// "--today YYYY-MM-DD" taken out of the arguments; the system date when absent.
bool takeToday(QStringList *args, QDate *today, QTextStream &err)
{
    *today = QDate::currentDate();
    // Only the first --today is used, and its value is the next argument. A missing value reads as
    // an empty string, which gives an invalid date and the error.
    const qsizetype at = args->indexOf(QStringLiteral("--today"));
    if (at < 0)
        return true;
    *today = isoDate(args->value(at + 1));
    if (!today->isValid()) {
        err << "--today expects a date YYYY-MM-DD\n";
        return false;
    }
    // The flag and its value are both removed, so the rest can be checked as positional arguments.
    args->remove(at, 2);
    return true;
}

QJsonObject ageObject(const BabyAge &a)
{
    // QJsonObject sorts these keys when the object is written out.
    return {{QStringLiteral("valid"), a.valid},   {QStringLiteral("d"), a.d},       {QStringLiteral("years"), a.years},
            {QStringLiteral("months"), a.months}, {QStringLiteral("days"), a.days}, {QStringLiteral("age"), a.age}};
}

int age(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // A copy is made because takeToday removes --today from the list.
    QStringList args = arguments;
    QDate today;
    if (!takeToday(&args, &today, err))
        return 2;
    if (args.size() != 1) {
        err << "usage: lumio-cli age TEXT --today YYYY-MM-DD\n";
        return 2;
    }
    // The text is handed to babyAge as given; the "valid" field reports whether it could be read.
    out << jsonObjectText(ageObject(babyAge(args[0], today))) << '\n';
    return 0;
}

int birthdays(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    QDate today;
    if (!takeToday(&args, &today, err))
        return 2;
    // --file can appear anywhere, but it needs a following path.
    const qsizetype fileAt = args.indexOf(QStringLiteral("--file"));
    if (fileAt < 0 || fileAt + 1 >= args.size()) {
        err << "usage: lumio-cli birthdays --file PATH [--today D] list|add NAME Y M D|modify LINE NAME Y M D|"
               "delete LINE\n";
        return 2;
    }
    // The file is opened before --file and its path are removed, so after removal the operation is
    // the first argument.
    BirthdayFile file(args[fileAt + 1]);
    args.remove(fileAt, 2);
    const QString op = args.value(0);
    const Result<QList<BirthdayRecord>> read = file.records();
    // Records are read once for every operation. Only "list" reports a read failure; for modify
    // and delete an unreadable file gives no records, so they report the record as gone.
    const QList<BirthdayRecord> records = read.valueOr({});
    // LINE is matched against each record's line number; non-numeric text never matches.
    const auto recordAt = [&records](const QString &text, BirthdayRecord *found) {
        bool ok = false;
        const int line = text.toInt(&ok);
        for (const BirthdayRecord &r : records) {
            if (ok && r.line == line) {
                *found = r;
                return true;
            }
        }
        return false;
    };
    // Failures are printed on stdout as an ok:false object with the message and error kind, with
    // status 1.
    const auto failed = [&out](const Error &error) {
        out << jsonObjectText({{QStringLiteral("ok"), false},
                               {QStringLiteral("message"), errorText(error)},
                               {QStringLiteral("kind"), errorKindName(error.kind)}})
            << '\n';
        return 1;
    };
    // Used when modify or delete names a line that no current record has.
    const Error gone = failure(ErrorKind::DataMissing, QStringLiteral("该记录已不存在"));
    Result<void> changed;
    if (op == QStringLiteral("list") && args.size() == 1) {
        if (!read)
            return failed(read.error());
        for (const BirthdayRecord &r : records) {
            // For each record, the age object loses "valid" and "d" and gains the record's line,
            // name and birthday text.
            QJsonObject o = ageObject(babyAge(r.birthday, today));
            o.remove(QStringLiteral("valid"));
            o.remove(QStringLiteral("d"));
            o.insert(QStringLiteral("line"), r.line);
            o.insert(QStringLiteral("name"), r.name);
            o.insert(QStringLiteral("birthday"), r.birthday);
            out << jsonObjectText(o) << '\n';
        }
        return 0;
    } else if (op == QStringLiteral("add") && args.size() == 5) {
        changed = file.add(args[1], args[2], args[3], args[4]);
    } else if (op == QStringLiteral("modify") && args.size() == 6) {
        BirthdayRecord r;
        changed = recordAt(args[1], &r) ? file.modify(r, args[2], args[3], args[4], args[5]) : gone;
    } else if (op == QStringLiteral("delete") && args.size() == 2) {
        BirthdayRecord r;
        changed = recordAt(args[1], &r) ? file.remove(r) : gone;
    } else {
        err << "usage: lumio-cli birthdays --file PATH [--today D] list|add NAME Y M D|modify LINE NAME Y M D|"
               "delete LINE\n";
        return 2;
    }
    if (!changed)
        return failed(changed.error());
    // add, modify and delete report success with {"ok":true}.
    out << jsonObjectText({{QStringLiteral("ok"), true}}) << '\n';
    return 0;
}

// The lambda is run once during static initialization and registers all five commands.
const bool registered = [] {
    using lumio::cli::registerCommand;
    registerCommand({"blood-match", "MAN WOMAN", bloodMatch});
    registerCommand({"zodiac-fortune", "0..11", zodiacFortune});
    registerCommand({"fixed-text", "auspicious-days [YEAR]|festivals|zodiac-years|constellation-dates", fixedText});
    registerCommand({"age", "TEXT --today YYYY-MM-DD", age});
    registerCommand({"birthdays", "--file PATH [--today D] list|add|modify|delete ...", birthdays});
    return true;
}();

} // namespace
