#pragma once

#include "generation/GenerationInputs.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <random>

namespace lumio {

/// The classic sections of the inputs: "男2", "女2", "男3_1" + "男3_2" or "女3_1" + "女3_2".
QStringList classicSections(bool boy, int lengthIndex);
/// The text between the first `section` + "{" and the next "}"; nothing when the section is absent.
std::optional<QString> classicSectionList(const QString &page, const QString &section);
/// The items of a section list, each prefixed with the sample surname, in random order, each followed by two spaces.
QString shuffleClassicSection(const QString &list, const QString &sampleSurname, std::mt19937 &rng);

struct ClassicText
{
    QString text; // full names, each followed by two spaces
    bool firstSectionMissing = false;
};
/// Shuffles the sections of the inputs and puts the user's surname in place of the sample surname.
ClassicText buildClassicText(const QString &page, const GenerationInputs &inputs, quint32 seed);

/// A page of the content server, fetched when first asked for and kept for the run of the program once it is
/// usable. Concurrent callers share one fetch: the second waits for the first and takes its page.
/// By default the classic name page, usable when it contains "男".
class ClassicPageSource
{
public:
    /// Fetches a path of the content server; an empty answer is a failure.
    using Fetch = std::function<QByteArray(const QString &path)>;
    /// Whether a decoded page may be kept.
    using Validity = std::function<bool(const QString &page)>;

    explicit ClassicPageSource(Fetch fetch = {});
    /// A source of any page: `path` on the content server, kept when `valid` accepts it.
    ClassicPageSource(QString path, Validity valid, Fetch fetch = {});
    void setFetch(Fetch fetch);
    /// "/" + build tag + "/" + "name.htm".
    static QString pagePath();
    /// True when the page contains "男".
    static bool containsMale(const QString &page);
    const QString &path() const { return m_path; }
    /// The page (GB18030 decoded); empty when it cannot be had. Kept only when usable.
    QString page();
    bool holdsPage() const;

private:
    mutable QMutex m_mutex;
    Fetch m_fetch;
    QString m_path;
    Validity m_valid;
    QString m_page;
};

struct ClassicResult
{
    QString text;
    bool failed = false; // the first section was missing: "请检查您的网络,或将防火墙设置到例外"
    bool fromCache = false;
};
/// The classic result of the inputs: the cache file in `dataRoot` when present, otherwise built and cached.
ClassicResult classicNameText(const GenerationInputs &inputs, const QString &dataRoot,
                              const std::function<QString()> &page, quint32 seed);

/// The classic text laid out for a box `width` pixels wide: two-space runs in `stored` become one space (kept),
/// with "三字" and a set generation character each name takes it (once per resulting name), lines end with CR LF.
QString layoutClassicNames(QString &stored, int width, int lengthIndex, const GenerationCharacter &generationCharacter);

} // namespace lumio
