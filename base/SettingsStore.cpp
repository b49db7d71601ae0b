/*
 * Reads and rewrites keys in one section of a GB18030 INI file without keeping it in memory. Every
 * read and write loads the whole file as lines and finds the section and key with findKey. A write
 * edits the lines with setKey and writes them back with CRLF endings. A file that exists but
 * cannot be opened is never rewritten. Section and key names match without regard to case, and
 * only the first matching key inside the section counts.
 */
#include "base/SettingsStore.h"

#include "base/GbkText.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <optional>

namespace lumio {
namespace {

// Whole file as lines, or nothing when it exists but cannot be read.
std::optional<QStringList> readLines(const QString &path, bool *exists)
{
    QFile file(path);
    *exists = file.exists();
    // A missing file reads as no lines, so reads fall back and writes start a new file; only an
    // existing file that cannot be opened yields nullopt.
    if (!*exists)
        return QStringList();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = fromGbk(file.readAll());
    // Converting CRLF first keeps a stray '\r' off each line and each stored value.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

bool isSectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Position of `key` inside `section`, or -1; `sectionAt` gets the header line (-1 when absent).
qsizetype findKey(const QStringList &lines, const QString &section, const QString &key, qsizetype *sectionAt,
                  qsizetype *sectionEnd)
{
    *sectionAt = -1;
    *sectionEnd = lines.size();
    qsizetype found = -1;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionHeader(lines.at(i), &name)) {
            // The first header after the wanted section closes it and ends the scan, so keys in
            // later sections are never matched.
            if (inside) {
                *sectionEnd = i;
                break;
            }
            inside = name.compare(section, Qt::CaseInsensitive) == 0 && *sectionAt < 0;
            if (inside)
                *sectionAt = i;
            continue;
        }
        // Only the first matching key is kept; later duplicates are skipped, but the loop goes on
        // to find where the section ends.
        if (!inside || found >= 0)
            continue;
        const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
        // eq > 0 skips lines with no '=' and lines that start with '='.
        if (eq > 0 && lines.at(i).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    return found;
}

std::atomic<int> g_fileWrites{0};

QString storedValue(const QString &line)
{
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

// Sets `key` to `value` in the lines; false when the key already held it.
bool setKey(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    QString flat = value;
    // Line breaks become spaces, because each entry has to stay on one line of the file.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + flat;

    qsizetype sectionAt = -1, sectionEnd = -1;
    const qsizetype at = findKey(lines, section, key, &sectionAt, &sectionEnd);
    if (at >= 0) {
        // Compares both the raw line and the unquoted value, so a line `Key = "x"` already holding
        // x counts as unchanged and is not rewritten.
        if (lines.at(at) == entry || storedValue(lines.at(at)) == flat)
            return false;
        lines[at] = entry;
    } else if (sectionAt >= 0) {
        qsizetype insertAt = sectionEnd;
        // Example: when a section's keys are followed by two blank lines before the next header,
        // the new key goes right after the last key, not after the blanks.
        while (insertAt > sectionAt + 1 && lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, entry);
    } else {
        // A new section goes at the end: trailing blank lines are removed, then one blank
        // separator line is added if anything remains.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(QString path, QString section)
    : m_path(std::move(path))
    , m_section(std::move(section))
{
}

QString SettingsStore::read(const QString &key, const QString &fallback) const
{
    bool exists = false;
    const auto lines = readLines(m_path, &exists);
    if (!lines)
        return fallback;
    qsizetype sectionAt = -1, sectionEnd = -1;
    const qsizetype at = findKey(*lines, m_section, key, &sectionAt, &sectionEnd);
    if (at < 0)
        return fallback;
    return gbkLeft(storedValue(lines->at(at)), readLimitBytes);
}

bool SettingsStore::write(const QString &key, const QString &value) const
{
    return writeAll({{key, value}});
}

bool SettingsStore::writeAll(const QList<std::pair<QString, QString>> &entries) const
{
    bool exists = false;
    auto lines = readLines(m_path, &exists);
    if (!lines)
        return false; // never replace a file we could not read
    // A missing file, or one whose whole text splits to a single empty line, starts from no lines,
    // so the file does not begin with a blank line.
    if (!exists || (lines->size() == 1 && lines->first().isEmpty()))
        lines->clear();
    bool changed = false;
    for (const auto &[key, value] : entries)
        changed |= setKey(*lines, m_section, key, value);
    // Nothing differs, so the file is left untouched and still counts as holding every value.
    if (!changed)
        return true;
    // Trailing empty lines are dropped so the written file ends with exactly one CRLF.
    while (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();

    // Counted before the write, so fileWrites() includes attempts that fail.
    ++g_fileWrites;
    return writeGbkFile(m_path, lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).ok();
}

int SettingsStore::fileWrites()
{
    return g_fileWrites.load();
}

bool SettingsStore::readState(const QString &key, bool fallback) const
{
    // A read that returns exactly this marker means the file, section or key was missing, which
    // keeps an absent key apart from an empty stored value.
    const QString marker = QStringLiteral("\x01");
    const QString value = read(key, marker);
    if (value == marker)
        return fallback;
    return value == QStringLiteral("真");
}

bool SettingsStore::writeState(const QString &key, bool checked) const
{
    return write(key, checked ? QStringLiteral("真") : QStringLiteral("假"));
}

int SettingsStore::readIndex(const QString &key, int fallback) const
{
    const QString marker = QStringLiteral("\x01");
    const QString value = read(key, marker);
    if (value == marker)
        return fallback;
    bool ok = false;
    const int n = value.toInt(&ok);
    // A value that is present but empty or not a number gives 0, not the fallback.
    return ok ? n : 0;
}

bool SettingsStore::writeIndex(const QString &key, int index) const
{
    return write(key, QString::number(index));
}

} // namespace lumio
