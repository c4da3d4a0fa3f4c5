/*
 * Runs a trade between two teams for the edited week. StartTrade fills a TradeBoard with each
 * team's non-empty roster slots, and tags each player with the team he came from. The screen then
 * calls TradeBoard::Move to shift players between the two lists. FinishTrade checks the lists in a
 * fixed order, rewrites both teams' week rosters in one operation and, when asked, records one
 * transaction per team. Players are matched by the integer value of their record key. Their names
 * and salaries come from a TradeNames pair, such as the one PlayerFileNames builds.
 */
#include "season/trades.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "season/rosters_lineups.h"

#include <algorithm>

namespace kvl {
namespace {

// Text that is not a whole integer after trimming yields 0. So " 42" gives 42, and "4x" gives 0.
int KeyValue(const QString& key) {
    bool ok = false;
    const int n = key.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Only positive keys can match, so two unreadable or blank keys, both 0, never count as the same
// player.
bool SameKey(const QString& a, const QString& b) {
    const int n = KeyValue(a);
    return n > 0 && n == KeyValue(b);
}

// Returns the position of the first entry whose key matches, or -1 when none does.
qsizetype IndexOfKey(const QList<TradePlayer>& list, const QString& key) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (SameKey(list[i].Slot.RecordKey, key)) {
            return i;
        }
    }
    return -1;
}

QString TeamScreenTitle() {
    return QString::fromLatin1(TeamMaintenanceTitle);
}

// Each key's stored "Last,First" name is swapped before joining, so the text reads as a
// comma-separated list of players.
QString JoinedNames(const QStringList& keys, const TradeNames& names) {
    QStringList shown;
    for (const QString& key : keys) {
        shown << SwapLastFirstNames(names.Name(key).trimmed());
    }
    return shown.join(QStringLiteral(", "));
}

// Any side other than 1 is taken as side 2.
int SideTeam(const TradeBoard& board, int side) {
    return side == 1 ? board.Team1 : board.Team2;
}

// Two entries of one key in a list: a player put twice on one team.
bool HoldsDuplicate(const QList<TradePlayer>& list) {
    // Each entry is compared only with the entries after it, so every pair is checked once.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (IndexOfKey(list.mid(i + 1), list[i].Slot.RecordKey) >= 0) {
            return true;
        }
    }
    return false;
}

} // namespace

QString TradeTitle(const QString& leagueName) {
    return QStringLiteral("Trade Players (") + leagueName + u')';
}

// The moved entry keeps its FromTeam. A player moved back therefore no longer counts in Received
// on either side. The player is appended at the end of the target list, so list order is move
// order.
bool TradeBoard::Move(Prompter& prompter, int side, const QString& key) {
    QList<TradePlayer>& from = ListOf(side);
    QList<TradePlayer>& to = ListOf(side == 1 ? 2 : 1);
    const qsizetype at = IndexOfKey(from, key);
    if (at < 0) {
        return false;
    }
    if (IndexOfKey(to, key) >= 0) {
        prompter.Show(QString::fromLatin1(AlreadyOnTeamMessage), TradeTitle(LeagueName),
                      MessageIcon::Warning);
        return false;
    }
    to.append(from.takeAt(at));
    return true;
}

// Selects entries whose FromTeam differs from this side's team. For example, with Team1 = 3 and
// List1 holding players from teams 3, 3 and 7, Received(1) gives only the key of the team-7
// player.
QStringList TradeBoard::Received(int side) const {
    QStringList keys;
    const int team = SideTeam(*this, side);
    for (const TradePlayer& p : ListOf(side)) {
        if (p.FromTeam != team) {
            keys << p.Slot.RecordKey;
        }
    }
    return keys;
}

std::optional<TradeBoard> StartTrade(League& league, int team1, int team2) {
    Prompter& prompter = league.Sess().Prompts();
    // The team numbers must lie within the league's team count, which is capped at MaxTeams.
    // Anything else is refused without a message.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    if (team1 < 1 || team1 > teams || team2 < 1 || team2 > teams) {
        return std::nullopt;
    }
    TradeBoard board;
    board.Team1 = team1;
    board.Team2 = team2;
    board.Week = EditedWeek(league.Options);
    board.LeagueName = league.Options.LeagueName.trimmed();
    TeamRecord first;
    if (!league.GetRecord(team1, first)) {
        return std::nullopt;
    }
    // Week comes from EditedWeek and indexes Rosters as Week - 1, so it must be at least 1.
    for (const RosterSlot& s : first.Rosters[std::size_t(board.Week - 1)]) {
        if (!s.IsEmpty()) {
            board.List1.append({s, team1});
        }
    }
    // The empty-roster check runs before the same-team check. Picking an empty team against itself
    // therefore shows the no-players message. The second team may have no players.
    if (board.List1.isEmpty()) {
        prompter.Show(QString::fromLatin1(NoPlayersToTradeMessage), TeamScreenTitle(),
                      MessageIcon::Information);
        return std::nullopt;
    }
    if (team2 == team1) {
        prompter.Show(QString::fromLatin1(SameTeamTradeMessage), TeamScreenTitle(),
                      MessageIcon::Information);
        return std::nullopt;
    }
    TeamRecord second;
    if (!league.GetRecord(team2, second)) {
        return std::nullopt;
    }
    for (const RosterSlot& s : second.Rosters[std::size_t(board.Week - 1)]) {
        if (!s.IsEmpty()) {
            board.List2.append({s, team2});
        }
    }
    return board;
}

// The key's integer value is used as the record number. A record whose own key does not match is
// treated as missing. For a missing record, the name falls back to the key text and the salary to
// 0.
TradeNames PlayerFileNames(PlayerFile& players) {
    auto read = [&players](const QString& key) -> std::optional<PlayerRecord> {
        const int n = KeyValue(key);
        std::optional<PlayerRecord> p = players.ReadRecordAt(n);
        if (!p || KeyValue(p->RecordKey) != n) {
            return std::nullopt;
        }
        return p;
    };
    return {[read](const QString& key) {
                const std::optional<PlayerRecord> p = read(key);
                return p ? p->PlayerName.trimmed() : key;
            },
            [read](const QString& key) -> int64_t {
                const std::optional<PlayerRecord> p = read(key);
                return p ? p->Salary : 0;
            }};
}

// Builds the text from this side's view: "gave" is what the other side received. For example, side
// 1 gave A and got B and C: "A traded to Other for B, C". A side that gave nothing gets "Received
// from Other: B". A side that received nothing ends after the team name and a blank.
QString TradeTransactionText(const TradeBoard& board, int side, const QString& otherTeamName,
                             const TradeNames& names) {
    const QStringList gave = board.Received(side == 1 ? 2 : 1);
    const QStringList received = board.Received(side);
    if (gave.isEmpty()) {
        return QStringLiteral("Received from ") + otherTeamName + QStringLiteral(": ") +
               JoinedNames(received, names);
    }
    QString text = JoinedNames(gave, names) + QStringLiteral(" traded to ") + otherTeamName + u' ';
    if (!received.isEmpty()) {
        text += QStringLiteral("for ") + JoinedNames(received, names);
    }
    return text;
}

int64_t TradeTransactionAmount(int64_t defaultAmount, const TradeBoard& board) {
    // For example, with two players received by side 1 and one by side 2, each team is charged
    // twice the default amount, after it is rounded to cents.
    const qsizetype count = std::max(board.Received(1).size(), board.Received(2).size());
    return RoundToCents(defaultAmount) * count;
}

TradeOutcome FinishTrade(League& league, const TradeBoard& board, const TradeNames& names,
                         bool autoTrans, const AutoTransDialog& dialog) {
    Prompter& prompter = league.Sess().Prompts();
    const QString title = TradeTitle(league.Options.LeagueName.trimmed());
    // The roster size check runs first, so an overfull list is refused before the nothing-moved
    // and duplicate checks.
    for (int side = 1; side <= 2; ++side) {
        const qsizetype count = board.ListOf(side).size();
        if (count > RosterSlots) {
            prompter.Show(league.TeamName(SideTeam(board, side)) +
                              QStringLiteral(" has more players than the maximum 30 allowed!  ") +
                              Str(int64_t(count)),
                          title, MessageIcon::Warning);
            return TradeOutcome::Refused;
        }
    }
    if (board.NothingMoved()) {
        return TradeOutcome::NothingMoved;
    }
    for (int side = 1; side <= 2; ++side) {
        if (HoldsDuplicate(board.ListOf(side))) {
            prompter.Show(QString::fromLatin1(AlreadyOnTeamMessage), title, MessageIcon::Warning);
            return TradeOutcome::Refused;
        }
    }
    const LeagueOptions& options = league.Options;
    // The cap is tested on the full list each team would hold after the trade, not just the
    // players received. Each team over the cap is asked separately, and declining for either one
    // cancels the whole trade.
    if (options.UseSalaryCap != 0) {
        for (int side = 1; side <= 2; ++side) {
            int64_t total = 0;
            for (const TradePlayer& p : board.ListOf(side)) {
                total += names.Salary(p.Slot.RecordKey);
            }
            const int64_t excess = total - options.SalaryCapAmount;
            if (excess > 0 &&
                !prompter.Confirm(QStringLiteral("Performing this trade will put the team ") +
                                      league.TeamName(SideTeam(board, side)) +
                                      QStringLiteral(" over the cap limit by ") +
                                      FormatMoneyHundredths(excess) + QStringLiteral("\n\n") +
                                      QStringLiteral("Do you still want to perform this trade?"),
                                  QStringLiteral("Salary Cap Violation"))) {
                return TradeOutcome::Cancelled;
            }
        }
    }
    // Both records are read before either is written, so a failed read
    // leaves both teams as they were.
    std::array<TeamRecord, 2> records;
    for (int side = 1; side <= 2; ++side) {
        if (!league.GetRecord(SideTeam(board, side), records[std::size_t(side - 1)])) {
            return TradeOutcome::Refused;
        }
    }
    for (int side = 1; side <= 2; ++side) {
        WeekRoster& roster = records[std::size_t(side - 1)].Rosters[std::size_t(board.Week - 1)];
        // The week roster is cleared first, so slots past the new list's length end up empty.
        // Players fill the slots in list order.
        roster = WeekRoster{};
        const QList<TradePlayer>& list = board.ListOf(side);
        for (qsizetype i = 0; i < list.size(); ++i) {
            roster[std::size_t(i)] = list[i].Slot;
        }
    }
    // Both teams or neither, also when the program is stopped between them.
    if (!league.WriteAsOneOperation([&] {
            return league.PutRecord(SideTeam(board, 1), records[0]) &&
                   league.PutRecord(SideTeam(board, 2), records[1]);
        })) {
        return TradeOutcome::Refused;
    }
    league.Sess().DataChanged = true;
    // The transactions are created only after both rosters are written, and CreateAutoTrans's
    // result does not change the outcome. A dialog declined for one team leaves the trade done.
    if (autoTrans) {
        const int64_t amount = TradeTransactionAmount(options.DefaultTransactionAmount, board);
        for (int side = 1; side <= 2; ++side) {
            const int other = SideTeam(board, side == 1 ? 2 : 1);
            CreateAutoTrans(league, dialog, SideTeam(board, side),
                            TradeTransactionText(board, side, league.TeamName(other), names),
                            amount, QString::fromLatin1(TradeModule));
        }
    }
    return TradeOutcome::Done;
}

} // namespace kvl
