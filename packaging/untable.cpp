// Writes a table the program carries compressed (qCompress) out as plain UTF-8 text with a header line, so that
// a table we publish under a share-alike licence is installed in a form anyone can read.
#include <QByteArray>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: lumio-untable TABLE.qz OUT.txt HEADER\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = qUncompress(in.readAll());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (text.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QByteArray header = QByteArray(argv[3]) + '\n';
    return out.write(header) == header.size() && out.write(text) == text.size() ? 0 : 1;
}
