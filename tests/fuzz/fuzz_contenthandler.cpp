// The content server's request handling without sockets: method, target, headers and body from the input.
#include "FuzzSupport.h"

#include "app/ContentSite.h"
#include "online/ContentHandler.h"

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once per process: a tree holding ver.txt and index.htm, plus secret.txt one level
    // above it, whose text must never appear in any response body.
    static const std::shared_ptr<ContentHandler> handler = [] {
        installContentSite();
        QDir().mkpath(fuzz::folder() + QStringLiteral("tree/ver"));
        fuzz::fileWith("tree/ver/ver.txt", "[Lumio]\r\nver=1\r\n");
        fuzz::fileWith("tree/index.htm", "<html></html>");
        fuzz::fileWith("secret.txt", "outside the tree");
        return makeContentHandler(fuzz::folder() + QStringLiteral("tree"));
    }();
    // "METHOD TARGET\nHeader: value\n\nbody"
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray first = lineEnd < 0 ? input : input.left(lineEnd);
    ContentRequest request;
    const qsizetype space = first.indexOf(' ');
    // With no space the whole first line becomes the method and the target stays empty.
    request.method = space < 0 ? first : first.left(space);
    request.target = space < 0 ? QByteArray() : first.mid(space + 1);
    const qsizetype bodyAt = input.indexOf("\n\n");
    if (lineEnd >= 0) {
        // Headers lie between the first newline and the first blank line; without a blank line
        // they run to the end of the input.
        const QByteArray head = input.mid(lineEnd + 1, bodyAt < 0 ? -1 : bodyAt - lineEnd - 1);
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // A colon at position 0 has no name before it, so that line is dropped.
            if (colon > 0)
                request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
    }
    if (bodyAt >= 0)
        request.body = input.mid(bodyAt + 2);
    const ContentResponse r = handler->handle(request);
    fuzz::check(r.status >= 100 && r.status < 600, "a real status");
    fuzz::check(!r.body.contains("outside the tree"), "nothing outside the tree is served");
    // Called only to exercise parsing of arbitrary input; the results are not checked.
    request.queryValue(QStringLiteral("id"));
    request.formValue(QStringLiteral("name"));
    decodeFormValue(request.body, QStringLiteral("word"));
    return 0;
}
