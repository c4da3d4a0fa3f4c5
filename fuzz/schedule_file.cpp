// KVLSCHED.DAT, the default schedules, loaded for a league of 2 to 16 teams
// with or without divisions (the first byte): the schedule it gives holds
// only the league's teams.

#include "fuzz_session.h"
#include "league/team_record.h"
#include "season/league_schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    if (size < 1) {
        return 0;
    }
    fuzz::FuzzSession fuzz;
    if (!fuzz::WriteInput(fuzz.PathOf(QString::fromLatin1(DefaultScheduleFileName)), data + 1,
                          size - 1)) {
        return 0;
    }
    LeagueOptions options;
    const int teams = 2 + data[0] % (MaxTeams - 1);
    options.NumberOfTeams = int16_t(teams);
    options.DivisionCount = int16_t((data[0] >> 4) % 3);
    options.RegularWeeks = 13;
    LeagueSchedule schedule;
    if (!LoadDefaultSchedule(fuzz.session(), options, schedule)) {
        FUZZ_CHECK(schedule == LeagueSchedule());
        return 0;
    }
    for (int week = 1; week <= LeagueWeeks; ++week) {
        for (int slot = 1; slot <= MaxTeams; ++slot) {
            const int team = schedule.Matchups(1, week, slot);
            FUZZ_CHECK(team >= -1 && team <= teams);
        }
    }
    return 0;
}
