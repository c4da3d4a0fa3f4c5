#include "batch/batch_command.h"

#include <QJsonObject>

namespace kvl {
namespace {

int Version(BatchContext& context) {
    context.ExpectNoMoreArgs();
    const ProgramInfo info = CurrentProgramInfo();
    context.PrintJson(QJsonObject{{QStringLiteral("program"), QStringLiteral("kvlbatch")},
                                  {QStringLiteral("product"), info.Title},
                                  {QStringLiteral("version"), info.Version}});
    return ExitOk;
}

int Help(BatchContext& context) {
    context.ExpectNoMoreArgs();
    QTextStream& out = context.Out;
    out << "usage: kvlbatch [--folder DIR] [--yes | --no] COMMAND ...\n\n"
           "  --folder DIR  the program folder (default: $KORVELLA_HOME, else\n"
           "                ~/.local/share/Korvella)\n"
           "  --yes, --no   the answer to every question; without either, the\n"
           "                first question ends the command with exit status 3\n\n"
           "Exit status: 0 done, 1 failed or refused, 2 usage error, 3 unanswered question.\n"
           "A league L is its folder (DATA001), its number (1) or its name.\n\n"
           "Commands:\n";
    for (const auto& [name, command] : BatchCommands().All()) {
        out << "  " << name;
        if (!command.Usage.isEmpty()) {
            out << ' ' << command.Usage;
        }
        out << "\n      " << command.Summary << '\n';
    }
    if (!BatchCommands().Dumps().empty()) {
        out << "\nDump kinds (kvlbatch dump KIND ...):\n";
        for (const auto& [name, kind] : BatchCommands().Dumps()) {
            out << "  " << name << (kind.Usage.isEmpty() ? QString() : u' ' + kind.Usage)
                << "\n      " << kind.Summary << '\n';
        }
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
    return dump->Run(context);
}

} // namespace

void AddGeneralCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("version"),
                  {},
                  QStringLiteral("the program's version, as JSON"),
                  false,
                  Version});
    registry.Add(
        {QStringLiteral("help"), {}, QStringLiteral("this list of commands"), false, Help});
    registry.Add({QStringLiteral("dump"), QStringLiteral("KIND ..."),
                  QStringLiteral("a record or table as JSON (kinds below)"), true, Dump});
}

} // namespace kvl
