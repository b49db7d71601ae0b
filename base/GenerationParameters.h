#pragma once

#include <QString>
#include <QStringList>

namespace lumio {

/// The built-in parameter text, split into its five fields (field 5 into six parts); all texts.
struct GenerationParameters
{
    QString continueCaption; // 1: caption of a paused run's button; empty = not loaded
    QString field2;          // 2: not read
    QString luckList;        // 3: "1,3,5,...,81," high-score luck numbers
    QString characterLists;  // 4: male list "{|}" female list, each character followed by "\"
    QString fieldSeparator;  // 5a
    QString smallDeduction;  // 5b
    QString mediumDeduction; // 5c
    QString field5d;         // 5d: not read
    QString largeDeduction;  // 5e
    QString gridSuffix;      // 5f

    bool isLoaded() const { return !continueCaption.isEmpty(); }
    /// The candidate characters of one gender, in generation order.
    QStringList maleCharacters() const;
    QStringList femaleCharacters() const;
    /// True when "," + luckList contains "," + n + ",".
    bool isHighScoreLuckNumber(int n) const;
};

/// The carried parameter text exactly as stored (2,986 GBK bytes).
QString generationParameterText();
/// Splits a parameter text into its fields.
GenerationParameters parseGenerationParameters(const QString &text);

/// Process-wide parameters: empty until `markGenerationParametersLoaded` has run once.
const GenerationParameters &generationParameters();
/// Loads the carried parameters and sets the loaded flag (the start-up task calls it).
void loadGenerationParameters();
bool generationParametersLoaded();

} // namespace lumio
