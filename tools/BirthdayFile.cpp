/*
 * Keeps a birthday list as a text file of GB18030 lines of the form "name|birthday", optionally
 * followed by more fields, and computes a baby's age text. read splits the file into Lines of raw
 * bytes with each line's own ending kept, so write puts back unchanged lines byte for byte.
 * records decodes those lines into BirthdayRecords that remember their line index and full text.
 * add, modify and remove validate the input, take a UserFileLock and re-read through
 * readForChange. modify and remove also check that the record is still at its line unchanged
 * before writing the whole list back. babyAge stands alone.
 */
#include "tools/BirthdayFile.h"

#include "base/GbkText.h"
#include "base/UserFileLock.h"
#include "calendar/CalendarService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumio {
namespace {

// round(a / b) half away from zero, b > 0.
qint64 roundedDivision(qint64 a, qint64 b)
{
    // Adding b to twice the magnitude before dividing by 2b rounds halves up. For example, a=25,
    // b=10 gives 60/20=3, a=-25 gives -3, and a=24 gives 58/20=2.
    const qint64 q = (2 * (a < 0 ? -a : a) + b) / (2 * b);
    return a < 0 ? -q : q;
}

// value / 10^places as the shortest decimal text; never "-0".
QString decimalText(qint64 value, int places)
{
    if (value == 0)
        return QStringLiteral("0");
    // Scale is 10 for one place and 1000 for any other value; the only callers pass 1 or 3.
    const qint64 scale = places == 1 ? 10 : 1000;
    const qint64 magnitude = value < 0 ? -value : value;
    QString text = QString::number(magnitude / scale);
    // With places 3: 1205 gives "1" and "205", so "1.205"; 1200 trims "200" to "2", so "1.2"; 5
    // pads to "005", so "0.005".
    QString fraction = QString::number(magnitude % scale).rightJustified(places, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return value < 0 ? u'-' + text : text;
}

// d / divisor to one place, or three places when one place gives 0.
QString ratioText(qint64 d, qint64 divisor)
{
    // For example, d=45 and divisor 30 round to 15, giving "1.5". For d=1 and divisor 365, one
    // place rounds to 0, so three places give round(1000/365)=3, which is "0.003".
    const qint64 one = roundedDivision(d * 10, divisor);
    if (one != 0)
        return decimalText(one, 1);
    return decimalText(roundedDivision(d * 1000, divisor), 3);
}

QString decodeLine(const QByteArray &bytes)
{
    return fromGbk(bytes);
}

} // namespace

BabyAge babyAge(const QString &birthday, const QDate &today)
{
    BabyAge age;
    const QDateTime parsed = CalendarService::parseDateText(birthday);
    // For an unparsable birthday, valid stays false and only years carries the message.
    if (parsed == CalendarService::parseFailure()) {
        age.years = QStringLiteral("日期有误");
        return age;
    }
    const QDate born = parsed.date();
    age.valid = true;
    age.d = born.daysTo(today);
    if (age.d < 0) {
        // Not born yet: negative days and months would read as nonsense.
        age.days = QStringLiteral("还有") + QString::number(-age.d) + QStringLiteral("天出生");
        age.years = QStringLiteral("预产期");
        age.age = QStringLiteral("预产期还有") + QString::number(-age.d) + u'天';
        return age;
    }
    age.days = QString::number(age.d) + u'天';
    // Months and years here are fixed 30- and 365-day units, unlike age below, which counts
    // calendar months.
    age.months = ratioText(age.d, 30) + QStringLiteral("个月");
    age.years = ratioText(age.d, 365) + QStringLiteral("周岁");
    // Whole months first (the day clamped to the month's end), then the days left over.
    int n = (today.year() - born.year()) * 12 + today.month() - born.month();
    // born is not after today here, so addMonths(0) never exceeds today and the n > 0 guard ends
    // the loop at the latest at 0.
    while (n > 0 && born.addMonths(n) > today)
        --n;
    const qint64 rest = born.addMonths(n).daysTo(today);
    age.age = QString::number(n / 12) + u'岁' + QString::number(n % 12) + QStringLiteral("个月") +
              QString::number(rest) + u'天';
    return age;
}

BirthdayFile::BirthdayFile(QString path)
    : m_path(std::move(path))
{
}

Result<QList<BirthdayFile::Line>> BirthdayFile::read() const
{
    QList<Line> lines;
    const QFileInfo info(m_path);
    // A path that does not exist reads as an empty list. A dangling symlink is not treated that
    // way; it falls through to open and reports that error.
    if (!info.exists() && !info.isSymLink())
        return lines;
    const QString shown = QDir::toNativeSeparators(m_path);
    if (info.isDir())
        return failure(ErrorKind::DataMissing,
                       QStringLiteral("无法读取 ") + shown + QStringLiteral("：这是一个文件夹，不是生日列表文件"));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(ErrorKind::DataMissing,
                       QStringLiteral("无法读取 ") + shown + QStringLiteral("：") + file.errorString());
    // The whole file or nothing: a list read in part would lose its tail at the next change.
    const QByteArray all = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(ErrorKind::DataMissing,
                       QStringLiteral("无法读取 ") + shown + QStringLiteral("：") + file.errorString());
    if (all.size() > maxBytes)
        return failure(ErrorKind::FileDamaged,
                       QStringLiteral("生日列表文件超过%1 MB，不像生日列表，未读取也未改动：").arg(maxBytes >> 20) +
                           shown);
    // "a\r\nb" splits into ("a", "\r\n") and ("b", ""). A file ending in \n produces no trailing
    // empty line, and a \r that is not before \n stays in the bytes.
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype lf = all.indexOf('\n', start);
        Line line;
        if (lf < 0) {
            line.bytes = all.mid(start);
            start = all.size();
        } else {
            // The lf > start test keeps an empty line from looking at the byte before its own
            // start.
            const bool cr = lf > start && all.at(lf - 1) == '\r';
            line.bytes = all.mid(start, lf - start - (cr ? 1 : 0));
            line.end = cr ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            start = lf + 1;
        }
        lines.append(line);
    }
    return lines;
}

Result<void> BirthdayFile::write(const QList<Line> &lines) const
{
    QByteArray bytes;
    for (const Line &l : lines)
        bytes += l.bytes + l.end;
    // The limit matches read's, so a list that is written can always be read back.
    if (bytes.size() > maxBytes)
        return failure(ErrorKind::BadInput,
                       QStringLiteral("生日列表已达%1 MB的上限，无法再添加：").arg(maxBytes >> 20) +
                           QDir::toNativeSeparators(m_path));
    return writeFileAtomically(m_path, bytes);
}

Result<QList<BirthdayRecord>> BirthdayFile::records() const
{
    const Result<QList<Line>> lines = read();
    if (!lines)
        return lines.failure<QList<BirthdayRecord>>();
    QList<BirthdayRecord> result;
    // i counts every file line, skipped ones included, so BirthdayRecord.line indexes directly
    // into read()'s list for modify and remove.
    for (int i = 0; i < lines->size(); ++i) {
        const QString text = decodeLine(lines->at(i).bytes);
        const QStringList fields = text.split(u'|');
        // Lines without '|' are left out of the records but stay in the file, because changes
        // rewrite all lines.
        if (fields.size() < 2)
            continue;
        result.append({i, text, fields.at(0), fields.at(1)});
    }
    return result;
}

QString BirthdayFile::compose(const QString &name, const QString &year, const QString &month, const QString &day)
{
    // compose("A", "2020", "5", "1") gives "A|2020年5月1日", the same text checkRecord parses.
    return name + u'|' + year + u'年' + month + u'月' + day + u'日';
}

Result<void> BirthdayFile::checkRecord(const QString &name, const QString &year, const QString &month,
                                       const QString &day)
{
    if (name.trimmed().isEmpty())
        return failure(ErrorKind::BadInput, QStringLiteral("请输入姓名"));
    for (const QChar c : name) {
        // A '|' would shift the fields, and control characters include \r and \n, which would
        // split the line.
        if (c == u'|' || c.category() == QChar::Other_Control)
            return failure(ErrorKind::BadInput, QStringLiteral("姓名不能包含|或换行"));
    }
    const QString birthday = year + u'年' + month + u'月' + day + u'日';
    if (CalendarService::parseDateText(birthday) == CalendarService::parseFailure())
        return failure(ErrorKind::BadInput, QStringLiteral("生日日期不正确"));
    return {};
}

Result<QList<BirthdayFile::Line>> BirthdayFile::readForChange() const
{
    const Result<QList<Line>> lines = read();
    if (!lines) {
        // Keeps the error kind and prefixes the message, so callers report it as a failed save.
        Error error = lines.error();
        error.message = QStringLiteral("保存失败：") + errorText(error);
        return error;
    }
    return lines;
}

Result<void> BirthdayFile::add(const QString &name, const QString &year, const QString &month, const QString &day)
{
    if (const Result<void> checked = checkRecord(name, year, month, day); !checked)
        return checked;
    // Another copy of the program may change the list at the same time: read, change and write under the lock.
    const UserFileLock lock(m_path);
    if (!lock.isLocked())
        return lock.failure();
    const Result<QList<Line>> current = readForChange();
    if (!current)
        return current.failure<void>();
    QList<Line> lines = *current;
    const QString record = compose(name, year, month, day);
    for (const Line &l : lines) {
        // Duplicates are detected by comparing whole decoded lines with the composed record, so a
        // line with extra fields never counts as equal.
        if (decodeLine(l.bytes) == record)
            return failure(ErrorKind::BadInput, QStringLiteral("已存在相同记录"));
    }
    // A last line without its end gets one, so the new record starts a line of its own.
    if (!lines.isEmpty() && lines.last().end.isEmpty())
        lines.last().end = QByteArrayLiteral("\r\n");
    lines.append({toGbk(record), QByteArrayLiteral("\r\n")});
    return write(lines);
}

Result<void> BirthdayFile::modify(const BirthdayRecord &old, const QString &name, const QString &year,
                                  const QString &month, const QString &day)
{
    if (const Result<void> checked = checkRecord(name, year, month, day); !checked)
        return checked;
    // Another copy of the program may change the list at the same time: read, change and write under the lock.
    const UserFileLock lock(m_path);
    if (!lock.isLocked())
        return lock.failure();
    const Result<QList<Line>> current = readForChange();
    if (!current)
        return current.failure<void>();
    QList<Line> lines = *current;
    // The record must still sit at its index with the same text; if another change moved or edited
    // it, nothing is written.
    if (old.line < 0 || old.line >= lines.size() || decodeLine(lines.at(old.line).bytes) != old.text)
        return failure(ErrorKind::DataMissing, QStringLiteral("该记录已不存在"));
    const QString record = compose(name, year, month, day);
    // An unchanged name and birthday return success without writing.
    if (record == old.name + u'|' + old.birthday)
        return {};
    for (const Line &l : lines) {
        if (decodeLine(l.bytes) == record)
            return failure(ErrorKind::BadInput, QStringLiteral("已存在相同记录"));
    }
    // Anything after the second field stays as it was.
    const QStringList fields = old.text.split(u'|');
    // For example, the old text "A|2020年5月1日|x|y" keeps "|x|y" after the new record.
    const QString rest = fields.size() > 2 ? u'|' + fields.mid(2).join(u'|') : QString();
    lines[old.line].bytes = toGbk(record + rest);
    return write(lines);
}

Result<void> BirthdayFile::remove(const BirthdayRecord &old)
{
    // Another copy of the program may change the list at the same time: read, change and write under the lock.
    const UserFileLock lock(m_path);
    if (!lock.isLocked())
        return lock.failure();
    const Result<QList<Line>> current = readForChange();
    if (!current)
        return current.failure<void>();
    QList<Line> lines = *current;
    if (old.line < 0 || old.line >= lines.size() || decodeLine(lines.at(old.line).bytes) != old.text)
        return failure(ErrorKind::DataMissing, QStringLiteral("该记录已不存在"));
    // The line goes together with its ending. Removing a last line that had no ending leaves the
    // new last line with its own \r\n or \n.
    lines.removeAt(old.line);
    return write(lines);
}

} // namespace lumio
