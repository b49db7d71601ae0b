#pragma once

#include <QStringList>
#include <QTextStream>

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

} // namespace lumio::cli
