/*
 * Registers three command-line commands. bazi prints a BaZi analysis as one JSON object, lunar
 * converts a Gregorian date to a lunar date, and terms lists a year's 24 solar-term moments as
 * JSON lines. Each command writes its results to out and its messages to err, and returns 0 on
 * success or 2 on bad usage. bazi and lunar return 1 when well-formed input cannot be answered,
 * while terms treats a year outside the table as bad usage. bazi takes its options out first,
 * checks the date and time, then runs BaziAnalysis and adds its profile and the element-needs
 * reasoning to the output.
 */
#include "calendar/BaziAnalysis.h"
#include "calendar/BaziElementNeeds.h"
#include "calendar/CalendarService.h"
#include "cli/CliCommand.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

using lumio::CalendarService;

using lumio::cli::jsonObjectText;

// "2008-09-10" as a valid date.
std::optional<QDate> isoDate(const QString &text)
{
    // Accepts a year of one to four digits and a month and day of one or two, so "2008-9-10" also
    // passes; QDate then rejects impossible days such as 2023-02-29.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional(d) : std::nullopt;
}

double rounded(double v)
{
    // Rounds to two decimals, so 1.236 becomes 1.24.
    return std::round(v * 100) / 100;
}

// The folk reasoning on which elements the chart favours, step by step.
QJsonObject elementNeedsJson(const lumio::BaziProfile &p, lumio::UsefulElementSchool school)
{
    // The pillars go in year, month, day, hour order, and every field of the result is copied
    // under its own key.
    const lumio::ElementNeeds n =
        lumio::analyseElementNeeds({p.yearPillar, p.monthPillar, p.dayPillar, p.hourPillar}, school);
    QJsonObject strengths;
    // The strengths are keyed by the element characters of elementOrder, one for each index 0..4.
    for (int i = 0; i < 5; ++i)
        strengths.insert(QString(lumio::elementOrder().at(i)), rounded(n.strengths[size_t(i)]));
    QJsonArray answers;
    for (const auto &a : n.answers)
        answers.append(QJsonObject{{QStringLiteral("school"), a.school},
                                   {QStringLiteral("useful"), a.useful},
                                   {QStringLiteral("helper"), a.helper},
                                   {QStringLiteral("favourable"), a.favourable},
                                   {QStringLiteral("unfavourable"), a.unfavourable},
                                   {QStringLiteral("reason"), a.reason}});
    return {{QStringLiteral("method"), lumio::ElementNeeds::methodName()},
            {QStringLiteral("label"), lumio::ElementNeeds::disclaimer()},
            {QStringLiteral("dayMaster"), n.dayMaster},
            {QStringLiteral("dayElement"), n.dayElement},
            {QStringLiteral("monthBranch"), n.monthBranch},
            {QStringLiteral("season"), n.season},
            {QStringLiteral("inSeason"), n.inSeason},
            {QStringLiteral("rooted"), n.rooted},
            {QStringLiteral("strengths"), strengths},
            {QStringLiteral("support"), rounded(n.support)},
            {QStringLiteral("weaken"), rounded(n.weaken)},
            {QStringLiteral("strong"), n.strong},
            {QStringLiteral("strength"), n.strength},
            {QStringLiteral("pattern"), n.pattern},
            {QStringLiteral("combinations"), QJsonArray::fromStringList(n.combinations)},
            {QStringLiteral("useful"), n.useful},
            {QStringLiteral("helper"), n.helper},
            {QStringLiteral("school"), n.chosenSchool},
            {QStringLiteral("answers"), answers},
            {QStringLiteral("favourable"), n.favourable},
            {QStringLiteral("unfavourable"), n.unfavourable},
            {QStringLiteral("leftOut"), lumio::ElementNeeds::leftOut()},
            {QStringLiteral("steps"), QJsonArray::fromStringList(n.steps)}};
}

const char *const kBaziUsage =
    "usage: lumio-cli bazi <YYYY-MM-DD> <hour>[:<minute>] [--zi-hour early|late] [--useful combined|balance]\n";

// Takes "--name value" out of `args`; false when the option is there without a value from `allowed`.
bool takeOption(QStringList &args, const QString &name, const QStringList &allowed, QString &value)
{
    const qsizetype at = args.indexOf(name);
    // When the option is absent, value keeps the caller's default and the call succeeds.
    if (at < 0)
        return true;
    // An option name with no value after it gives an empty value, which no allowed list holds, so
    // the call fails after the name is removed.
    value = args.value(at + 1);
    // Removes the name and its value, or only the name when it comes last. Only the first
    // occurrence is taken, so a repeated option stays in args and makes the argument count wrong.
    args.remove(at, qMin<qsizetype>(2, args.size() - at));
    return allowed.contains(value);
}

int bazi(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    QString ziHour = QStringLiteral("early"), useful = QStringLiteral("combined");
    // Once both options are taken out, exactly the date and the time must remain.
    if (!takeOption(args, QStringLiteral("--zi-hour"), {QStringLiteral("early"), QStringLiteral("late")}, ziHour) ||
        !takeOption(args, QStringLiteral("--useful"), {QStringLiteral("combined"), QStringLiteral("balance")},
                    useful) ||
        args.size() != 2) {
        err << kBaziUsage;
        return 2;
    }
    const auto date = isoDate(args[0]);
    // "16" or "16:28"; "未知" for an unknown hour.
    static const QRegularExpression timePattern(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch time = timePattern.match(args[1]);
    const int hour = time.hasMatch() ? time.captured(1).toInt() : -1;
    // A missing minute group gives an empty capture, whose toInt is 0, so "16" means 16:00. With
    // no match, hour is -1.
    const int minute = time.hasMatch() ? time.captured(2).toInt() : 0;
    // A time of day that does not exist is one error, whichever of its parts is out of range.
    const bool hourOk = time.hasMatch() && hour <= 23 && minute <= 59;
    // "未知" is the only non-numeric time accepted, and it goes on to the analysis with an empty
    // minute.
    if (!date || (!hourOk && args[1] != QStringLiteral("未知"))) {
        err << "lumio-cli bazi: expected a date YYYY-MM-DD and a time H or H:MM (hours 0-23, minutes 0-59)\n";
        return 2;
    }
    // "early": 23:00 opens the next day's (early) 子时; "late": it is the late 子时 of the same day.
    const auto ziSchool =
        ziHour == QStringLiteral("late") ? lumio::ZiHourSchool::SameDay : lumio::ZiHourSchool::NextDay;
    const auto usefulSchool = useful == QStringLiteral("balance") ? lumio::UsefulElementSchool::Balance
                                                                  : lumio::UsefulElementSchool::Combined;
    // The texts as the selectors show them: no leading zeros.
    lumio::BaziAnalysis analysis;
    analysis.setZiHourSchool(ziSchool);
    // Numbers are passed without leading zeros, so 2008-09-10 09:05 becomes "2008", "9", "10",
    // "9", "5".
    const QString text =
        analysis.run(QString::number(date->year()), QString::number(date->month()), QString::number(date->day()),
                     hourOk ? QString::number(hour) : args[1], hourOk ? QString::number(minute) : QString());
    // On failure, run's returned text is the message; it goes to err with exit code 1.
    if (!analysis.lastRunSucceeded()) {
        err << text << '\n';
        return 1;
    }
    const auto &p = analysis.profile();
    QJsonArray nayin;
    for (const auto &n : analysis.nayin())
        nayin.append(n.name);
    // ziHour echoes the option's text, while elementNeeds uses the school chosen with --useful.
    const QJsonObject o{
        {QStringLiteral("pillars"), QJsonArray{p.yearPillar, p.monthPillar, p.dayPillar, p.hourPillar}},
        {QStringLiteral("lunar"), p.lunarDate},
        {QStringLiteral("lunarYear"), p.lunarYear},
        {QStringLiteral("springFestival"), analysis.springFestival()},
        {QStringLiteral("nayin"), nayin},
        {QStringLiteral("pairs"), QJsonArray::fromStringList(analysis.pairs())},
        {QStringLiteral("missing"), analysis.missing()},
        {QStringLiteral("animal"), p.animal},
        {QStringLiteral("ziHour"), ziHour},
        {QStringLiteral("ziHourNote"), analysis.ziHourNote()},
        {QStringLiteral("text"), text},
        {QStringLiteral("elementNeeds"), elementNeedsJson(p, usefulSchool)},
    };
    out << jsonObjectText(o) << '\n';
    return 0;
}

int lunar(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Exactly one argument is required; any other count is reported like a bad date.
    const auto date = args.size() == 1 ? isoDate(args[0]) : std::nullopt;
    if (!date) {
        err << "usage: lumio-cli lunar <YYYY-MM-DD>\n";
        return 2;
    }
    const auto l = CalendarService::solarToLunar(*date);
    // A valid date outside firstDate()..lastDate() is a range error (1), not a usage error.
    if (!l) {
        err << "lumio-cli lunar: dates from " << CalendarService::firstDate().toString(Qt::ISODate) << " to "
            << CalendarService::lastDate().toString(Qt::ISODate) << " only\n";
        return 1;
    }
    out << jsonObjectText({{QStringLiteral("year"), l->year},
                           {QStringLiteral("month"), l->month},
                           {QStringLiteral("day"), l->day},
                           {QStringLiteral("leap"), l->leap}})
        << '\n';
    return 0;
}

int terms(const QStringList &args, QTextStream &out, QTextStream &err)
{
    bool ok = false;
    const int year = args.size() == 1 ? args[0].toInt(&ok) : 0;
    // Term 1's moment also serves as the range check, since it is empty for years outside
    // 1880..2079; a non-number leaves ok false.
    if (!ok || !CalendarService::solarTermMoment(year, 1)) {
        err << "usage: lumio-cli terms <year 1880-2079>\n";
        return 2;
    }
    for (int n = 1; n <= 24; ++n) {
        // Both the year and the number are in range here, so every moment exists.
        const QDateTime m = *CalendarService::solarTermMoment(year, n);
        out << jsonObjectText({{QStringLiteral("term"), CalendarService::solarTermName(n)},
                               {QStringLiteral("moment"), m.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}})
            << '\n';
    }
    return 0;
}

// The commands register while this file's statics are initialised. && stops at the first
// registerCommand that returns false, so any commands after it stay unregistered.
const bool registered =
    lumio::cli::registerCommand(
        {"bazi", "<YYYY-MM-DD> <hour>[:<minute>] [--zi-hour early|late] [--useful combined|balance]", bazi}) &&
    lumio::cli::registerCommand({"lunar", "<YYYY-MM-DD>", lunar}) &&
    lumio::cli::registerCommand({"terms", "<year>", terms});

} // namespace
