#include "base/GbkText.h"

#include "base/DataFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>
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

bool writeAndRename(const QString &path, const QByteArray &bytes)
{
    static std::atomic_int files{0};
    const QString temp = path + QStringLiteral(".new-") + QString::number(QCoreApplication::applicationPid()) +
                         QLatin1Char('-') + QString::number(++files);
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (written && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    QFile::remove(temp);
    return false;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, FileSync sync)
{
    if (!mayWriteUserFile(path))
        return false;
    if (sync == FileSync::Rewritten)
        return writeAndRename(path, bytes);
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself: a buffered tail that fails to flush would still be
    // committed, and a cut-off file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeGbkFile(const QString &path, const QString &text)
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
