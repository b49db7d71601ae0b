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
    QString text;              // full names, each followed by two spaces
    bool firstSectionMissing = false;
};
/// Shuffles the sections of the inputs and puts the user's surname in place of the sample surname.
ClassicText buildClassicText(const QString &page, const GenerationInputs &inputs, quint32 seed);

/// The classic name page of the content server, fetched once and kept for the run of the program.
class ClassicPageSource
{
public:
    /// Fetches a path of the content server; an empty answer is a failure.
    using Fetch = std::function<QByteArray(const QString &path)>;

    explicit ClassicPageSource(Fetch fetch = {});
    void setFetch(Fetch fetch);
    /// "/" + build tag + "/" + "name.htm".
    static QString pagePath();
    /// The page (GB18030 decoded); empty when it cannot be had. Kept only when usable (it contains "男").
    QString page();
    bool holdsPage() const;

private:
    mutable QMutex m_mutex;
    Fetch m_fetch;
    QString m_page;
};

struct ClassicResult
{
    QString text;
    bool failed = false;    // the first section was missing: "请检查您的网络,或将防火墙设置到例外"
    bool fromCache = false;
};
/// The classic result of the inputs: the cache file in `dataRoot` when present, otherwise built and cached.
ClassicResult classicNameText(const GenerationInputs &inputs, const QString &dataRoot,
                              const std::function<QString()> &page, quint32 seed);

/// The classic text laid out for a box `width` pixels wide: two-space runs in `stored` become one space (kept),
/// with "三字" and a set generation character each name takes it (once per resulting name), lines end with CR LF.
QString layoutClassicNames(QString &stored, int width, int lengthIndex, const GenerationCharacter &generationCharacter);

} // namespace lumio
