#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QTextStream>

#include <utility>

#include <functional>
#include <vector>

namespace lumio::cli {

/// One subcommand of lumio-cli; `run` gets the arguments after the command name and returns the exit code.
struct CliCommand
{
    const char *name;
    const char *usage;
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
};

/// Registers a command at static-initialisation time; returns true so it can initialise a variable.
bool registerCommand(CliCommand command);
const std::vector<CliCommand> &commands();

/// A JSON value as compact text (a one-element array serialises any value; its brackets are cut off).
inline QString jsonText(const QJsonValue &value)
{
    const QByteArray a = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

/// An object as compact JSON text, its keys sorted (as QJsonObject keeps them).
inline QString jsonObjectText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// The address the bundled content answers under in this process (OnlineQuery::answerInProcess): loopback port 0,
/// where no server listens, so nothing outside the process answers for it.
inline QString inProcessContentAddress()
{
    return QStringLiteral("http://127.0.0.1:0");
}

/// One JSON object per line, keys in the given order.
inline void printJson(QTextStream &out, const QList<std::pair<QString, QJsonValue>> &fields)
{
    QStringList parts;
    for (const auto &[key, value] : fields)
        parts.append(jsonText(key) + QLatin1Char(':') + jsonText(value));
    out << QLatin1Char('{') << parts.join(QLatin1Char(',')) << "}\n";
}

} // namespace lumio::cli
