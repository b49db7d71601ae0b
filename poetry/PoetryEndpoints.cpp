/*
 * Registers three GET endpoints on a content handler and answers each from the poetry corpus of
 * the handler's content tree. Every handler looks up the corpus again per request through
 * corpusFor and answers 503 when no corpus is found. Query values are trimmed and checked before
 * the corpus is asked. Answers are GBK-encoded text whose lines are joined by CR LF.
 */
#include "poetry/PoetryEndpoints.h"

#include "base/GbkText.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "poetry/PoetryCorpus.h"

#include <algorithm>

namespace lumio {
namespace {

// Builds a 200 answer whose body is the text converted to GBK; the default type is plain text
// under the gb2312 label.
ContentResponse textAnswer(const QString &text,
                           const QByteArray &type = QByteArrayLiteral("text/plain; charset=gb2312"))
{
    ContentResponse r;
    r.status = 200;
    r.contentType = type;
    r.body = toGbk(text);
    return r;
}

// Prefers the corpus of the handler's own tree and falls back to the bundled content directory's
// corpus; nullptr only when neither has one. Each lookup blocks until that corpus is loaded.
std::shared_ptr<const PoetryCorpus> corpusFor(const QString &root)
{
    auto corpus = contentPoetryCorpus(root);
    return corpus ? corpus : contentPoetryCorpus(bundledContentDirectory());
}

} // namespace

void addPoetryEndpoints(ContentHandler &handler)
{
    // The root is copied into each lambda, so every request resolves the corpus of the tree the
    // handler had when the endpoints were added.
    const QString root = handler.root();
    handler.addEndpoint(
        QByteArrayLiteral("GET"), QStringLiteral("/stitlelist2.asp"), [root](const ContentRequest &request) {
            const auto corpus = corpusFor(root);
            if (!corpus)
                return ContentResponse{503, {}, {}, {}};
            // A missing sname gives an empty name, which is still passed to titleList.
            const QString name = request.queryValue(QStringLiteral("sname")).value_or(QString()).trimmed();
            // An empty title list still answers 200, with an empty body.
            return textAnswer(corpus->titleList(name).join(QStringLiteral("\r\n")));
        });
    handler.addEndpoint(QByteArrayLiteral("GET"), QStringLiteral("/sword.asp"), [root](const ContentRequest &request) {
        const auto corpus = corpusFor(root);
        if (!corpus)
            return ContentResponse{503, {}, {}, {}};
        bool ok = false;
        // A missing or non-numeric id leaves ok false, so the answer is 404 without a corpus
        // lookup.
        const int id = request.queryValue(QStringLiteral("id")).value_or(QString()).trimmed().toInt(&ok);
        const auto poem = ok ? corpus->poem(id) : std::nullopt;
        if (!poem)
            return ContentResponse{404, {}, {}, {}};
        return textAnswer(poemPageHtml(*poem), QByteArrayLiteral("text/html; charset=gb2312"));
    });
    handler.addEndpoint(QByteArrayLiteral("GET"), QStringLiteral("/poemsearch.asp"),
                        [root](const ContentRequest &request) {
                            const auto corpus = corpusFor(root);
                            if (!corpus)
                                return ContentResponse{503, {}, {}, {}};
                            const QString q = request.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
                            const QString pairText = request.queryValue(QStringLiteral("pair")).value_or(QString());
                            // Only "1" or "true" turns the pair search on; any other value, or
                            // none, leaves it off.
                            const bool pair = pairText == QLatin1String("1") || pairText == QLatin1String("true");
                            bool ok = false;
                            int max = request.queryValue(QStringLiteral("max")).value_or(QString()).toInt(&ok);
                            // A missing, non-numeric, zero or negative max becomes 200. The cap
                            // below then limits it, e.g. max=5000 becomes 2000.
                            if (!ok || max <= 0)
                                max = 200;
                            max = std::min(max, 2000);
                            // isHanText is false for empty text, so an empty q is rejected too.
                            // toUcs4 counts code points, so a character outside the BMP counts
                            // once toward the limit of 10. A pair search needs exactly two
                            // characters.
                            if (!isHanText(q) || q.toUcs4().size() > 10 || (pair && q.toUcs4().size() != 2))
                                return ContentResponse{400, {}, {}, {}};
                            // Line counts are not asked for, because the answer reports only the
                            // poem total.
                            const PoemSearchResult found = corpus->search(q, pair, max, false);
                            QStringList lines;
                            for (const PoemHit &h : found.hits) {
                                const auto p = corpus->poem(h.id);
                                // Each hit becomes "poet: title 「line」 /id", where the line is the
                                // first matching run of Chinese characters.
                                lines.append(p->poet + QStringLiteral(": ") + p->title + QStringLiteral(" 「") +
                                             h.line + QStringLiteral("」 /") + QString::number(h.id));
                            }
                            // The last line is always the total of matching poems. The client
                            // checks for its leading character and strips it to show the count.
                            lines.append(QStringLiteral("共") + QString::number(found.poems) + QStringLiteral("首"));
                            return textAnswer(lines.join(QStringLiteral("\r\n")));
                        });
}

} // namespace lumio
