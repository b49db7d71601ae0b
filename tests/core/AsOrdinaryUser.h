#pragma once

// Cases that need an ordinary user's rights (an unreadable file, a read-only folder) prove nothing as root, who reads
// and writes everything, and CI runs as root. There the case runs again in a child process of the same test program
// as "nobody" (setpriv), and the child's result is the case's result.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace lumio::testing {

/// Runs the current test function (and data row) as nobody; the child's exit code, -1 when it could not run.
inline int rerunAsNobody(QByteArray *output)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return -1;
    QString which = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        which += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QStringLiteral("/tmp"));
    child.start(setpriv,
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                 QStringLiteral("--"), QCoreApplication::applicationFilePath(), which});
    if (!child.waitForFinished(120000))
        return -1;
    *output = child.readAll();
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace lumio::testing

/// At the top of a case that needs an ordinary user: as root, runs the case as nobody instead and checks that it
/// passed there (a skip there counts as a failure).
#define LUMIO_AS_ORDINARY_USER()                                                                                       \
    do {                                                                                                               \
        if (::geteuid() == 0) {                                                                                        \
            QByteArray output;                                                                                         \
            const int code = lumio::testing::rerunAsNobody(&output);                                                   \
            QVERIFY2(code == 0 && !output.contains("SKIP   :") && output.contains("PASS   :"), output.constData());    \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
