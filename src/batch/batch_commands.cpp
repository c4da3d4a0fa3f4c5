#include "batch/batch_command.h"

namespace kvl {

const CommandRegistry& BatchCommands() {
    static const CommandRegistry registry = [] {
        CommandRegistry r;
        AddGeneralCommands(r);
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

} // namespace kvl
