#include "batch/batch_command.h"

#include "platform/report/sample.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

int RenderSample(BatchContext& context) {
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    context.ExpectNoMoreArgs();
    if (!out || out->isEmpty()) {
        throw UsageError("render-sample needs --out FILE.pdf|.htm|.rtf|.vsd");
    }
    const QFileInfo info(*out);
    if (!info.absoluteDir().exists()) {
        context.Err << "This is not a valid path and/or file name!\n";
        context.Err.flush();
        return ExitFailed;
    }
    const ExportResult result =
        RenderSampleReport(info.absoluteFilePath(), QDateTime::currentDateTime());
    if (!result.Ok) {
        context.Err << "render-sample: " << result.Error << '\n';
        context.Err.flush();
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("files"), QJsonArray::fromStringList(result.Files)}});
    return ExitOk;
}

} // namespace

void AddReportCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("render-sample"), QStringLiteral("--out FILE.pdf|.htm|.rtf|.vsd"),
                  QStringLiteral("render the built-in sample report through the report engine"),
                  false, RenderSample});
}

} // namespace kvl
