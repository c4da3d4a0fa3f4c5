/*
 * Implements the help and dump commands, and the tables of global options and exit statuses that
 * help prints. Help with no argument prints the synopsis, the general section and every registered
 * command, then the dump kinds if any are registered. With one command name, help prints that
 * command's usage line and the general section, and adds the dump kinds only for dump. Dump takes
 * its first argument as a kind name, looks it up in the registry and hands the context to that
 * kind's Run.
 */
#include "batch/batch_command.h"

namespace kvl {
namespace {

// The usage is joined to the name by a space only when it is non-empty, so commands without
// arguments show no trailing space; the summary goes on its own line, indented six spaces.
void PrintCommand(QTextStream& out, const QString& name, const QString& usage,
                  const QString& summary) {
    out << "  " << name << (usage.isEmpty() ? QString() : u' ' + usage) << "\n      " << summary
        << '\n';
}

void PrintGeneral(QTextStream& out) {
    for (const HelpEntry& option : BatchGlobalOptions()) {
        // Names are padded to 12 characters so the texts line up; a longer name is not cut, it
        // only pushes its text to the right.
        out << "  " << option.Name.leftJustified(12) << "  " << option.Text << '\n';
    }
    out << "\nExit status:";
    for (const HelpEntry& status : BatchExitStatuses()) {
        // The last status is found by comparing addresses in the static list, so it ends with a
        // period and the others with a comma, e.g. "0 done, 1 failed or refused, ... 3 unanswered
        // question."
        out << ' ' << status.Name << ' ' << status.Text
            << (&status == &BatchExitStatuses().back() ? ".\n" : ",");
    }
    out << BatchLeagueNote << '\n';
}

void PrintDumpKinds(QTextStream& out) {
    out << "\nDump kinds (kvlbatch dump KIND ...):\n";
    for (const auto& [name, kind] : BatchCommands().Dumps()) {
        PrintCommand(out, name, kind.Usage, kind.Summary);
    }
}

// One command's usage, or the whole list.
int Help(BatchContext& context) {
    QTextStream& out = context.Out;
    if (!context.Args.isEmpty()) {
        const QString name = context.Args.takeFirst();
        // A command name followed by anything else is a usage error, raised before the name is
        // looked up.
        context.ExpectNoMoreArgs();
        const BatchCommand* command = BatchCommands().Find(name);
        if (!command) {
            throw UsageError(
                QStringLiteral("no command %1 (kvlbatch help lists them)").arg(name).toStdString());
        }
        out << "usage: kvlbatch [--folder DIR] [--yes | --no] " << command->Name
            << (command->Usage.isEmpty() ? QString() : u' ' + command->Usage) << "\n\n  "
            << command->Summary << "\n\n";
        PrintGeneral(out);
        if (command->Name == QStringLiteral("dump")) {
            PrintDumpKinds(out);
        }
        out.flush();
        return ExitOk;
    }
    out << "usage: " << BatchSynopsis << "\n\n";
    PrintGeneral(out);
    out << "\nCommands:\n";
    for (const auto& [name, command] : BatchCommands().All()) {
        PrintCommand(out, name, command.Usage, command.Summary);
    }
    if (!BatchCommands().Dumps().empty()) {
        PrintDumpKinds(out);
    }
    out.flush();
    return ExitOk;
}

int Dump(BatchContext& context) {
    if (context.Args.isEmpty()) {
        throw UsageError("dump needs a kind (kvlbatch help lists them)");
    }
    const QString kind = context.Args.takeFirst();
    const DumpKind* dump = BatchCommands().FindDump(kind);
    if (!dump) {
        throw UsageError(QStringLiteral("no dump kind %1").arg(kind).toStdString());
    }
    // Any arguments after KIND stay in context.Args for the kind's own Run to read.
    return dump->Run(context);
}

} // namespace

const QList<HelpEntry>& BatchGlobalOptions() {
    static const QList<HelpEntry> options = {
        {QStringLiteral("--folder DIR"),
         QStringLiteral("the program folder (default: $KORVELLA_HOME, else "
                        "~/.local/share/Korvella)")},
        {QStringLiteral("--yes, --no"),
         QStringLiteral("the answer to every question; without either, the first question ends "
                        "the command with exit status 3")},
    };
    // A function-local static, built on the first call and returned by reference, so the element
    // addresses stay fixed; PrintGeneral relies on this when it detects the last status.
    return options;
}

const QList<HelpEntry>& BatchExitStatuses() {
    static const QList<HelpEntry> statuses = {
        {QStringLiteral("0"), QStringLiteral("done")},
        {QStringLiteral("1"), QStringLiteral("failed or refused")},
        {QStringLiteral("2"), QStringLiteral("usage error")},
        {QStringLiteral("3"), QStringLiteral("unanswered question")},
    };
    return statuses;
}

void AddHelpCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("help"), QStringLiteral("[COMMAND]"),
                  QStringLiteral("this list of commands, or one command's usage"), false, Help});
    registry.Add({QStringLiteral("dump"), QStringLiteral("KIND ..."),
                  QStringLiteral("a record or table as JSON (kinds below)"), true, Dump});
}

} // namespace kvl
