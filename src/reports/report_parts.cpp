/*
 * Shared helpers for the report procedures. They read team-count and week limits from the league
 * options and build column formats, headers and rows. They also list the games of one week and
 * game number, read every team record at once, ask about illegal lineups, and keep a per-report
 * cache so each player key is read from the player file once.
 */
#include "reports/report_parts.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "league/team_record.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "program/session.h"
#include "reports/weekly_reports.h"
#include "season/rosters_lineups.h"

#include <algorithm>

namespace kvl::report {

int TeamsOf(const LeagueOptions& o) {
    // Clamping means a damaged or oversized team count never indexes past MaxTeams, and a negative
    // count reads as no teams.
    return std::clamp(int(o.NumberOfTeams), 0, MaxTeams);
}

bool IsTeam(const LeagueOptions& o, int team) {
    return team >= 1 && team <= TeamsOf(o);
}

QString WeekText(int week) {
    return u' ' + QString::number(week);
}

QString LabelOf(const LeagueOptions& o, int week) {
    return week >= 1 && week <= LeagueWeeks
               ? NflWeekLabel(NflWeekOfLeagueWeek(week, o.StartWeekOffset))
               : QString();
}

QString Format(const char* format) {
    // Every '!' is removed wherever it stands; all other characters pass unchanged.
    return QString::fromLatin1(format).remove(u'!');
}

ReportRow Row(const QStringList& cells, bool emphasis) {
    ReportRow row;
    row.Cells = cells;
    row.Emphasis = emphasis;
    return row;
}

ReportRow Spanning(const QStringList& cells, const QList<int>& spans, bool emphasis) {
    ReportRow row = Row(cells, emphasis);
    row.Spans = spans;
    return row;
}

QList<WeekGame> GamesOf(const League& league, int week, int game, bool alone) {
    const LeagueOptions& o = league.Options;
    QList<WeekGame> games;
    if (week < 1 || week > LeagueWeeks) {
        return games;
    }
    // Every game-1 slot up to MaxTeams is scanned, not just the league's teams, to decide whether
    // the week has any schedule; a current team number in any slot counts.
    bool anyGameOne = false;
    for (int s = 1; s <= MaxTeams; ++s) {
        anyGameOne = anyGameOne || IsTeam(o, league.Schedule.Matchups(1, week, s));
    }
    if (!anyGameOne) {
        // Only game 1 gets the solo list, so asking for game 2 of an unscheduled week returns
        // nothing and the teams are not listed twice.
        if (game == 1 && alone) {
            for (int t = 1; t <= TeamsOf(o); ++t) {
                games.append({1, t, LeagueSchedule::Bye});
            }
        }
        return games;
    }
    // A slot value that is neither a current team nor Bye becomes NoTeam, so a number above the
    // team count never reaches a report.
    const auto read = [&](int slot) {
        const int v = league.Schedule.Matchups(game, week, slot);
        return IsTeam(o, v) || v == LeagueSchedule::Bye ? v : NoTeam;
    };
    // Slots pair up as visitor and home: 1-2, 3-4 and so on. A pair is kept when at least one side
    // is a real team, so a team facing Bye still appears.
    for (int s = 1; s + 1 <= MaxTeams; s += 2) {
        const int visitor = read(s);
        const int home = read(s + 1);
        if (IsTeam(o, visitor) || IsTeam(o, home)) {
            games.append({game, visitor, home});
        }
    }
    return games;
}

std::optional<std::vector<TeamRecord>> ReadRecords(League& league) {
    // Holds one record per team at index team minus one; a single failed read discards them all.
    std::vector<TeamRecord> records(std::size_t(TeamsOf(league.Options)));
    for (int t = 1; t <= int(records.size()); ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return std::nullopt;
        }
    }
    return records;
}

QString TwoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

bool LineupsAccepted(ReportRun& run, int week, int game, const QString& prefix) {
    const std::optional<LegalLineupResult> check =
        CheckLegalLineup(run.Lg, run.Players, 0, game, week);
    // A missing check result counts as acceptance, so the report goes on without asking.
    if (!check || check->IllegalTeams.isEmpty()) {
        return true;
    }
    return run.Sess.Prompts().Confirm(prefix + check->IllegalTeams +
                                          QStringLiteral("  Continue with report?"),
                                      run.Sess.MessageTitle);
}

QStringList Header(const char* header) {
    return QString::fromLatin1(header).split(u'|');
}

const std::optional<PlayerRecord>& PlayerCache::Find(int key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        // A failed read is cached as the empty optional too, so a missing key also reaches the
        // player file only once per report.
        it = cache_.emplace(key, players_.ReadPlayerByKey(key)).first;
    }
    return it->second;
}

} // namespace kvl::report
