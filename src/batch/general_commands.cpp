/*
 * Registers the version command, which takes no further arguments and prints one JSON object with
 * the program name and with the product title and version from CurrentProgramInfo, then exits with
 * ExitOk.
 */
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

} // namespace

void AddGeneralCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("version"),
                  {},
                  QStringLiteral("the program's version, as JSON"),
                  false,
                  Version});
}

} // namespace kvl
