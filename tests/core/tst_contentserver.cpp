/*
 * Tests a static content server at two levels: the ContentHandler that maps request targets onto a
 * folder tree, and the EmbeddedContentServer and standalone executable that answer it over
 * loopback sockets. initTestCase builds one temporary tree with a served root, an outside folder
 * and symbolic links, and the refusal checks assert that the marker bytes stored outside never
 * appear in an answer. Data-driven slots cover path resolution, refusals and byte ranges; socket
 * slots use rawExchange and connectTo to send raw request lines and to confirm a port is closed
 * after stop. The last slots check the bundled content tree: its pages round-trip through GBK, its
 * configuration parses, and its name lists meet per-section size and character rules. Two slots
 * switch the handler to its component-by-component open path and switch it back at their end, so
 * later slots run on the default path.
 */
#include "LoopbackSockets.h"

#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "online/RemoteConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <thread>

using namespace lumio;
using namespace lumio::testing;

namespace {

// Marker bytes written to every file that must stay unreachable; refusal checks look for this
// exact sequence in response bodies.
const QByteArray secret = "TOP-SECRET-OUTSIDE";

// True only when the file opens and every byte is written; WriteOnly truncates an existing file,
// which lets changedFilesAreNotServedStale rewrite a page in place under the same name.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that can't be opened reads as an empty array, so callers can't tell it apart from an
// empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The macro is a string literal, so adjacent-literal concatenation yields the content folder of
// the source tree at compile time.
QString bundledTree()
{
    return QStringLiteral(LUMIO_SOURCE_DIR "/content");
}

// Section `name` of a name page: the text between name + "{" and the next "}".
QStringList section(const QString &page, const QString &name)
{
    // Only the first occurrence of name followed by '{' is used; a missing section gives an empty
    // list.
    const qsizetype start = page.indexOf(name + QLatin1Char('{'));
    if (start < 0)
        return {};
    // Example: page "A{b/c/}" with name "A" gives start 0 and from 2; the '}' is at 6, so mid(2,
    // 4) is "b/c/" and the split, skipping empty parts, yields ["b", "c"].
    const qsizetype from = start + name.size() + 1;
    return page.mid(from, page.indexOf(QLatin1Char('}'), from) - from).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Listening sockets of /proc/net/tcp as "0100007F:1F90" (address and port in the kernel's hex form).
QStringList listeningSockets()
{
    QStringList out;
    // Each line is simplified and split on spaces, so field 1 is the local address:port and field
    // 3 the state; the header line's field 3 is "st" and is skipped.
    const QList<QByteArray> lines = readFile(QStringLiteral("/proc/net/tcp")).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // State 0A is the kernel's listening state, so only listening sockets are collected.
        if (f.size() > 3 && f.at(3) == "0A")
            out << QString::fromLatin1(f.at(1));
    }
    return out;
}

// Matches the form listingSockets returns: the caller passes the address already in kernel hex,
// and the port becomes four uppercase, zero-padded hex digits. Example: port 8080 gives "1F90", so
// the result is "0100007F:1F90".
QString procSocket(const char *hexAddress, quint16 port)
{
    return QString::fromLatin1(hexAddress) + QLatin1Char(':') +
           QStringLiteral("%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class TestContentServer : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the tree built in initTestCase stays on disk for every
    // slot and is removed only when the object is destroyed.
    QTemporaryDir m_dir;
    QString m_root;

    // Builds a request with no headers and no body; the method defaults to GET, which most handler
    // rows use.
    ContentResponse get(const ContentHandler &h, const QByteArray &target, const QByteArray &method = "GET")
    {
        return h.handle({.method = method, .target = target, .headers = {}, .body = {}});
    }

private slots:
    // Runs once before every other slot; a failed check here ends the whole run, since every later
    // slot reads m_root.
    void initTestCase()
    {
        // root/ holds pages, a hidden file and links; outside/ holds what must never be served.
        QVERIFY(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("root"));
        QDir d(m_dir.path());
        QVERIFY(d.mkpath(QStringLiteral("root/sub")) && d.mkpath(QStringLiteral("root/empty")) &&
                d.mkpath(QStringLiteral("outside")));
        // Pages are stored as GBK bytes, so later comparisons encode their expected text with
        // toGbk rather than comparing UTF-8.
        QVERIFY(writeFile(m_root + QStringLiteral("/index.htm"), toGbk(QStringLiteral("<html>Lumio 根</html>"))));
        QVERIFY(writeFile(m_root + QStringLiteral("/a.txt"), toGbk(QStringLiteral("甲乙"))));
        QVERIFY(writeFile(m_root + QStringLiteral("/sub/index.htm"), "sub index"));
        QVERIFY(writeFile(m_root + QStringLiteral("/pic.gif"), "GIF89a"));
        // A dot-file inside the served root that still carries the marker: being inside the tree
        // is not enough to be served.
        QVERIFY(writeFile(m_root + QStringLiteral("/.hidden"), secret));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("outside/secret.txt")), secret));
        // Sits beside root, so a single ".." step from the root reaches it; used by the
        // uppercase-encoded row.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("rootsibling.txt")), secret));
        // link-out leads to a file outside, dir-out to a folder outside, and link-in to a file
        // inside; only link-in is expected to be served on the default open path.
        QVERIFY(
            QFile::link(m_dir.filePath(QStringLiteral("outside/secret.txt")), m_root + QStringLiteral("/link-out")));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("outside")), m_root + QStringLiteral("/dir-out")));
        QVERIFY(QFile::link(m_root + QStringLiteral("/a.txt"), m_root + QStringLiteral("/link-in")));
    }

    // contentType is compared only on 200 rows; location is compared on every row, where an empty
    // value means no redirect was given.
    void handlerPaths_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("location");

        const QByteArray html = "text/html; charset=gb2312";
        const QByteArray text = "text/plain; charset=gb2312";
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << 200 << html << QByteArray();
        QTest::newRow("file") << QByteArray("GET") << QByteArray("/a.txt") << 200 << text << QByteArray();
        // The query part is dropped before the path is resolved, so the same file is answered.
        QTest::newRow("query ignored") << QByteArray("GET") << QByteArray("/a.txt?x=1") << 200 << text << QByteArray();
        QTest::newRow("image") << QByteArray("GET") << QByteArray("/pic.gif") << 200 << QByteArray("image/gif")
                               << QByteArray();
        QTest::newRow("head") << QByteArray("HEAD") << QByteArray("/a.txt") << 200 << text << QByteArray();
        QTest::newRow("folder index") << QByteArray("GET") << QByteArray("/sub/") << 200 << html << QByteArray();
        // A folder asked for without its trailing slash is redirected with the query kept:
        // "/sub?k=1" becomes "/sub/?k=1".
        QTest::newRow("folder slash") << QByteArray("GET") << QByteArray("/sub?k=1") << 301 << QByteArray()
                                      << QByteArray("/sub/?k=1");
        QTest::newRow("folder no index") << QByteArray("GET") << QByteArray("/empty/") << 404 << QByteArray()
                                         << QByteArray();
        QTest::newRow("missing") << QByteArray("GET") << QByteArray("/nothing.htm") << 404 << QByteArray()
                                 << QByteArray();
        // The doubled slash is resolved beneath the root rather than as a host or absolute path,
        // so the missing file gives 404, not the system file.
        QTest::newRow("double slash stays inside")
            << QByteArray("GET") << QByteArray("//etc/passwd") << 404 << QByteArray() << QByteArray();
        // The target is a.txt, yet the type is octet-stream, so the type follows the requested
        // name, which has no extension.
        QTest::newRow("link inside") << QByteArray("GET") << QByteArray("/link-in") << 200
                                     << QByteArray("application/octet-stream") << QByteArray();
        // No endpoint is registered, and a stored file answers only GET and HEAD here, so POST
        // gives 405.
        QTest::newRow("post to a file") << QByteArray("POST") << QByteArray("/a.txt") << 405 << QByteArray()
                                        << QByteArray();

        // Refused: every way out of the tree.
        QTest::newRow("dot dot") << QByteArray("GET") << QByteArray("/../outside/secret.txt") << 403 << QByteArray()
                                 << QByteArray();
        QTest::newRow("inner dot dot") << QByteArray("GET") << QByteArray("/sub/../../outside/secret.txt") << 403
                                       << QByteArray() << QByteArray();
        // Percent-decoding happens before the ".." check, in either letter case, so encoded dots
        // are refused like plain ones.
        QTest::newRow("encoded") << QByteArray("GET") << QByteArray("/%2e%2e/outside/secret.txt") << 403 << QByteArray()
                                 << QByteArray();
        QTest::newRow("encoded upper") << QByteArray("GET") << QByteArray("/%2E%2E/rootsibling.txt") << 403
                                       << QByteArray() << QByteArray();
        // Encoded slashes are decoded into separators and then checked, so they can't hide ".."
        // steps inside one component.
        QTest::newRow("encoded slashes") << QByteArray("GET") << QByteArray("/sub%2f..%2f..%2foutside%2fsecret.txt")
                                         << 403 << QByteArray() << QByteArray();
        QTest::newRow("backslashes") << QByteArray("GET") << QByteArray("/sub\\..\\..\\outside\\secret.txt") << 403
                                     << QByteArray() << QByteArray();
        // A decoded NUL byte is refused rather than cutting the name short.
        QTest::newRow("nul") << QByteArray("GET") << QByteArray("/a.txt%00.htm") << 403 << QByteArray() << QByteArray();
        QTest::newRow("hidden") << QByteArray("GET") << QByteArray("/.hidden") << 403 << QByteArray() << QByteArray();
        QTest::newRow("file link out") << QByteArray("GET") << QByteArray("/link-out") << 403 << QByteArray()
                                       << QByteArray();
        QTest::newRow("folder link out") << QByteArray("GET") << QByteArray("/dir-out/secret.txt") << 403
                                         << QByteArray() << QByteArray();
        // Targets that don't start with "/" are rejected as malformed with 400 before any path
        // handling, including the absolute URL form below.
        QTest::newRow("relative") << QByteArray("GET") << QByteArray("outside/secret.txt") << 400 << QByteArray()
                                  << QByteArray();
        QTest::newRow("absolute form") << QByteArray("GET") << QByteArray("http://x/../outside/secret.txt") << 400
                                       << QByteArray() << QByteArray();
    }
    // Each row builds a fresh handler; on every row, whatever the status, the body must not carry
    // the marker, and a 200 must have a non-empty body.
    void handlerPaths()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, location);
        const ContentHandler handler(m_root);
        const ContentResponse r = get(handler, target, method);
        QCOMPARE(r.status, status);
        QVERIFY(!r.body.contains(secret));
        QCOMPARE(r.location, location);
        if (status == 200) {
            QCOMPARE(r.contentType, contentType);
            QVERIFY(!r.body.isEmpty());
        }
    }

    // Without a kernel that opens beneath a folder in one call, the path is walked one component at a time and no
    // link is followed, even one that stays inside.
    void componentWalkFollowsNoLink()
    {
        // Forces the open path that walks one component at a time; it is turned off again at the
        // end so later slots use the default path.
        detail::openByComponentsForTests(true);
        const ContentHandler handler(m_root);
        // Unlike handlerPaths, link-in is refused here: this path follows no link at all. A file
        // used as a folder ("/a.txt/x") gives 404 rather than 403.
        const QList<QPair<QByteArray, int>> cases = {{"/a.txt", 200},
                                                     {"/", 200},
                                                     {"/sub/", 200},
                                                     {"/nothing.htm", 404},
                                                     {"/link-in", 403},
                                                     {"/link-out", 403},
                                                     {"/dir-out/secret.txt", 403},
                                                     {"/a.txt/x", 404}};
        for (const auto &[target, status] : cases) {
            const ContentResponse r = get(handler, target);
            QVERIFY2(r.status == status, target.constData());
            QVERIFY(!r.body.contains(secret));
        }
        // Checks the bytes as well as the status, so the walk really opens the file rather than
        // only checking that it exists.
        QCOMPARE(get(handler, "/a.txt").body, toGbk(QStringLiteral("甲乙")));
        detail::openByComponentsForTests(false);
    }

    // A folder name swapped between a link inside the tree and one leading out while files are asked for: what is
    // opened is what is checked, so nothing outside is ever answered.
    void linkSwappedDuringRequestsIsNeverFollowed()
    {
        // A separate tree so the constantly changing link can't disturb m_root for other slots.
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("root"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("root/inside")) &&
                QDir(dir.path()).mkpath(QStringLiteral("out")));
        QVERIFY(writeFile(root + QStringLiteral("/inside/f.txt"), "inside"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("out/f.txt")), secret));
        // swap is the name the requests go through; next is a scratch name used to build each
        // replacement link before it is renamed over swap.
        const QByteArray swap = QFile::encodeName(root + QStringLiteral("/swap"));
        const QByteArray next = swap + ".next";
        const QByteArray outside = QFile::encodeName(dir.filePath(QStringLiteral("out")));
        // Starts as a relative link to the folder inside the tree.
        QCOMPARE(::symlink("inside", swap.constData()), 0);
        std::atomic_bool running{true};
        // Each turn makes a fresh link at next and renames it over swap; rename replaces the name
        // atomically, so swap always exists and alternates between the absolute outside path and
        // "inside" until running is cleared.
        std::thread swapper([&] {
            for (bool out = true; running; out = !out) {
                ::unlink(next.constData());
                if (::symlink(out ? outside.constData() : "inside", next.constData()) == 0)
                    ::rename(next.constData(), swap.constData());
            }
        });
        // The same race is run against both open strategies, each with a fresh handler after the
        // switch is set.
        for (const bool components : {false, true}) {
            detail::openByComponentsForTests(components);
            const ContentHandler handler(root);
            int leaked = 0, served = 0;
            // Many requests give the swapper many chances to change the link between a check and
            // an open.
            for (int i = 0; i < 20000; ++i) {
                const ContentResponse r = get(handler, "/swap/f.txt");
                leaked += r.body.contains(secret) ? 1 : 0;
                served += r.status == 200 ? 1 : 0;
            }
            QCOMPARE(leaked, 0);
            // Only the default path must serve something, since it follows a link that stays
            // inside; the component walk refuses every link and may serve nothing.
            if (!components)
                QVERIFY(served > 0); // the link inside is followed when it stays inside
        }
        detail::openByComponentsForTests(false);
        // The swapper is stopped only after both strategies have run, and joined before dir
        // removes the tree at scope exit.
        running = false;
        swapper.join();
    }

    // Byte ranges, so that players can seek in the bundled audio.
    void rangesOfStoredFiles_data()
    {
        // Each row runs against a ten-byte file holding "0123456789"; contentRange is the expected
        // Content-Range header, empty when none should be sent.
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<QByteArray>("ifRange");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentRange");
        const QByteArray whole = "0123456789";
        QTest::newRow("none") << QByteArray() << QByteArray() << 200 << whole << QByteArray();
        QTest::newRow("first bytes") << QByteArray("bytes=0-3") << QByteArray() << 206 << QByteArray("0123")
                                     << QByteArray("bytes 0-3/10");
        QTest::newRow("middle") << QByteArray("bytes=4-6") << QByteArray() << 206 << QByteArray("456")
                                << QByteArray("bytes 4-6/10");
        QTest::newRow("open end") << QByteArray("bytes=7-") << QByteArray() << 206 << QByteArray("789")
                                  << QByteArray("bytes 7-9/10");
        // An end beyond the file is clamped to the last byte: 8-100 on ten bytes answers bytes 8
        // to 9.
        QTest::newRow("end past the file")
            << QByteArray("bytes=8-100") << QByteArray() << 206 << QByteArray("89") << QByteArray("bytes 8-9/10");
        // A suffix range counts from the end: 10 - 2 = 8, so bytes 8 to 9 are sent.
        QTest::newRow("last bytes") << QByteArray("bytes=-2") << QByteArray() << 206 << QByteArray("89")
                                    << QByteArray("bytes 8-9/10");
        // A suffix longer than the file is clamped to the whole file but still answered as a
        // partial 206 with a full Content-Range.
        QTest::newRow("more than all") << QByteArray("bytes=-50") << QByteArray() << 206 << whole
                                       << QByteArray("bytes 0-9/10");
        // A start equal to the size leaves nothing to send, so 416 is answered with "*" and the
        // total size.
        QTest::newRow("past the end") << QByteArray("bytes=10-") << QByteArray() << 416 << QByteArray()
                                      << QByteArray("bytes */10");
        // A suffix of zero bytes asks for nothing and is also unsatisfiable.
        QTest::newRow("none of it") << QByteArray("bytes=-0") << QByteArray() << 416 << QByteArray()
                                    << QByteArray("bytes */10");
        // Ignored: the whole file.
        QTest::newRow("several") << QByteArray("bytes=0-1,4-5") << QByteArray() << 200 << whole << QByteArray();
        QTest::newRow("other unit") << QByteArray("items=0-1") << QByteArray() << 200 << whole << QByteArray();
        QTest::newRow("backwards") << QByteArray("bytes=5-2") << QByteArray() << 200 << whole << QByteArray();
        // A leading '+' is not accepted as a number, so the header counts as malformed and is
        // ignored.
        QTest::newRow("signed") << QByteArray("bytes=+1-2") << QByteArray() << 200 << whole << QByteArray();
        // An If-Range value that isn't the file's current validator means the range is dropped and
        // the whole file is sent.
        QTest::newRow("changed since") << QByteArray("bytes=0-3") << QByteArray("\"old\"") << 200 << whole
                                       << QByteArray();
    }
    // Range and If-Range headers are added only when the row has them; a 416 body is not compared,
    // and Accept-Ranges must be "bytes" on both 200 and 206.
    void rangesOfStoredFiles()
    {
        QFETCH(QByteArray, range);
        QFETCH(QByteArray, ifRange);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentRange);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("song.mp3")), "0123456789"));
        const ContentHandler handler(dir.path());
        ContentRequest request{.method = "GET", .target = "/song.mp3", .headers = {}, .body = {}};
        if (!range.isEmpty())
            request.headers.append({"Range", range});
        if (!ifRange.isEmpty())
            request.headers.append({"If-Range", ifRange});
        const ContentResponse r = handler.handle(request);
        QCOMPARE(r.status, status);
        if (status != 416)
            QCOMPARE(r.body, body);
        QByteArray answeredRange, acceptRanges;
        // Scans every header; if a name appears twice, the last value is the one compared.
        for (const auto &[name, value] : r.headers) {
            if (name == "Content-Range")
                answeredRange = value;
            else if (name == "Accept-Ranges")
                acceptRanges = value;
        }
        QCOMPARE(answeredRange, contentRange);
        if (status != 416)
            QCOMPARE(acceptRanges, QByteArray("bytes"));
    }

    void rangesOfBundledAudioOverHttp()
    {
        // A real bundled audio file with a non-ASCII name, served over a socket, so the range
        // logic is checked end to end.
        const QString song = QStringLiteral("/P20111229/music2/送别.mp3");
        const QByteArray bytes = readFile(bundledTree() + song);
        QVERIFY(bytes.size() > 1000);
        EmbeddedContentServer server;
        QVERIFY(server.start(bundledTree()));
        // The path is percent-encoded except for its slashes, so the non-ASCII name fits in a raw
        // request line.
        const QByteArray target = QUrl::toPercentEncoding(song, "/");
        // Each call opens its own connection with Connection: close, so the answer is complete
        // when the server closes it.
        const auto ask = [&](const QByteArray &range) {
            return rawExchange(server.port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nRange: " + range +
                                                  "\r\nConnection: close\r\n\r\n");
        };
        const QByteArray part = ask("bytes=100-199");
        QVERIFY2(part.startsWith("HTTP/1.1 206"), part.left(200).constData());
        QVERIFY(part.contains("Accept-Ranges: bytes\r\n"));
        QVERIFY(part.contains(QByteArray("Content-Range: bytes 100-199/" + QByteArray::number(bytes.size()) + "\r\n")));
        // The body must be exactly the 100 bytes from offset 100, right after the blank line that
        // ends the headers.
        QVERIFY(part.endsWith(QByteArray("\r\n\r\n" + bytes.mid(100, 100))));
        const QByteArray tail = ask("bytes=-10");
        QVERIFY(tail.startsWith("HTTP/1.1 206") && tail.endsWith(QByteArray("\r\n\r\n" + bytes.right(10))));
        // A start equal to the file's size is past the last byte, so 416 with "*" and the size is
        // expected.
        const QByteArray past = ask("bytes=" + QByteArray::number(bytes.size()) + "-");
        QVERIFY2(past.startsWith("HTTP/1.1 416"), past.left(200).constData());
        QVERIFY(past.contains(QByteArray("Content-Range: bytes */" + QByteArray::number(bytes.size()) + "\r\n")));
        const QByteArray whole =
            rawExchange(server.port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY(whole.startsWith("HTTP/1.1 200") && whole.contains("Accept-Ranges: bytes\r\n") &&
                whole.endsWith(bytes));
    }

    void handlerServesStoredBytes()
    {
        const ContentHandler handler(m_root);
        QCOMPARE(get(handler, "/a.txt").body, toGbk(QStringLiteral("甲乙")));
        // "%61" decodes to 'a' before lookup, so an encoded name reaches the same file.
        QCOMPARE(get(handler, "/%61.txt").body, toGbk(QStringLiteral("甲乙")));
        QCOMPARE(get(handler, "/").body, readFile(m_root + QStringLiteral("/index.htm")));
        // A handler made for a folder that doesn't exist reports no root and answers 404 instead
        // of failing.
        QVERIFY(!ContentHandler(m_dir.filePath(QStringLiteral("none"))).hasRoot());
        QCOMPARE(get(ContentHandler(m_dir.filePath(QStringLiteral("none"))), "/a.txt").status, 404);
    }

    void endpoints()
    {
        ContentHandler handler(m_root);
        // The endpoint echoes the decoded form field fx and query field q, with a fixed fallback
        // for either one when absent.
        handler.addEndpoint("POST", QStringLiteral("/yuce/myyc.asp"), [](const ContentRequest &r) {
            ContentResponse a;
            a.status = 200;
            a.contentType = "text/html; charset=gb2312";
            a.body = toGbk(r.formValue(QStringLiteral("fx")).value_or(QStringLiteral("无")) + QLatin1Char('|') +
                           r.queryValue(QStringLiteral("q")).value_or(QStringLiteral("无")));
            return a;
        });
        // The path differs in letter case from the registered one and still reaches the endpoint,
        // so endpoint paths are matched without regard to case.
        const ContentRequest post{
            .method = "POST", .target = "/YUCE/myyc.asp?q=a+b", .headers = {}, .body = "act=ok&fx=%D7%F3&stime=1"};
        const ContentResponse r = handler.handle(post);
        QCOMPARE(r.status, 200);
        // The form value is percent-encoded GBK bytes decoded to text, and '+' in the query
        // decodes to a space, turning "a+b" into "a b".
        QCOMPARE(fromGbk(r.body), QStringLiteral("左|a b"));
        // The endpoint is registered for POST only, so a GET to its path gives 405 rather than
        // falling through to a file lookup.
        QCOMPARE(get(handler, "/yuce/myyc.asp").status, 405);
        // A field that is present but empty yields an empty string, while an absent field yields
        // nullopt.
        QCOMPARE(decodeFormValue("a=1&b=", QStringLiteral("b")), std::optional<QString>(QString()));
        QCOMPARE(decodeFormValue("a=1", QStringLiteral("b")), std::nullopt);
    }

    void overRealSockets()
    {
        EmbeddedContentServer server;
        QVERIFY(server.start(m_root));
        QVERIFY(server.isRunning());
        const quint16 port = server.port();
        QVERIFY(port > 0);
        QCOMPARE(server.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(port));

        // Raw request lines, as no client library would send them.
        for (const QByteArray &target : {QByteArray("/../outside/secret.txt"), QByteArray("/%2e%2e/outside/secret.txt"),
                                         QByteArray("/sub/%2E%2E/%2E%2E/rootsibling.txt"), QByteArray("/link-out"),
                                         QByteArray("/dir-out/secret.txt")}) {
            const QByteArray answer =
                rawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            // Any 4xx is accepted, since different escape forms may be refused as malformed or as
            // forbidden.
            QVERIFY2(answer.startsWith("HTTP/1.1 4"), answer.left(40).constData());
            QVERIFY(!answer.contains(secret));
        }
        const QByteArray ok = rawExchange(port, "GET /a.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY(ok.startsWith("HTTP/1.1 200"));
        QVERIFY(ok.contains("Content-Type: text/plain; charset=gb2312\r\n"));
        QVERIFY(ok.endsWith(QByteArray(QByteArray("\r\n\r\n") + toGbk(QStringLiteral("甲乙")))));
        const QByteArray head = rawExchange(port, "HEAD /a.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        // A HEAD answer ends right after its headers, with no body.
        QVERIFY(head.startsWith("HTTP/1.1 200") && head.endsWith("\r\n\r\n"));

        // "/sub" is answered with a 301 to "/sub/", which getPage follows to the folder's index
        // page.
        QCOMPARE(OnlineQuery::getPage(server.baseUrl() + QStringLiteral("/sub")),
                 QByteArray("sub index")); // redirect followed
        server.stop();
        QVERIFY(!server.isRunning());
        // After stop the port refuses connections, which connectTo reports as -1.
        QCOMPARE(connectTo("127.0.0.1", port), -1);
        server.stop(); // twice is harmless
    }

    // Small files are answered from memory after their first request: a file changed, swapped for a link that leaves
    // the tree, or removed is never answered with what was kept.
    void changedFilesAreNotServedStale()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("root"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("root")));
        const QString page = root + QStringLiteral("/page.htm");
        QVERIFY(writeFile(page, "first"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("secret.txt")), secret));
        EmbeddedContentServer server;
        QVERIFY(server.start(root));
        // Every request uses the same target with the same query, so each one hits the same kept
        // entry, if any.
        const auto get = [&server](const QByteArray &method = "GET") {
            return rawExchange(server.port(),
                               method + " /page.htm?v=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        };
        // The first request reads from disk and is expected to fill the in-memory copy.
        QVERIFY(get().endsWith("\r\n\r\nfirst"));
        const QByteArray kept = get();
        QVERIFY(kept.startsWith("HTTP/1.1 200") && kept.endsWith("\r\n\r\nfirst"));
        QVERIFY(kept.contains("ETag: ") && kept.contains("Last-Modified: ") &&
                kept.contains("Content-Type: text/html; charset=gb2312\r\n"));
        const QByteArray head = get("HEAD");
        // Content-Length 5 is the length of "first", sent on HEAD without a body.
        QVERIFY(head.startsWith("HTTP/1.1 200") && head.endsWith("\r\n\r\n") && head.contains("Content-Length: 5\r\n"));

        // The same size written in place, then a new file under the name.
        QVERIFY(writeFile(page, "again"));
        QVERIFY2(get().endsWith("\r\n\r\nagain"), get().constData());
        // Removing and recreating gives a new file under the same name with a different size.
        QVERIFY(QFile::remove(page) && writeFile(page, "third, longer"));
        QVERIFY(get().endsWith("\r\n\r\nthird, longer"));
        get();
        // The page becomes a link to the file beside the root, so a kept copy must not be answered
        // and the open must refuse the link.
        QVERIFY(QFile::remove(page) && QFile::link(dir.filePath(QStringLiteral("secret.txt")), page));
        const QByteArray out = get();
        QVERIFY2(out.startsWith("HTTP/1.1 403") && !out.contains(secret), out.constData());
        QVERIFY(QFile::remove(page));
        QVERIFY(get().startsWith("HTTP/1.1 404"));
    }

    // Started on first request: the address is bound at once, the first request starts the serving, and a stop
    // before any request frees the port.
    void startsOnFirstRequest()
    {
        // Binding happens at once, so the listening socket shows up in /proc/net/tcp before any
        // request arrives.
        EmbeddedContentServer server;
        QVERIFY(server.startOnFirstRequest(m_root));
        QVERIFY(server.isRunning());
        QVERIFY(listeningSockets().contains(procSocket("0100007F", server.port())));
        // A server that is already bound refuses a second start.
        QVERIFY(!server.start(m_root));
        QCOMPARE(OnlineQuery::getPage(server.baseUrl() + QStringLiteral("/a.txt")), toGbk(QStringLiteral("甲乙")));
        QVERIFY(
            rawExchange(server.port(), "GET /../outside/secret.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                .startsWith("HTTP/1.1 403"));
        const quint16 port = server.port();
        server.stop();
        QCOMPARE(connectTo("127.0.0.1", port), -1);

        // Never asked anything: stop must still release the bound port even though serving never
        // began.
        EmbeddedContentServer idle;
        QVERIFY(idle.startOnFirstRequest(m_root));
        const quint16 idlePort = idle.port();
        QVERIFY(idlePort > 0);
        idle.stop();
        QVERIFY(!idle.isRunning());
        QCOMPARE(connectTo("127.0.0.1", idlePort), -1);
        // A missing tree is refused up front, before anything is bound.
        QVERIFY(!idle.startOnFirstRequest(m_dir.filePath(QStringLiteral("none"))));
    }

    void listensWhereTold()
    {
        EmbeddedContentServer loopback;
        QVERIFY(loopback.start(m_root));
        QCOMPARE(loopback.host(), QStringLiteral("127.0.0.1"));
        const QStringList sockets = listeningSockets();
        QVERIFY2(sockets.contains(procSocket("0100007F", loopback.port())), qPrintable(sockets.join(u' ')));
        // "00000000" is the wildcard address in kernel form; the default server must not listen
        // there.
        QVERIFY(!sockets.contains(procSocket("00000000", loopback.port())));

        // Another loopback address when told so; nothing answers on 127.0.0.1 then.
        EmbeddedContentServer other;
        QVERIFY(other.start(m_root, QStringLiteral("127.0.0.2")));
        QVERIFY(listeningSockets().contains(procSocket("0200007F", other.port())));
        // An HTTP/1.0 request without a Host header is still answered, with an HTTP/1.1 status
        // line.
        QVERIFY(rawExchange(other.port(), "GET / HTTP/1.0\r\n\r\n", "127.0.0.2").startsWith("HTTP/1.1 200"));
        const int refused = connectTo("127.0.0.1", other.port());
        QCOMPARE(refused, -1);

        // A port in use, a missing tree and a second start fail.
        EmbeddedContentServer clash;
        // The port is held by loopback, so binding it again fails.
        QVERIFY(!clash.start(m_root, QStringLiteral("127.0.0.1"), loopback.port()));
        QVERIFY(!clash.start(m_dir.filePath(QStringLiteral("none"))));
        // A second start on a running server fails and leaves it running.
        QVERIFY(!loopback.start(m_root));
        QVERIFY(loopback.isRunning());
    }

    void standaloneExecutable()
    {
        // Path comes from a build-time macro; the executable is built alongside the tests.
        const QString program = QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-content-server");
        QProcess server;
        // Port 0 lets the system choose a free port; the server prints its base URL as the first
        // line on standard output, which is read below.
        server.start(program, {QStringLiteral("--root"), m_root, QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(server.waitForStarted());
        QVERIFY(server.waitForReadyRead(10000));
        const QString base = QString::fromLatin1(server.readLine()).trimmed();
        QVERIFY2(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+$")).match(base).hasMatch(),
                 qPrintable(base));
        QCOMPARE(OnlineQuery::getPage(base + QStringLiteral("/a.txt")), toGbk(QStringLiteral("甲乙")));
        server.terminate();
        QVERIFY(server.waitForFinished(10000));

        QProcess bad;
        bad.start(program, {QStringLiteral("--root"), m_dir.filePath(QStringLiteral("none"))});
        QVERIFY(bad.waitForFinished(10000));
        // A missing root ends the process with exit code 2.
        QCOMPARE(bad.exitCode(), 2);

        // --listen names the address and port together; nothing but loopback unless told.
        QProcess listening;
        listening.start(program,
                        {QStringLiteral("--root"), m_root, QStringLiteral("--listen"), QStringLiteral("127.0.0.2:0")});
        QVERIFY(listening.waitForStarted());
        QVERIFY(listening.waitForReadyRead(10000));
        const QString other = QString::fromLatin1(listening.readLine()).trimmed();
        QVERIFY2(other.startsWith(QStringLiteral("http://127.0.0.2:")), qPrintable(other));
        QCOMPARE(OnlineQuery::getPage(other + QStringLiteral("/a.txt")), toGbk(QStringLiteral("甲乙")));
        listening.terminate();
        QVERIFY(listening.waitForFinished(10000));
        // Rejected --listen values: a port above 65535, an unclosed bracket and a non-numeric
        // address and port must each give a nonzero exit.
        for (const QString &address :
             {QStringLiteral("127.0.0.1:70000"), QStringLiteral("[::1"), QStringLiteral("x:y")}) {
            QProcess wrong;
            wrong.start(program, {QStringLiteral("--root"), m_root, QStringLiteral("--listen"), address});
            QVERIFY(wrong.waitForFinished(10000));
            QVERIFY2(wrong.exitCode() != 0, qPrintable(address));
        }
    }

    // The standalone server stopped while many clients send pipelined endpoint requests: it answers or closes
    // every connection, stops, logs its summary and exits 0, every time. SIGHUP leaves it serving.
    void standaloneStopsCleanlyUnderLoad()
    {
        const QString program = QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-content-server");
        // Twenty rounds, since a shutdown race may show up only on some runs.
        for (int round = 0; round < 20; ++round) {
            QProcess server;
            server.start(program,
                         {QStringLiteral("--root"), bundledTree(), QStringLiteral("--port"), QStringLiteral("0")});
            QVERIFY(server.waitForStarted());
            QVERIFY(server.waitForReadyRead(20000));
            const QByteArray base = server.readLine().trimmed();
            // The port is the text after the last ':' of the printed base URL.
            const quint16 port = quint16(base.mid(base.lastIndexOf(':') + 1).toUInt());
            QVERIFY2(port > 0, base.constData());
            const QByteArray asked = "GET /today/index.asp?key=3%D4%C25%C8%D5 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            // Only in the first round: a SIGHUP must neither end the process within 300 ms nor
            // stop it from serving.
            if (round == 0) {
                QVERIFY(rawExchange(
                            port,
                            "GET /today/index.asp?key=3%D4%C25%C8%D5 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                            .startsWith("HTTP/1.1 200"));
                ::kill(pid_t(server.processId()), SIGHUP);
                QVERIFY(!server.waitForFinished(300));
                QVERIFY(rawExchange(port, "GET /ver/ver.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                            .startsWith("HTTP/1.1 200"));
            }
            std::atomic_bool running{true};
            std::vector<std::thread> clients;
            // Sixteen clients, each sending eight pipelined copies of the request per send and
            // draining answers until 10 ms pass with nothing to read; a closed connection is
            // reopened, and a refused connect ends the client.
            for (int c = 0; c < 16; ++c)
                clients.emplace_back([port, &running, batch = asked.repeated(8)] {
                    char buf[65536];
                    while (running) {
                        const int fd = connectTo("127.0.0.1", port);
                        if (fd < 0)
                            return;
                        bool open = true;
                        while (running && open) {
                            // MSG_NOSIGNAL makes a send on a connection the server already closed
                            // return an error instead of raising SIGPIPE in the test process.
                            open = ::send(fd, batch.constData(), size_t(batch.size()), MSG_NOSIGNAL) > 0;
                            pollfd p{fd, POLLIN, 0};
                            while (open && ::poll(&p, 1, 10) > 0)
                                open = ::recv(fd, buf, sizeof buf, 0) > 0;
                        }
                        ::close(fd);
                    }
                });
            // Load runs for 1.5 s before SIGTERM is sent.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            server.terminate(); // SIGTERM while the requests keep arriving
            const bool finished = server.waitForFinished(20000);
            // The clients are stopped only after the process has ended or timed out, so requests
            // keep arriving through the whole shutdown; joining before the checks means no thread
            // outlives a failing round.
            running = false;
            for (auto &t : clients)
                t.join();
            QVERIFY(finished);
            const QByteArray log = server.readAllStandardError();
            QVERIFY2(server.exitStatus() == QProcess::NormalExit && server.exitCode() == 0,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(log.right(2000)))));
            // The summary line on standard error shows that the server went through its normal
            // stop path.
            QVERIFY2(log.contains("stopped after"), log.right(2000).constData());
        }
    }

    // Listening where other machines can reach it is said on standard error.
    void standaloneWarnsWhenExposed()
    {
        const QString program = QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-content-server");
        // 192.0.2.1 is for documentation: no machine has it, so binding it fails after the warning.
        QProcess exposed;
        exposed.start(program,
                      {QStringLiteral("--root"), m_root, QStringLiteral("--listen"), QStringLiteral("192.0.2.1:0")});
        QVERIFY(exposed.waitForFinished(10000));
        // Exit code 1 marks a failed bind, unlike the 2 given for a missing root.
        QCOMPARE(exposed.exitCode(), 1);
        QVERIFY2(exposed.readAllStandardError().contains("warning: listening on 192.0.2.1"), "no warning");
        // A non-default loopback address must give no warning, and SIGTERM must still end the
        // process with exit code 0.
        QProcess loopback;
        loopback.start(program,
                       {QStringLiteral("--root"), m_root, QStringLiteral("--listen"), QStringLiteral("127.0.0.2:0")});
        QVERIFY(loopback.waitForStarted() && loopback.waitForReadyRead(10000));
        loopback.terminate();
        QVERIFY(loopback.waitForFinished(10000));
        QCOMPARE(loopback.exitCode(), 0);
        QVERIFY(!loopback.readAllStandardError().contains("warning"));
    }

    void contentTreeIsFound()
    {
        // The environment variable overrides where the content tree is looked for; its old value
        // is kept to be restored at the end.
        const QByteArray saved = qgetenv("LUMIO_CONTENT_DIR");
        qputenv("LUMIO_CONTENT_DIR", m_root.toUtf8());
        QCOMPARE(bundledContentDirectory(), m_root);
        qunsetenv("LUMIO_CONTENT_DIR");
        // With the variable removed, the lookup must find a tree whose configuration file has the
        // same bytes as the one in the source tree.
        const QString found = bundledContentDirectory();
        QVERIFY(QFile::exists(found + QStringLiteral("/ver/ver.txt")));
        QCOMPARE(readFile(found + QStringLiteral("/ver/ver.txt")),
                 readFile(bundledTree() + QStringLiteral("/ver/ver.txt")));
        // The old value is put back only when it was non-empty; an empty value that was set is
        // left unset.
        if (!saved.isEmpty())
            qputenv("LUMIO_CONTENT_DIR", saved);
    }

    void bundledPagesDecode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("Lumio");
        QTest::newRow("help") << QStringLiteral("/help/") << QStringLiteral("使用帮助");
        QTest::newRow("support") << QStringLiteral("/help/contact.htm") << QStringLiteral("Lumio 没有客服人员");
        QTest::newRow("fortune") << QStringLiteral("/suanming/") << QStringLiteral("这里没有联网的算命服务");
        QTest::newRow("help1") << QStringLiteral("/help1/") << QStringLiteral("【经典模式】详细取名教程");
        QTest::newRow("help2") << QStringLiteral("/help2/") << QStringLiteral("【高分模式】详细取名教程");
        QTest::newRow("help3") << QStringLiteral("/help3/") << QStringLiteral("【诗词模式】详细取名教程");
        QTest::newRow("names") << QStringLiteral("/P20111229/name.htm") << QStringLiteral("男3_1{");
        QTest::newRow("pool") << QStringLiteral("/P20111229/name2.htm") << QStringLiteral("女{");
        QTest::newRow("configuration") << QStringLiteral("/ver/ver.txt") << QStringLiteral("[Lumio]\r\n");
    }
    // Each bundled page must decode without replacement characters and re-encode to the same
    // bytes, so no byte was lost in decoding.
    void bundledPagesDecode()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const ContentHandler handler(bundledTree());
        const ContentResponse r = get(handler, path.toUtf8());
        QCOMPARE(r.status, 200);
        const QString text = fromGbk(r.body);
        QVERIFY(text.contains(expected));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QCOMPARE(toGbk(text), r.body);
        QCOMPARE(gbkLength(text), r.body.size()); // GBK only: no four-byte GB18030 sequences
        // Folder indexes and .htm pages must also declare gb2312 as their charset, matching the
        // bytes they are served as.
        if (path.endsWith(u'/') || path.endsWith(QStringLiteral(".htm")))
            QVERIFY(text.contains(QStringLiteral("charset=gb2312")));
    }

    void bundledConfigurationOverHttp()
    {
        EmbeddedContentServer server;
        QVERIFY(server.start(bundledTree()));
        // Reads the configuration through the embedded server; the expected values are the ones
        // stored in the bundled configuration file.
        const RemoteConfig c = fetchRemoteConfig(server.baseUrl());
        QVERIFY(c.received);
        QCOMPARE(c.kang, QString());
        QCOMPARE(c.scoreExtraInfo, 1);
        QCOMPARE(c.babyEntertainment, 1);
        QCOMPARE(c.networkTrouble, 0);
        QCOMPARE(c.showHelpLinks, QStringLiteral("1"));
        QCOMPARE(c.latestVersion, QStringLiteral("18.052"));
        // The repair window's network check.
        QVERIFY(OnlineQuery::getPage(server.baseUrl() + QStringLiteral("/")).contains("Lumio"));
    }

    void classicNamePage()
    {
        const QString page = fromGbk(readFile(bundledTree() + QStringLiteral("/P20111229/name.htm")));
        QVERIFY(page.contains(QStringLiteral("男")));
        // The allowed character sets come from the program's generation parameters, so every
        // bundled name must be one the generator could also build.
        GenerationParameters p = parseGenerationParameters(generationParameterText());
        const QStringList male = p.maleCharacters(), female = p.femaleCharacters();
        const QSet<QString> boys(male.begin(), male.end()), girls(female.begin(), female.end());
        // One row per page section: its name, the set its characters must come from, the exact
        // length of each item and the minimum number of items.
        const struct
        {
            const char16_t *name;
            const QSet<QString> *chars;
            int length;
            int atLeast;
        } sections[] = {{u"男2", &boys, 1, 200},    {u"女2", &girls, 1, 300},    {u"男3_1", &boys, 2, 2000},
                        {u"男3_2", &boys, 2, 2000}, {u"女3_1", &girls, 2, 2000}, {u"女3_2", &girls, 2, 2000}};
        QSet<QString> seen;
        for (const auto &s : sections) {
            const QString name = QString::fromUtf16(s.name);
            const QStringList items = section(page, name);
            QVERIFY2(items.size() >= s.atLeast, qPrintable(name));
            for (const QString &item : items) {
                QCOMPARE(item.size(), s.length);
                // Given names only: the program adds the sample surname and then replaces every 李.
                QVERIFY(!item.contains(u'李'));
                for (const QChar c : item)
                    QVERIFY2(s.chars->contains(QString(c)), qPrintable(name + QLatin1Char(' ') + item));
                // Duplicates are keyed on the section name's first character plus the item, so the
                // same two-character name can't appear in two sections sharing that first
                // character.
                if (s.length == 2)
                    QVERIFY2(!seen.contains(name.left(1) + item), qPrintable(item)); // no name twice per gender
                seen.insert(name.left(1) + item);
            }
        }
    }

    void characterPool()
    {
        const QString page = fromGbk(readFile(bundledTree() + QStringLiteral("/P20111229/name2.htm")));
        for (const QString &gender : {QStringLiteral("男"), QStringLiteral("女")}) {
            // Cut out as the super filter does it.
            const QString list = OnlineQuery::extractFirstGroup(page, gender + QStringLiteral("\\{(.*?)\\}"));
            const QStringList chars = list.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            // Exactly 1000 characters, all distinct, each a single character that takes two bytes
            // in GBK.
            QCOMPARE(chars.size(), 1000);
            QCOMPARE(QSet<QString>(chars.begin(), chars.end()).size(), 1000);
            for (const QString &c : chars)
                QVERIFY(c.size() == 1 && gbkLength(c) == 2);
        }
    }
};

// Runs the slots under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestContentServer)
#include "tst_contentserver.moc"
