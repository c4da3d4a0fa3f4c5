// kvl-demo-rosters --folder DIR --league DATAnnn
//
// Deals the players of a loaded player file to the teams of a league the way
// a simple draft would (each team in turn takes the next player of the
// position it still needs) and sets a lineup that is legal under the league's
// own options in every week: its starters by position, its starter total and
// its reserves. The league becomes the one the program opens at its next
// start, so a demo program folder has a league ready to play.

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/batch_prompter.h"
#include "platform/services.h"
#include "program/program_settings.h"
#include "program/recent_leagues.h"
#include "program/session.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <map>

namespace {

// A team's players of one position: how many, and how many of them start.
struct Need {
    QString Position;
    int Count = 0;
    int Starters = 0;
};

// The starters of each lineup position the league uses (its minimum, then
// more where the maximum allows until the starter total is reached), with
// backups behind the positions that can fill the reserves.
std::vector<Need> NeedsOf(const kvl::LeagueOptions& options) {
    std::vector<Need> needs;
    int starters = 0;
    for (int p = 0; p < kvl::LeagueOptions::Positions; ++p) {
        const int low = std::max<int>(0, options.LineupMin[std::size_t(p)]);
        needs.push_back({QString::fromLatin1(kvl::PositionCodes + 2 * p, 2), 0, low});
        starters += low;
    }
    for (Need& need : needs) {
        const int high = options.LineupMax[std::size_t(&need - needs.data())];
        while (need.Starters < high && starters < options.StarterTotal) {
            ++need.Starters;
            ++starters;
        }
    }
    std::vector<Need> used;
    for (Need& need : needs) {
        if (need.Starters > 0) {
            // Two backups for positions that start several, one for the rest.
            need.Count = need.Starters + (need.Starters > 1 ? 2 : 1);
            used.push_back(need);
        }
    }
    return used;
}

// The lineup codes of one team's roster: starters "S", then the league's
// reserves "1", "2", ... from the backups in roster order, the rest benched.
void SetLineups(kvl::WeekRoster& roster, const std::vector<bool>& starts, int reserves) {
    int reserve = 0;
    for (std::size_t slot = 0; slot < starts.size(); ++slot) {
        QString status = QStringLiteral(" ");
        if (starts[slot]) {
            status = QStringLiteral("S");
        } else if (reserve < std::min(reserves, 9)) {
            status = QString::number(++reserve);
        }
        roster[slot].Lineup1 = status;
        roster[slot].Rollover1 = QStringLiteral("0");
        roster[slot].Lineup2 = QStringLiteral(" ");
        roster[slot].Rollover2 = QStringLiteral("0");
    }
}

bool MakeItTheLastLeague(kvl::Session& session, const kvl::League& league,
                         const QString& leagueFolder) {
    kvl::ReadIni(session);
    session.Settings.OpenLastLeague = true;
    kvl::RememberRecentLeague(session.Settings, league.Options.LeagueName, leagueFolder);
    return kvl::WriteIni(session);
}

int Run(const QString& folder, const QString& leagueFolder, QTextStream& err) {
    kvl::BatchPrompter prompter(kvl::BatchAnswerPolicy::Yes, err);
    kvl::SystemClock clock;
    kvl::StreamErrorPresenter presenter(err);
    kvl::ErrorReporter errors(folder, clock, kvl::CurrentProgramInfo(), presenter, nullptr, {});
    kvl::SeededRandom random(2022);
    kvl::MemoryClipboard clipboard;
    kvl::SilentSoundPlayer sound;
    kvl::SystemProcessLauncher processes;
    kvl::MemorySecretStore secrets;
    kvl::Services services{prompter, errors, clock, random, clipboard, sound, processes, secrets};
    kvl::Session session(services, folder);

    kvl::PlayerFile players(session);
    if (!players.OpenNFLFile()) {
        err << "kvl-demo-rosters: the player file could not be opened\n";
        return 1;
    }
    std::map<QString, std::vector<QString>> byPosition;
    for (const kvl::PlayerIndexEntry& e : players.PlayerIndex()) {
        byPosition[e.Position].push_back(e.RecordKey);
    }

    session.SelectedLeagueFolder = leagueFolder;
    kvl::League league(session);
    if (!league.OpenTeamFile()) {
        err << "kvl-demo-rosters: league " << leagueFolder << " could not be opened\n";
        return 1;
    }
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, kvl::MaxTeams);
    std::vector<kvl::TeamRecord> records(static_cast<std::size_t>(teams));
    for (int t = 1; t <= teams; ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return 1;
        }
    }
    kvl::WeekRoster empty;
    std::vector<kvl::WeekRoster> rosters(static_cast<std::size_t>(teams), empty);
    std::vector<std::vector<bool>> starts(static_cast<std::size_t>(teams));
    std::map<QString, std::size_t> taken;
    for (const Need& need : NeedsOf(league.Options)) {
        for (int round = 0; round < need.Count; ++round) {
            for (std::size_t t = 0; t < std::size_t(teams); ++t) {
                std::size_t& next = taken[need.Position];
                const auto& pool = byPosition[need.Position];
                const std::size_t slot = starts[t].size();
                if (next >= pool.size()) {
                    err << "kvl-demo-rosters: not enough players at " << need.Position << '\n';
                    return 1;
                }
                if (slot >= std::size_t(kvl::RosterSlots)) {
                    continue;
                }
                rosters[t][slot].RecordKey = pool[next++];
                starts[t].push_back(round < need.Starters);
            }
        }
    }
    for (int t = 1; t <= teams; ++t) {
        kvl::WeekRoster& roster = rosters[std::size_t(t - 1)];
        SetLineups(roster, starts[std::size_t(t - 1)], league.Options.Reserves);
        for (kvl::WeekRoster& week : records[std::size_t(t - 1)].Rosters) {
            week = roster;
        }
        if (!league.PutRecord(t, records[std::size_t(t - 1)])) {
            return 1;
        }
    }
    if (!MakeItTheLastLeague(session, league, leagueFolder)) {
        return 1;
    }
    QTextStream(stdout) << "filled the rosters and lineups of " << teams << " teams\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype folderAt = args.indexOf(QStringLiteral("--folder"));
    const qsizetype leagueAt = args.indexOf(QStringLiteral("--league"));
    if (folderAt < 0 || leagueAt < 0 || folderAt + 1 >= args.size() ||
        leagueAt + 1 >= args.size()) {
        err << "usage: kvl-demo-rosters --folder DIR --league DATAnnn\n";
        return 2;
    }
    return Run(args[folderAt + 1], args[leagueAt + 1], err);
}
