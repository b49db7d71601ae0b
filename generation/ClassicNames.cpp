/*
 * Builds the classic-mode name text. The classic page is fetched once from the content server and
 * then kept. The sections for the chosen sex and name length are cut out of that page, each item
 * gets the sample surname in front of it and is shuffled with a seeded generator, and the sample
 * surname is then replaced by the user's. classicNameText puts a cache file in front of all of
 * this, so the page is only requested when no readable cache file exists. layoutClassicNames turns
 * the stored text into lines for the text box and can force a generation character into
 * three-character names.
 */
#include "generation/ClassicNames.h"

#include "base/GbkText.h"
#include "base/Identity.h"
#include "namescience/CharacterData.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

namespace lumio {

QStringList classicSections(bool boy, int lengthIndex)
{
    // Symbols 6..11: 男2, 女2, 男3_1, 男3_2, 女3_1, 女3_2.
    if (lengthIndex == 0)
        return {symbolAt(boy ? 6 : 7)};
    return boy ? QStringList{symbolAt(8), symbolAt(9)} : QStringList{symbolAt(10), symbolAt(11)};
}

// The list ends at the first '}' after the opening brace, so a section list cannot itself contain
// '}'; for a page "S{a/b}" and section "S" the result is "a/b".
std::optional<QString> classicSectionList(const QString &page, const QString &section)
{
    if (section.isEmpty())
        return std::nullopt;
    const QString open = section + QLatin1Char('{');
    const qsizetype start = page.indexOf(open);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + open.size();
    const qsizetype end = page.indexOf(QLatin1Char('}'), from);
    if (end < 0)
        return std::nullopt;
    return page.mid(from, end - from);
}

QString shuffleClassicSection(const QString &list, const QString &sampleSurname, std::mt19937 &rng)
{
    QString joined;
    for (const QString &item : list.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        joined += sampleSurname + item + QLatin1Char(' ');
    joined.replace(QStringLiteral("  "), QStringLiteral(" "));
    QStringList items = joined.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString out;
    // Each pass draws a random index, appends that item, then moves the last item into its slot
    // and drops the last, so every item is taken exactly once. The distribution is rebuilt each
    // pass because the list shrinks. The same seed always gives the same order.
    while (!items.isEmpty()) {
        std::uniform_int_distribution<qsizetype> pick(0, items.size() - 1);
        const qsizetype i = pick(rng);
        out += items.at(i) + QStringLiteral("  ");
        items.swapItemsAt(i, items.size() - 1);
        items.removeLast();
    }
    return out;
}

ClassicText buildClassicText(const QString &page, const GenerationInputs &inputs, quint32 seed)
{
    ClassicText result;
    std::mt19937 rng(seed);
    const QString sample = symbolAt(5);
    const QStringList sections = classicSections(inputs.boy, inputs.lengthIndex);
    for (int i = 0; i < sections.size(); ++i) {
        const std::optional<QString> list = classicSectionList(page, sections.at(i));
        // A missing first section stops the build with empty text and the flag set, which callers
        // report as a network failure; a missing later section (the second three-character list)
        // is only skipped.
        if (!list) {
            if (i == 0) {
                result.firstSectionMissing = true;
                return result;
            }
            continue;
        }
        result.text += shuffleClassicSection(*list, sample, rng);
    }
    // The surname is swapped in after shuffling, across the whole text; this step is skipped when
    // no sample surname is defined.
    if (!sample.isEmpty())
        result.text.replace(sample, inputs.surname);
    return result;
}

ClassicPageSource::ClassicPageSource(Fetch fetch)
    : ClassicPageSource(pagePath(), containsMale, std::move(fetch))
{
}

ClassicPageSource::ClassicPageSource(QString path, Validity valid, Fetch fetch)
    : m_fetch(std::move(fetch))
    , m_path(std::move(path))
    , m_valid(std::move(valid))
{
}

bool ClassicPageSource::containsMale(const QString &page)
{
    return page.contains(QStringLiteral("男"));
}

void ClassicPageSource::setFetch(Fetch fetch)
{
    QMutexLocker lock(&m_mutex);
    m_fetch = std::move(fetch);
}

QString ClassicPageSource::pagePath()
{
    return QLatin1Char('/') + buildTag() + QLatin1Char('/') + symbolAt(13);
}

QString ClassicPageSource::page()
{
    QMutexLocker lock(&m_mutex);
    // The mutex is held across the blocking fetch, so a concurrent caller waits and then gets the
    // kept page instead of fetching again. An empty or rejected page is not kept, so the next call
    // fetches again. With no validity check, any non-empty page is kept.
    if (m_page.isEmpty() && m_fetch) {
        const QString text = fromGbk(m_fetch(m_path));
        if (!text.isEmpty() && (!m_valid || m_valid(text)))
            m_page = text;
    }
    return m_page;
}

bool ClassicPageSource::holdsPage() const
{
    QMutexLocker lock(&m_mutex);
    return !m_page.isEmpty();
}

ClassicResult classicNameText(const GenerationInputs &inputs, const QString &dataRoot,
                              const std::function<QString()> &page, quint32 seed)
{
    ClassicResult result;
    const QString cachePath = classicCachePath(dataRoot, inputs);
    // A readable cache file wins and the page is never requested; a file that exists but cannot be
    // opened falls through to building.
    if (QFileInfo::exists(cachePath)) {
        QFile file(cachePath);
        if (file.open(QIODevice::ReadOnly)) {
            result.text = fromGbk(file.readAll());
            result.fromCache = true;
            return result;
        }
    }
    const ClassicText built = buildClassicText(page ? page() : QString(), inputs, seed);
    result.text = built.text;
    result.failed = built.firstSectionMissing;
    // Empty text, for instance after a missing first section, is not cached, so the next run asks
    // for the page again.
    if (!result.text.isEmpty())
        (void)writeGbkFile(cachePath, result.text); // a cache: made again by the next run when it was not kept
    return result;
}

QString layoutClassicNames(QString &stored, int width, int lengthIndex, const GenerationCharacter &generationCharacter)
{
    // The caller's text is rewritten here, so after the first layout the stored text uses single
    // spaces.
    stored.replace(QStringLiteral("  "), QStringLiteral(" "));
    QStringList names = stored.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (lengthIndex == 1 && generationCharacter.isSet()) {
        QStringList replaced;
        QSet<QString> seen;
        for (const QString &name : std::as_const(names)) {
            QStringList chars = textCharacters(name);
            // Position 2 replaces the second-to-last character and any other position replaces the
            // last; a three-character name with position 2 gets index 1 replaced. Names too short
            // are dropped, and names made equal by the replacement are kept once.
            const qsizetype at = chars.size() - (generationCharacter.position == 2 ? 2 : 1);
            if (at < 0)
                continue;
            chars[at] = generationCharacter.character;
            const QString result = chars.join(QString());
            if (!seen.contains(result)) {
                seen.insert(result);
                replaced += result;
            }
        }
        names = replaced;
    }
    if (names.isEmpty())
        return {};
    // The character count of the first name stands in for the width of every name.
    const qint64 b = textCharacters(names.first()).size();
    QString out;
    qint64 onLine = 0;
    for (const QString &name : std::as_const(names)) {
        out += name + QStringLiteral("  ");
        ++onLine;
        // A line ends once the names so far, at (b+1)*13 pixels each, plus 10 exceed the width.
        // With width 300 and b = 3, five names need 270 and stay on the line; the sixth makes 322
        // and ends it.
        if (width - (b + 1) * onLine * 13 - 10 < 0) {
            out += QStringLiteral("\r\n");
            onLine = 0;
        }
    }
    return out;
}

} // namespace lumio
