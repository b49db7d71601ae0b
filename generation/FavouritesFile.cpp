/*
 * Reads and changes a list of names kept one per line. readRaw takes the whole file up to maxBytes
 * or refuses it. decode then picks UTF-16 by its byte order mark, UTF-8 by its mark or by decoding
 * cleanly, else GB18030, and marks bad lines as damaged. Each change rereads under a UserFileLock,
 * edits the list, copies a damaged file aside and rewrites the file atomically through toGbk with
 * CR LF lines.
 */
#include "generation/FavouritesFile.h"

#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/UserFileLock.h"
#include "generation/GenerationInputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace lumio {
namespace {

struct RawFile
{
    bool exists = false;
    bool readable = true;
    bool oversized = false;
    QByteArray bytes;
};

RawFile readRaw(const QString &path)
{
    RawFile raw;
    const QFileInfo info(path);
    // A dangling symbolic link counts as existing, so it ends up unreadable rather than being
    // taken as a missing, empty list that a change would write over.
    raw.exists = info.exists() || info.isSymLink();
    if (!raw.exists)
        return raw;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        raw.readable = false;
        return raw;
    }
    // The whole file or nothing: a list read in part would lose its tail at the next change.
    raw.bytes = file.read(FavouritesFile::maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        raw.readable = false;
        return raw;
    }
    // Reading one byte past the limit tells a file of exactly maxBytes, which is kept, from a
    // larger one, which is refused and emptied.
    if (raw.bytes.size() > FavouritesFile::maxBytes) {
        raw.oversized = true;
        raw.readable = false;
        raw.bytes.clear();
    }
    return raw;
}

// No control characters (line breaks, NUL, escapes) and nothing that failed to decode.
bool isPlainName(const QString &name)
{
    for (const QChar c : name) {
        // U+2028 and U+2029 are refused as well: Unicode treats them as line breaks, though
        // splitLines does not split at them.
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// True only when some byte is 0x80 or above and the whole text decodes as UTF-8 without error.
// Pure ASCII returns false and is read as GB18030, which yields the same characters.
bool isNonAsciiUtf8(const QByteArray &bytes)
{
    bool nonAscii = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    if (!nonAscii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Splits at CR LF, LF or CR; trims; drops empty lines.
template <class Piece> QList<Piece> splitLines(const Piece &text)
{
    QList<Piece> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The loop runs to i == n so the text after the last break becomes a piece; "a\r\nb\r" gives
    // "a", "b" and a final empty piece, the CR LF counting as one break.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text.at(i) != u'\r' && text.at(i) != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < n && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

FavouritesContent decode(const RawFile &raw)
{
    FavouritesContent content;
    content.readable = raw.readable;
    content.oversized = raw.oversized;
    if (!raw.exists || raw.bytes.isEmpty())
        return content;

    QByteArray bytes = raw.bytes;
    int lineNumber = 0;
    // Every piece counts toward lineNumber, empty ones included, so a number in damagedLines
    // points at the line as it lies in the file. An empty trimmed line is skipped without being
    // damaged.
    const auto addLine = [&content, &lineNumber](const QString &line, bool bad) {
        ++lineNumber;
        const QString name = line.trimmed();
        if (bad || name.size() > FavouritesFile::maxNameLength || !isPlainName(name)) {
            content.damaged = true;
            content.damagedLines.append(lineNumber);
            return;
        }
        if (!name.isEmpty())
            content.names.append(name);
    };

    // FF FE is the UTF-16 little-endian mark and FE FF the big-endian one. Decoding errors appear
    // as U+FFFD, which isPlainName rejects, and an odd byte count marks the file damaged.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        content.encoding = FavouritesEncoding::Utf16;
        const bool le = bytes.startsWith("\xFF\xFE");
        bytes.remove(0, 2);
        if (bytes.size() % 2)
            content.damaged = true;
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decoder(bytes);
        for (const QString &line : splitLines(text))
            addLine(line, false);
        return content;
    }

    bool utf8 = false;
    // A UTF-8 mark is stripped and trusted. Without a mark, isNonAsciiUtf8 decides between UTF-8
    // and GB18030 for the whole file.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        utf8 = true;
    } else {
        utf8 = isNonAsciiUtf8(bytes);
    }
    content.encoding = utf8 ? FavouritesEncoding::Utf8 : FavouritesEncoding::Gb18030;
    for (const QByteArray &line : splitLines(bytes)) {
        // Neither UTF-8 nor GB18030 uses more than four bytes per character, so a longer line
        // cannot decode to a valid name. It is damaged without decoding, as is a line with a NUL
        // byte.
        if (line.contains('\0') || line.size() > 4 * FavouritesFile::maxNameLength) {
            addLine(QString(), true);
            continue;
        }
        // Stateless: a sequence cut off at the end of the line is an error, not a pending half character.
        QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless)
                                      : QStringDecoder("GB18030", QStringConverter::Flag::Stateless);
        const QString text = decoder(line);
        addLine(text, decoder.hasError());
    }
    return content;
}

// Each change writes this form whatever encoding was read, so an empty list writes an empty file.
QByteArray encode(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &n : names)
        bytes += toGbk(n) + QByteArrayLiteral("\r\n");
    return bytes;
}

} // namespace

QString favouritesEncodingName(FavouritesEncoding encoding)
{
    switch (encoding) {
    case FavouritesEncoding::Gb18030:
        return QStringLiteral("gb18030");
    case FavouritesEncoding::Utf8:
        return QStringLiteral("utf-8");
    case FavouritesEncoding::Utf16:
        return QStringLiteral("utf-16");
    case FavouritesEncoding::None:
        break;
    }
    return QStringLiteral("none");
}

FavouritesFile::FavouritesFile(QString path)
    : m_path(std::move(path))
{
}

// dataDirectory is joined as it is, so it must end with a separator; only the surname goes through
// safeFileNamePart.
QString FavouritesFile::pathFor(const QString &dataDirectory, const QString &surname, bool boy)
{
    return dataDirectory + safeFileNamePart(surname) + (boy ? QStringLiteral("_男") : QStringLiteral("_女")) +
           QStringLiteral("_真_Name.txt");
}

FavouritesContent FavouritesFile::read() const
{
    FavouritesContent content = decode(readRaw(m_path));
    if (content.oversized)
        content.error = QStringLiteral("自选列表文件超过%1 MB，不像名字列表，未读取也未改动：").arg(maxBytes >> 20) +
                        QDir::toNativeSeparators(m_path);
    else if (!content.readable)
        content.error = QStringLiteral("无法读取自选列表文件：") + QDir::toNativeSeparators(m_path);
    return content;
}

QStringList FavouritesFile::names() const
{
    return read().names;
}

// Each call reads and decodes the file again; nothing is cached between calls.
bool FavouritesFile::contains(const QString &name) const
{
    return names().contains(name);
}

Result<FavouritesChange> FavouritesFile::add(const QString &name)
{
    return change(Op::Add, name);
}

Result<FavouritesChange> FavouritesFile::remove(const QString &name)
{
    return change(Op::Remove, name);
}

Result<FavouritesChange> FavouritesFile::clear()
{
    return change(Op::Clear, QString());
}

QString FavouritesFile::nameProblem(const QString &name)
{
    // The reader's own limit: a longer line would be called damaged at the next change.
    if (name.trimmed().size() > maxNameLength)
        return QStringLiteral("名字太长：自选列表中的名字最多%1个字符").arg(maxNameLength);
    // A name is one line: a line break or another control character would split it or hide a part of it.
    if (!isPlainName(name))
        return QStringLiteral("名字不能包含换行符或其他控制字符");
    // Invisible characters make two names that look alike differ, and text-direction controls show a name reversed.
    for (const QChar c : name) {
        // These characters are refused only for additions: the reader does not mark them as
        // damaged.
        if (c.category() == QChar::Other_Format)
            return QStringLiteral("名字不能包含零宽字符或文字方向控制符");
    }
    return {};
}

QString FavouritesFile::keepDamagedCopy() const
{
    QFile file(m_path);
    // Returns empty unless the file decodes as damaged and opens. The copy holds the raw bytes,
    // not the decoded names.
    if (!decode(readRaw(m_path)).damaged || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const QFileInfo info(m_path);
    // One copy per damaged content: a view and the next change must not pile up copies.
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    for (const QFileInfo &copy :
         info.dir().entryInfoList(QStringList{QString(prefix + QLatin1Char('*'))}, QDir::Files, QDir::Name)) {
        QFile c(copy.filePath());
        if (copy.size() == bytes.size() && c.open(QIODevice::ReadOnly) && c.readAll() == bytes)
            return copy.filePath();
    }
    // Copies are named by clock::now to the second. A name already taken gets -2, -3 and so on.
    QString target = m_path + QStringLiteral(".damaged-") + clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = m_path + QStringLiteral(".damaged-") + clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                 u'-' + QString::number(i);
    return writeFileAtomically(target, bytes) ? target : QString();
}

Result<FavouritesChange> FavouritesFile::change(Op op, const QString &name)
{
    FavouritesChange result;
    const QString shown = QDir::toNativeSeparators(m_path);

    // The name check comes before the lock, so a refused name never touches the file.
    if (op == Op::Add) {
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            return failure(ErrorKind::BadInput, problem);
    }

    // Two running copies of the program each read, change and write under this lock, so neither loses the other's
    // change.
    const UserFileLock lock(m_path);
    if (!lock.isLocked())
        return lock.failure();

    // The file is read again under the lock, so the change applies to whatever another copy of the
    // program wrote last.
    const FavouritesContent content = read();
    // An unreadable file is never written: an oversized one fails as FileDamaged, any other as
    // DataMissing.
    if (!content.readable)
        return failure(content.oversized ? ErrorKind::FileDamaged : ErrorKind::DataMissing, content.error);
    QStringList list = content.names;
    switch (op) {
    case Op::Add:
        // An empty or already present name leaves the file untouched with changed false; count
        // still reports the list size.
        result.changed = !name.isEmpty() && !list.contains(name);
        if (result.changed)
            list.append(name);
        break;
    case Op::Remove:
        result.changed = list.removeAll(name) > 0;
        break;
    case Op::Clear:
        // Clearing counts as a change in three cases: a name is left, the file has bytes that gave
        // no names, or the file is missing. So clearing a missing file creates it empty.
        result.changed = !list.isEmpty() || QFileInfo(m_path).size() > 0 || !QFileInfo::exists(m_path);
        list.clear();
        break;
    }
    result.count = int(list.size());
    if (result.changed) {
        // The rewrite keeps only the names that decoded, so the damaged lines survive only in the
        // copy. If the copy fails, nothing is written.
        if (content.damaged) {
            result.damagedCopy = keepDamagedCopy();
            if (result.damagedCopy.isEmpty()) {
                Error error = fileWriteError(m_path);
                error.message =
                    QStringLiteral("自选列表文件已损坏，且无法保存其副本：") + shown + u'\n' + error.message;
                return error;
            }
        }
        if (const Result<void> written = writeFileAtomically(m_path, encode(list)); !written)
            return written.failure<FavouritesChange>();
    }
    return result;
}

} // namespace lumio
