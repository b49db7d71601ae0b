#include "base/GbkText.h"

#include "base/DataFolders.h"
#include "base/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace lumio {

// Opening the converter costs more than converting a name, and callers convert one character at a time: keep one
// per thread.
QByteArray toGbk(const QString &text)
{
    thread_local QStringEncoder encoder("GB18030");
    encoder.resetState();
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    thread_local QStringDecoder decoder("GB18030");
    decoder.resetState();
    return decoder.decode(bytes);
}

qsizetype gbkLength(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80)
            n += 1;
        else if (c.isHighSurrogate())
            n += 4, ++i; // GB18030 four-byte form
        else
            n += 2;
    }
    return n;
}

QString gbkLeft(const QString &text, qsizetype bytes)
{
    QString out;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size();
        const qsizetype width = c.unicode() < 0x80 ? 1 : (pair ? 4 : 2);
        if (used + width > bytes)
            break;
        used += width;
        out += c;
        if (pair)
            out += text.at(++i);
    }
    return out;
}

namespace {

// The write's error number, or the folder's reason when the system gave none.
Error writeError(const QString &path, qint64 bytes, int systemError)
{
    return fileWriteError(path, systemError == EIO ? 0 : systemError, bytes);
}

Result<void> writeAndRename(const QString &path, const QByteArray &bytes)
{
    // A name nobody can guess, made new-only: a file or link planted in the folder is never opened or followed.
    QString temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        temp = path + QStringLiteral(".new-") + QString::number(QRandomGenerator::system()->generate64(), 36);
        fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return writeError(path, bytes.size(), errno);
    int failed = writeEveryByte(fd, bytes);
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed == 0 && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0)
        return {};
    if (failed == 0)
        failed = errno;
    ::unlink(QFile::encodeName(temp).constData());
    return writeError(path, bytes.size(), failed);
}

} // namespace

Result<void> writeFileAtomically(const QString &path, const QByteArray &bytes, FileSync sync)
{
    if (!mayWriteUserFile(path))
        return Error{
            ErrorKind::FileUnwritable, path + QStringLiteral(": in a fallback folder that is not private"), EACCES,
            QStringLiteral("临时数据文件夹不是本用户私有的,为安全起见不写入 ") + QDir::toNativeSeparators(path)};
    if (sync == FileSync::Rewritten)
        return writeAndRename(path, bytes);
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself: a buffered tail that fails to flush would still be
    // committed, and a cut-off file would replace the old one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeError(path, bytes.size(), errno);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        const int failed = errno;
        file.cancelWriting();
        return writeError(path, bytes.size(), failed);
    }
    if (!file.commit())
        return writeError(path, bytes.size(), errno);
    return {};
}

Result<void> writeGbkFile(const QString &path, const QString &text)
{
    return writeFileAtomically(path, toGbk(text));
}

QString toHalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

QString cleanNamePart(const QString &text)
{
    static const QString removed = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+=");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || removed.contains(c.toLower()))
            continue;
        out += c;
    }
    return out;
}

} // namespace lumio
