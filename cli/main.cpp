/*
 * Dispatches the lumio-cli command line. Commands added through registerCommand collect in one
 * list, and main matches the first argument against their names. It then hands the remaining
 * arguments and UTF-8 stdout and stderr streams to that command's run. No command, or an unknown
 * one, prints the usage to stderr and exits with 2.
 */
#include "cli/CliCommand.h"

#include "app/ContentSite.h"
#include "base/Identity.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace lumio::cli {

static std::vector<CliCommand> &registry()
{
    // A function-local static is constructed on first use, so it is ready whenever registerCommand
    // is first called.
    static std::vector<CliCommand> list;
    return list;
}

bool registerCommand(CliCommand command)
{
    registry().push_back(std::move(command));
    return true;
}

const std::vector<CliCommand> &commands()
{
    return registry();
}

} // namespace lumio::cli

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    lumio::installContentSite();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QStringList args = app.arguments().mid(1);
    const auto usage = [](QTextStream &to) {
        to << "usage: lumio-cli <command> [arguments]\n";
        for (const auto &c : lumio::cli::commands())
            to << "  " << c.name << ' ' << c.usage << '\n';
    };
    if (args.isEmpty()) {
        usage(err);
        return 2;
    }
    const QString name = args.takeFirst();
    // Asked for, the usage is the answer: stdout and success.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        usage(out);
        return 0;
    }
    if (name == QLatin1String("--version")) {
        out << "lumio-cli " << lumio::versionText() << '\n';
        return 0;
    }
    // The first command with a matching name wins, so a later duplicate name is never reached.
    for (const auto &c : lumio::cli::commands()) {
        if (name == QLatin1String(c.name))
            return c.run(args, out, err);
    }
    err << "lumio-cli: unknown command " << name << '\n';
    usage(err);
    return 2;
}
