// kvl-demo-rosters --folder DIR --league DATAnnn
//
// Deals the players of a loaded player file to the teams of a league the way
// a simple draft would (each team in turn takes the next player of the
// position it still needs) and sets a legal-looking lineup for the league's
// current week, so a demo program folder has a league ready to play.

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/batch_prompter.h"
#include "platform/services.h"
#include "program/session.h"

#include <QCoreApplication>
#include <QTextStream>

#include <map>

namespace {

struct Need {
    const char* Position;
    int Count;
    int Starters;
};

// Per team: how many of each position, and how many of them start.
constexpr Need kNeeds[] = {{"QB", 2, 1}, {"RB", 4, 2}, {"WR", 4, 3},
                           {"TE", 2, 1}, {"K ", 1, 1}, {"DT", 1, 1}};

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
    const int teams = league.Options.NumberOfTeams;
    const int week = std::clamp<int>(league.Options.CurrentWeek, 1, kvl::LeagueWeeks);
    std::vector<kvl::TeamRecord> records(static_cast<std::size_t>(teams));
    for (int t = 1; t <= teams; ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return 1;
        }
    }
    std::map<QString, std::size_t> taken;
    std::vector<int> filled(std::size_t(teams), 0);
    for (const Need& need : kNeeds) {
        const QString position = QString::fromLatin1(need.Position);
        for (int round = 0; round < need.Count; ++round) {
            for (int t = 0; t < teams; ++t) {
                std::size_t& next = taken[position];
                const auto& pool = byPosition[position];
                if (next >= pool.size()) {
                    continue;
                }
                kvl::RosterSlot& slot =
                    records[std::size_t(t)]
                        .Rosters[std::size_t(week - 1)][std::size_t(filled[t]++)];
                slot.RecordKey = pool[next++];
                slot.Lineup1 = round < need.Starters ? QStringLiteral("S") : QStringLiteral(" ");
                slot.Rollover1 = QStringLiteral("0");
                slot.Lineup2 = QStringLiteral(" ");
                slot.Rollover2 = QStringLiteral("0");
            }
        }
    }
    for (int t = 1; t <= teams; ++t) {
        if (!league.PutRecord(t, records[std::size_t(t - 1)])) {
            return 1;
        }
    }
    QTextStream(stdout) << "filled the week " << week << " rosters of " << teams << " teams\n";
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
