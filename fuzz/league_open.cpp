// A league's team file (KVLTEAM.DAT) as found on disk, opened as the program
// opens a league: records 1-19, the options with their reading rules, the
// report defaults made beside it. A league that opens writes its options
// back and opens again with the same options, schedule and draft.

#include "fuzz_session.h"
#include "league/league.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    fuzz::FuzzSession fuzz;
    Session& session = fuzz.session();
    const QString folder = QStringLiteral("DATA001");
    if (!QDir().mkpath(fuzz.PathOf(folder)) ||
        !fuzz::WriteInput(fuzz.PathOf(folder + u'/' + QString::fromLatin1(TeamFileName)), data,
                          size)) {
        return 0;
    }
    session.SelectedLeagueFolder = folder;
    League league(session);
    if (!league.OpenTeamFile()) {
        return 0;
    }
    // The open has read every team's name; a team record read whole gives a
    // record of the file's length. (Each record is 7,200 bytes decoded field
    // by field, so one team stands for all.)
    TeamRecord team;
    if (league.GetRecord(1, team)) {
        FUZZ_CHECK(EncodeTeamRecord(team).size() == TeamFileRecordLength);
    }
    (void)league.StatusLeagueText();
    (void)league.StatusWeekText();
    (void)league.DraftCanStart();
    FUZZ_CHECK(league.ExportDefaults.size() == 22);
    if (!league.MemoryRecordsRead()) {
        return 0;
    }
    const LeagueOptions options = league.Options;
    const LeagueSchedule schedule = league.Schedule;
    const DraftRecord draft = league.Draft;
    FUZZ_CHECK(league.WriteLeagueOptions());
    league.CloseTeamFile();
    FUZZ_CHECK(league.OpenTeamFile());
    FUZZ_CHECK(league.Options == options);
    FUZZ_CHECK(league.Schedule == schedule);
    FUZZ_CHECK(league.Draft == draft);
    return 0;
}
