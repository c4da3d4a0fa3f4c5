#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "program/program_settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// The 100 lines of KVLW.INI in order, each with its number, name and text.
// Passwords are never among them: the settings file holds none.
int DumpSettings(BatchContext& context) {
    context.ExpectNoMoreArgs();
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    QJsonArray lines;
    for (int n = 1; n <= ProgramSettings::LineCount; ++n) {
        lines.append(QJsonObject{{QStringLiteral("line"), n},
                                 {QStringLiteral("name"), SettingsLineName(n)},
                                 {QStringLiteral("value"), session.Settings.Line(n)}});
    }
    context.PrintJson(lines);
    return ExitOk;
}

} // namespace

void AddSettingsCommands(CommandRegistry& registry) {
    registry.AddDump({QStringLiteral("settings"), QString(),
                      QStringLiteral("The 100 lines of KVLW.INI by number and name"),
                      DumpSettings});
}

} // namespace kvl
