#include "batch/batch_command.h"

#include "platform/process_launcher.h"

namespace kvl {

// Every group here must stay clear of drawing, the network, ZIP archives and
// the keychain's library: the `quick_kvlbatch_links` test reads what the
// program links against.
const CommandRegistry& QuickBatchCommands() {
    static const CommandRegistry registry = [] {
        CommandRegistry r;
        AddGeneralCommands(r);
        AddNflCommands(r);
        AddLeagueCommands(r);
        AddScoringCommands(r);
        AddImportCommands(r);
        AddSeasonCommands(r);
        AddTransactionCommands(r);
        AddStandingsCommands(r);
        AddDraftCommands(r);
        AddAuctionCommands(r);
        AddSettingsCommands(r);
        AddPlayerCommands(r);
        return r;
    }();
    return registry;
}

int RunQuickBatch(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    PlainProcessLauncher processes;
    return RunBatch(QuickBatchCommands(), arguments, out, err, BatchOutlets{processes});
}

} // namespace kvl
