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
           "Exit status: 0 done, 1 failed or refused, 2 usage error, 3 unanswered question.\n\n"
           "Commands:\n";
    for (const auto& [name, command] : BatchCommands().All()) {
        out << "  " << name;
        if (!command.Usage.isEmpty()) {
            out << ' ' << command.Usage;
        }
        out << "\n      " << command.Summary << '\n';
    }
    out.flush();
    return ExitOk;
}

} // namespace

void AddGeneralCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("version"), {}, QStringLiteral("the program's version, as JSON"),
                  false, Version});
    registry.Add({QStringLiteral("help"), {}, QStringLiteral("this list of commands"), false, Help});
}

} // namespace kvl
