#pragma once

#include "online/ContentHandler.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the answers of the online tools share: the carried tables and the page helpers.
namespace lumio::toolanswers {

const QStringList &signNames();
/// Traditional date ranges of the twelve signs, in sign order.
const QStringList &signRanges();
/// The Chinese name of an IAU constellation given by its English name in the astronomy tables.
QString iauChineseName(const QString &english);
const QStringList &iauOfSign();

struct MonthSky
{
    int ingressDay = 0;
    int ingressSign = 0;
    QList<int> newMoons;
};

struct SunSpan
{
    QString name;
    QString first, last; // "M-D"
};

/// Every table of the tools, read once from the carried data.
struct ToolData
{
    QHash<int, QByteArray> moon;                   // year -> one letter per day
    QHash<int, MonthSky> months;                   // year * 100 + month
    QList<SunSpan> sunSpans;                       // reference year
    QHash<QString, QStringList> festivals;         // "solar|M-D", "lunar|M-D"
    QHash<QString, QHash<QString, QString>> texts; // section -> key -> text
    int sunSpanYear = 0;
    int dictionaryCharacters = 0;
    int dictionaryMissing = -1;

    QString text(const QString &section, const QString &key) const { return texts.value(section).value(key); }
};

const ToolData &toolData();

QString escaped(const QString &text);
/// A whole GBK page with the site's style sheet.
QString pageText(const QString &title, const QString &body);
ContentResponse htmlResponse(const QString &html, int status = 200);
ContentResponse badRequest();
QString note(const QString &text);
QString para(const QString &text);
QString dateText(const QDate &d);
/// The value when it is 1–4 plain digits within [low, high].
std::optional<int> strictInt(const std::optional<QString> &value, int low, int high);

// One registration per tool family.
void addHoroscopeEndpoints(ContentHandler &handler);
void addCalendarEndpoints(ContentHandler &handler);
void addPredictionEndpoints(ContentHandler &handler);
void addAnalysisEndpoints(ContentHandler &handler);

} // namespace lumio::toolanswers
