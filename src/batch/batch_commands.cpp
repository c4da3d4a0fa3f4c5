/*
 * Builds the full command registry from every subsystem's Add...Commands function and runs
 * kvlbatch against it, supplying real outlets: the system process launcher and the curl HTTP and
 * SMTP clients. BatchCommandDraws looks commands up in this full registry.
 */
#include "batch/batch_command.h"

#include "platform/curl_http_client.h"
#include "platform/curl_smtp_client.h"
#include "platform/process_launcher.h"

namespace kvl {

const CommandRegistry& BatchCommands() {
    // The function-local static is built once, on the first call, and every later call returns
    // that same object. Because Add replaces by name, a later Add...Commands call would override
    // an earlier one's command of the same name.
    static const CommandRegistry registry = [] {
        CommandRegistry r;
        AddGeneralCommands(r);
        AddHelpCommands(r);
        AddNflCommands(r);
        AddLeagueCommands(r);
        AddScoringCommands(r);
        AddReportCommands(r);
        AddImportCommands(r);
        AddSeasonCommands(r);
        AddTransactionCommands(r);
        AddStandingsCommands(r);
        AddBackupCommands(r);
        AddDraftCommands(r);
        AddAuctionCommands(r);
        AddWebCommands(r);
        AddMailCommands(r);
        AddStreamCommands(r);
        AddSettingsCommands(r);
        AddInquiryCommands(r);
        AddPlayerCommands(r);
        AddDownloadCommands(r);
        return r;
    }();
    return registry;
}

bool BatchCommandDraws(const QStringList& arguments) {
    const BatchCommand* command = BatchCommands().Find(BatchCommandName(arguments));
    return command != nullptr && command->Draws;
}

int RunBatch(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return RunBatch(BatchCommands(), arguments, out, err);
}

int RunBatch(const CommandRegistry& commands, const QStringList& arguments, QTextStream& out,
             QTextStream& err) {
    // The outlets live on this frame, so they last through the whole inner run that borrows them.
    SystemClock clock;
    SystemProcessLauncher processes;
    CurlSmtpClient smtp(clock);
    CurlHttpClient http;
    return RunBatch(commands, arguments, out, err, BatchOutlets{processes, &http, &smtp});
}

} // namespace kvl
