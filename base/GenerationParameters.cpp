/*
 * Parses the built-in parameter text into one process-wide GenerationParameters and hands it out
 * once loading has finished. The text splits on '/' into fields: the fourth holds two character
 * lists separated by "{|}", and the fifth holds six parts separated by '\'.
 * loadGenerationParameters fills the shared copy once and only then raises the atomic flag. Until
 * a reader sees that flag, generationParameters returns an empty object.
 */
#include "base/GenerationParameters.h"

#include "base/Resources.h"

#include <atomic>
#include <mutex>

namespace lumio {
namespace {

// Empty items are dropped, so the '\' after the last character adds no empty entry: "A\B\" gives A
// and B.
QStringList splitCharacters(const QString &list)
{
    QStringList out = list.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return out;
}

GenerationParameters g_parameters;
std::atomic_bool g_loaded{false};

} // namespace

QStringList GenerationParameters::maleCharacters() const
{
    return splitCharacters(characterLists.section(QStringLiteral("{|}"), 0, 0));
}

QStringList GenerationParameters::femaleCharacters() const
{
    return splitCharacters(characterLists.section(QStringLiteral("{|}"), 1, 1));
}

bool GenerationParameters::isHighScoreLuckNumber(int n) const
{
    // The leading comma lets the first number match too: with luckList "1,3,5," and n 3, ",1,3,5,"
    // contains ",3,".
    const QString list = QLatin1Char(',') + luckList;
    return list.contains(QLatin1Char(',') + QString::number(n) + QLatin1Char(','));
}

QString generationParameterText()
{
    return resourceText(QStringLiteral(":/data/generation_parameters.txt"));
}

GenerationParameters parseGenerationParameters(const QString &text)
{
    const QStringList f = text.split(QLatin1Char('/'));
    GenerationParameters p;
    // With fewer than five fields the result is a default object, and its empty continueCaption
    // reads as not loaded.
    if (f.size() < 5)
        return p;
    p.continueCaption = f.at(0);
    p.field2 = f.at(1);
    p.luckList = f.at(2);
    p.characterLists = f.at(3);
    const QStringList five = f.at(4).split(QLatin1Char('\\'));
    // Missing parts of field 5 become empty strings instead of failing the parse.
    const auto part = [&five](int i) { return i < five.size() ? five.at(i) : QString(); };
    p.fieldSeparator = part(0);
    p.smallDeduction = part(1);
    p.mediumDeduction = part(2);
    p.field5d = part(3);
    p.largeDeduction = part(4);
    p.gridSuffix = part(5);
    return p;
}

const GenerationParameters &generationParameters()
{
    static const GenerationParameters empty;
    return g_loaded.load(std::memory_order_acquire) ? g_parameters : empty;
}

void loadGenerationParameters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_parameters = parseGenerationParameters(generationParameterText());
        // This release store pairs with the acquire loads, so g_parameters is published only after
        // it is fully written.
        g_loaded.store(true, std::memory_order_release);
    });
}

bool generationParametersLoaded()
{
    return g_loaded.load(std::memory_order_acquire);
}

} // namespace lumio
