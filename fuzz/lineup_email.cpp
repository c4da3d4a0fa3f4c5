// Lineup e-mails pasted from the clipboard, for a league of 1 to 16 teams
// (the first byte): a team number outside the league is refused, and
// setting the lineup it carries keeps the team record whole.

#include "fuzz_session.h"
#include "season/lineup_submission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    if (size < 1) {
        return 0;
    }
    const int teams = 1 + data[0] % MaxTeams;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const ParsedSubmission parsed = ParseLineupSubmission(text, teams);
    if (parsed.Error != SubmissionError::None) {
        return 0;
    }
    const LineupSubmission& s = parsed.Submission;
    // No team named (0) leaves the team on the screen.
    FUZZ_CHECK(s.TeamNumber >= 0 && s.TeamNumber <= teams);
    FUZZ_CHECK(s.Game == 1 || s.Game == 2);
    fuzz::DefaultAnswers answers;
    LeagueOptions options;
    options.NumberOfTeams = int16_t(teams);
    options.RegularWeeks = 13;
    options.CurrentWeek = 1;
    LeagueSchedule schedule;
    TeamRecord team;
    (void)SubmissionPasswordMatches(s, team);
    for (int week : {1, LeagueWeeks}) {
        ImportLineup(answers, false, options, schedule, week, s, team);
        FUZZ_CHECK(EncodeTeamRecord(team).size() == TeamFileRecordLength);
    }
    return 0;
}
