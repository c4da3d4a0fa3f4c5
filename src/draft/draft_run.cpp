/*
 * Runs a league's draft. It builds the list of players who may be drafted, then walks the picks in
 * draft order while each team on the clock picks, skips, trades or reverses. At the end it turns
 * the picks into team rosters. DraftRun keeps the place on the clock (current_), every player by
 * key (known_), the draftable list (eligible_), the rows of picks made (prior_) and the last-pick
 * text, and it writes the draft after each pick. Open or Continue must run first. They set the
 * stage to Drafting, or to Resume, which AskResume turns into Drafting. Stop ends the session and
 * completes the rosters once the last pick is in.
 */
#include "draft/draft_run.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "program/session.h"
#include "season/rosters_lineups.h"

#include <algorithm>

namespace kvl {
namespace {

QString Title() {
    return QString::fromLatin1(DraftTitle);
}

const QString kDuplicateTitle = QStringLiteral("Duplicate Player");
const QString kReverseTitle = QStringLiteral("Reverse Pick");

// Positions kept only when the league's lineup allows them.
bool AllowedByLineup(const LeagueOptions& options, const QString& position) {
    // Position indexes below 6 are always kept. Any other position is kept only when the lineup's
    // maximum at its index is non-zero.
    const int index = PositionIndex(position, false);
    if (index < 6) {
        return true;
    }
    return options.LineupMax[std::size_t(index)] != 0;
}

} // namespace

// Rebuilds `known` with every index entry whose record key parses as a positive number, and
// returns the subset that ListedForAdding and the lineup allow, sorted by name. Keys that don't
// parse, or are 0 or less, end up in neither. Team and position are padded or cut to 3 and 2
// characters, the same widths AddManualPlayer compares at.
std::vector<DraftPlayer> DraftablePlayers(const LeagueOptions& options, const PlayerFile& players,
                                          std::map<int, DraftPlayer>& known) {
    // Cleared first, so a rebuild drops players no longer in the file.
    known.clear();
    std::vector<DraftPlayer> list;
    for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
        bool ok = false;
        const int key = entry.RecordKey.trimmed().toInt(&ok);
        if (!ok || key <= 0) {
            continue;
        }
        DraftPlayer p{key, entry.PlayerName.trimmed(), entry.NflTeam.leftJustified(3, u' ', true),
                      entry.Position.leftJustified(2, u' ', true)};
        known[key] = p;
        if (ListedForAdding(options, entry) && AllowedByLineup(options, entry.Position)) {
            list.push_back(p);
        }
    }
    SortByName(list);
    return list;
}

void SortByName(std::vector<DraftPlayer>& list) {
    // Stable and fully ordered: equal names, compared case-insensitively, fall back to key order,
    // so players sharing a name keep a fixed order.
    std::stable_sort(list.begin(), list.end(), [](const DraftPlayer& a, const DraftPlayer& b) {
        const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.Key < b.Key;
    });
}

std::optional<DraftPlayer> AddManualPlayer(PlayerFile& players, Prompter& prompts,
                                           const QString& name, const QString& teamChoice,
                                           const QString& positionChoice) {
    // The name box holds 20 characters.
    const QString typed = name.left(20).trimmed();
    if (typed.isEmpty()) {
        prompts.Show(QStringLiteral("Player name is required!"), Title());
        return std::nullopt;
    }
    // Cut or padded to the 3- and 2-character widths the index entries are compared at below.
    const QString team = teamChoice.left(3).leftJustified(3, u' ');
    const QString position = positionChoice.left(2).leftJustified(2, u' ');
    // Every player of that name, not only the first one found.
    for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
        // An exact match on trimmed name, team and position is refused. The same name with another
        // team or position is allowed.
        if (entry.PlayerName.trimmed() == typed &&
            entry.NflTeam.leftJustified(3, u' ', true) == team &&
            entry.Position.leftJustified(2, u' ', true) == position) {
            prompts.Show(QStringLiteral("There already is a player set up with the same name, "
                                        "NFL team code and position!"),
                         Title(), MessageIcon::Error);
            return std::nullopt;
        }
    }
    PlayerRecord record; // every other field cleared, salary and injured reserve too
    record.PlayerName = Fixed(typed, 20);
    record.NflTeam = team;
    record.Position = position;
    // The new record goes in through the file's buffer. After StatusDone, the buffer holds the
    // record key that AddPlayer assigned, which is read back at the return.
    players.Buffer = record;
    const int status = players.PlayerAccess(AddPlayer);
    if (status != StatusDone) {
        // A status above StatusFailure is shown minus that offset. StatusNotFound is reported as a
        // full file, and any other failure as a write error.
        const int code = status > StatusFailure ? status - StatusFailure : status;
        prompts.Show(QStringLiteral("Error inserting player. Code=") + Str(int64_t(code)) +
                         QStringLiteral(" - ") +
                         (status == StatusNotFound ? QStringLiteral("The player file is full.")
                                                   : QStringLiteral("The player file could not "
                                                                    "be written.")),
                     Title());
        return std::nullopt;
    }
    // QString::toInt gives 0 for text that doesn't parse, so a missing key comes back as key 0.
    return DraftPlayer{players.Buffer.RecordKey.trimmed().toInt(), typed, team, position};
}

bool ConfirmManualEntry(Prompter& prompts, bool sortedByName) {
    // With a name-sorted list a duplicate is easy to spot, so the question is asked only for other
    // orders.
    if (sortedByName) {
        return true;
    }
    return prompts.Confirm(QStringLiteral("Player list is not sorted by name, are you sure the "
                                          "player you want to add is not already present?"),
                           QStringLiteral("Add Player"), true);
}

// A position is offered only when the options leave it open: QB when TeamQB is 0, RB when TeamRB
// isn't "Y", WR and TE when TeamWR isn't "Y", K when TeamKicker is 0. The three defensive
// positions are always offered. AddManualPlayer takes each entry's first two characters as the
// position code, hence "K " with a space.
QStringList ManualEntryPositions(const LeagueOptions& o) {
    QStringList positions;
    if (o.TeamQB == 0) {
        positions << QStringLiteral("QB-Quarterback");
    }
    if (o.TeamRB != u"Y") {
        positions << QStringLiteral("RB-Running Back");
    }
    if (o.TeamWR != u"Y") {
        positions << QStringLiteral("WR-Wide Receiver") << QStringLiteral("TE-Tight End");
    }
    if (o.TeamKicker == 0) {
        positions << QStringLiteral("K -Kicker");
    }
    positions << QStringLiteral("DL-Defensive Lineman") << QStringLiteral("DB-Defensive Back")
              << QStringLiteral("LB-Linebacker");
    return positions;
}

QString ByeMenuTextFor(const League& league, const std::optional<DraftPlayer>& p) {
    const int team = p ? FindNflTeam(p->Team) : -1;
    // No player, or a team code FindNflTeam doesn't place among the NflTeamCount teams, gives the
    // unassigned text.
    if (team < 0 || team >= NflTeamCount) {
        return QStringLiteral("This player is not assigned to a team.");
    }
    const ByeWeeks byes = ReadByeWeekSetting(league.Sess().Settings.ByeWeek);
    return QStringLiteral("Bye Week =") + Str(int64_t(byes.Week[std::size_t(team)])) +
           ByeWeekText(byes, p->Team, league.Options.StartWeekOffset);
}

// Reads every team record first, so a failed read returns false before anything is written. Every
// week of each roster is reset to empty slots carrying the rollover flag. A team's n-th drafted
// pick then goes into slot n of every week. On a write failure it returns false and shows no
// message.
bool CompleteDraftRosters(League& league, Prompter& prompts, int teams, int rounds,
                          const std::function<QString(int key)>& nameOf) {
    teams = std::clamp(teams, 0, DraftRecord::Picks);
    std::vector<TeamRecord> records(static_cast<std::size_t>(teams));
    for (int t = 1; t <= teams; ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return false;
        }
    }
    // The new-player flag each slot gets, "1" when the league rolls new players over and "0"
    // otherwise.
    const QString rollover =
        league.Options.RolloverNewPlayers != 0 ? QStringLiteral("1") : QStringLiteral("0");
    QStringList leftOut;
    for (int t = 1; t <= teams; ++t) {
        TeamRecord& team = records[std::size_t(t - 1)];
        for (WeekRoster& week : team.Rosters) {
            for (RosterSlot& slot : week) {
                // Every slot is reset first, so players left from an old roster don't stay beside
                // the drafted ones.
                slot = RosterSlot{QStringLiteral("    "),
                                  QStringLiteral(" "),
                                  rollover,
                                  QStringLiteral(" "),
                                  rollover,
                                  0};
            }
        }
        const std::vector<DraftedPick> picks = TeamDraftedPicks(league.Draft, teams, rounds, t);
        for (std::size_t n = 0; n < picks.size(); ++n) {
            // Picks past the 30th are named in a later warning instead of placed. A team with 32
            // picks fills slots 0..29 and lists its last two.
            if (n >= std::size_t(MaxDraftedPlayers)) {
                leftOut << nameOf(picks[n].Player) + QStringLiteral(" (") +
                               league.TeamName(t).trimmed() + u')';
                continue;
            }
            for (WeekRoster& week : team.Rosters) {
                week[n].RecordKey = RecordKeyText(picks[n].Player);
            }
        }
    }
    // The draft record, marked completed, and every roster are one
    // operation: all of them or none, also when the program is stopped part
    // of the way.
    if (!league.WriteAsOneOperation(
            [&] { return league.PutRecord(19) && league.PutTeamRecords(records); })) {
        return false;
    }
    if (!leftOut.isEmpty()) {
        prompts.Show(QStringLiteral("A roster holds at most 30 players. These players were not "
                                    "placed on a roster: ") +
                         leftOut.join(QStringLiteral(", ")),
                     Title(), MessageIcon::Warning);
    }
    prompts.Show(QStringLiteral("Congratulations! You have successfully completed your draft and "
                                "all team rosters are now set up."),
                 Title());
    return true;
}

// Holds references only: the league, player file, prompter and chooser must outlive the run.
DraftRun::DraftRun(League& league, PlayerFile& players, Prompter& prompts, DraftChooser& chooser)
    : league_(league), players_(players), prompts_(prompts), chooser_(chooser) {}

const DraftRecord& DraftRun::Record() const {
    return league_.Draft;
}

// Reads one field of a pick: Owner, Player or Preassigned.
int DraftRun::Item(PickPlace place, int item) const {
    return league_.Draft.Draft(place.Round, place.Pick, item);
}

void DraftRun::SetItem(PickPlace place, int item, int32_t value) {
    league_.Draft.SetDraft(place.Round, place.Pick, item, value);
}

int DraftRun::DuplicateMax() const {
    // As the options screen reads it: at least two teams, at most all.
    const int max = league_.Options.DuplicateMax;
    // Depends on teams_, so Open or Continue must have run. A setting of 0 or 1 gives 2; a setting
    // of 5 in a 4-team league gives 4.
    return max <= 1 ? 2 : std::min(max, teams_);
}

QString DraftRun::TeamName(int team) const {
    return league_.TeamName(team).trimmed();
}

int DraftRun::ClockLength() const {
    const LeagueOptions& o = league_.Options;
    // Seconds on the clock. For example, 0 h 1 m 30 s gives 90, and a negative total becomes 0.
    return std::max(0, o.DraftHours * 3600 + o.DraftMinutes * 60 + o.DraftSeconds);
}

std::optional<PickPlace> DraftRun::NextOpen(PickPlace after) const {
    // The first place after `after`, in draft order, that isn't pre-assigned. It may already hold
    // a player, as after a resume. Past the last place the result is empty.
    for (int i = Index(after) + 1; i < rounds_ * teams_; ++i) {
        if (Item(PlaceAt(i), DraftRecord::Preassigned) != -1) {
            return PlaceAt(i);
        }
    }
    return std::nullopt;
}

std::optional<PickPlace> DraftRun::PreviousOpen(PickPlace before) const {
    // The min keeps a place past the last pick, such as the {round, pick + 1} that Finish and
    // Reverse pass, from starting the backward scan beyond the end.
    for (int i = std::min(Index(before), rounds_ * teams_) - 1; i >= 0; --i) {
        if (Item(PlaceAt(i), DraftRecord::Preassigned) != -1) {
            return PlaceAt(i);
        }
    }
    return std::nullopt;
}

int DraftRun::Holders(int key) const {
    int count = 0;
    for (int i = 0; i < rounds_ * teams_; ++i) {
        // Counts the places holding this key, including pre-assigned ones.
        count += Item(PlaceAt(i), DraftRecord::Player) == key ? 1 : 0;
    }
    return count;
}

std::optional<DraftPlayer> DraftRun::FindPlayer(int key) const {
    const auto it = known_.find(key);
    if (it == known_.end()) {
        return std::nullopt;
    }
    return it->second;
}

int32_t DraftRun::Salary(int key) const {
    // A key missing from the index, or a record that can't be read, counts as a salary of 0.
    const int entry = players_.FindEntry(ColumnRecordKey, RecordKeyText(key));
    if (entry < 0) {
        return 0;
    }
    const std::optional<PlayerRecord> record =
        players_.ReadRecordAt(players_.PlayerIndex()[std::size_t(entry)].RecordNumber);
    return record ? record->Salary : 0;
}

bool DraftRun::BuildAvailable() {
    // Also refills known_, so every player in eligible_ can be found by key.
    eligible_ = DraftablePlayers(league_.Options, players_, known_);
    return true;
}

std::vector<AvailableRow> DraftRun::Available() const {
    std::map<int, int> holders;
    // Counts how many picks already hold each player, pre-assigned ones included.
    for (int i = 0; i < rounds_ * teams_; ++i) {
        const int key = Item(PlaceAt(i), DraftRecord::Player);
        if (key > 0) {
            ++holders[key];
        }
    }
    const int duplicates = league_.Options.DuplicatePlayers;
    // DuplicatePlayers 1 allows DuplicateMax holders, 2 allows two, and any other value allows
    // one. Under 2, a player picked once stays listed and is marked; a second pick removes him.
    const int max = duplicates == 1 ? DuplicateMax() : duplicates == 2 ? 2 : 1;
    std::vector<AvailableRow> rows;
    for (const DraftPlayer& p : eligible_) {
        const auto it = holders.find(p.Key);
        const int held = it == holders.end() ? 0 : it->second;
        if (held < max) {
            rows.push_back({p, held > 0});
        }
    }
    return rows;
}

std::vector<int> DraftRun::KeysByName(const QString& name) const {
    std::vector<int> keys;
    for (const AvailableRow& row : Available()) {
        // Only available players match, compared case-insensitively against the trimmed name.
        // Several keys come back when players share a name.
        if (row.Player.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            keys.push_back(row.Player.Key);
        }
    }
    return keys;
}

DraftRun::Stage DraftRun::Open() {
    stage_ = Stage::Closed;
    teams_ = std::clamp<int>(league_.Options.NumberOfTeams, 0, DraftRecord::Picks);
    rounds_ = std::clamp<int>(league_.Options.DraftRounds, 0, DraftRecord::Rounds);
    DraftRecord& d = league_.Draft;
    // A completed draft can only be restarted. If the user declines, the run stays Closed and
    // nothing changes.
    if (d.CurrentRound == DraftRecord::Completed) {
        const Message ask{QStringLiteral("It appears that you have already completed the draft "
                                         "for this league. Do you wish to restart the draft for "
                                         "this league?"),
                          QStringLiteral("Draft Completed"),
                          MessageIcon::Question,
                          MessageButtons::YesNo,
                          Answer::No,
                          {}};
        if (prompts_.Ask(ask) != Answer::Yes) {
            return stage_;
        }
        // Restarting clears every drafted and pre-assigned player in the whole record but keeps
        // the owners.
        d.CurrentRound = 1;
        d.CurrentPick = 1;
        for (int r = 1; r <= DraftRecord::Rounds; ++r) {
            for (int p = 1; p <= DraftRecord::Picks; ++p) {
                d.SetDraft(r, p, DraftRecord::Player, 0);
                d.SetDraft(r, p, DraftRecord::Preassigned, 0);
            }
        }
    }
    // Empty means Prepare has already shown why the draft can't run. False means a draft in
    // progress, which waits at Resume for AskResume.
    const std::optional<bool> fresh = Prepare();
    if (!fresh) {
        return stage_;
    }
    if (!*fresh) {
        stage_ = Stage::Resume;
        return stage_;
    }
    // A new draft starts from the order alone.
    for (int r = 1; r <= DraftRecord::Rounds; ++r) {
        for (int p = 1; p <= DraftRecord::Picks; ++p) {
            d.SetDraft(r, p, DraftRecord::Player, 0);
            d.SetDraft(r, p, DraftRecord::Preassigned, 0);
        }
    }
    // Protect needs eligible_, built by Prepare, and marks protected players as pre-assigned.
    // RemoveFromActive then adds their rows to prior_, so prior_ is emptied between the two.
    Protect();
    prior_.clear();
    RemoveFromActive();
    const std::optional<PickPlace> first = NextOpen({0, teams_});
    // No open place means Protect filled every pick, and the run stays Closed.
    if (!first) {
        prompts_.Show(QStringLiteral("Warning! All draft picks have been pre-assigned. There is "
                                     "no need to perform a draft!"),
                      Title());
        return stage_;
    }
    current_ = *first;
    lastPick_.clear();
    SyncPosition();
    stage_ = Stage::Drafting;
    return stage_;
}

DraftRun::Stage DraftRun::Continue() {
    stage_ = Stage::Closed;
    // Only an empty Prepare stops here. A stored position of round 1, pick 1 continues as well.
    if (league_.Draft.CurrentRound == DraftRecord::Completed || !Prepare()) {
        return stage_;
    }
    current_ = stored_;
    // A pre-assigned pick is never on the clock, and a pick already made is
    // past (a record written before the next pick was stored); after the
    // last pick of the draft the draft stands at its end.
    bool atEnd = false;
    if (Item(current_, DraftRecord::Preassigned) == -1 ||
        Item(current_, DraftRecord::Player) != 0) {
        const std::optional<PickPlace> next = NextOpen(current_);
        if (next) {
            current_ = *next;
        } else if (Item(current_, DraftRecord::Preassigned) == -1) {
            const std::optional<PickPlace> last = PreviousOpen(current_);
            // No open place before it, or an empty one, means the stored position isn't a finished
            // last pick. The run stays Closed.
            if (!last || Item(*last, DraftRecord::Player) == 0) {
                return stage_;
            }
            current_ = *last;
            atEnd = true;
        } else {
            atEnd = true;
        }
    }
    // Clears every open pick from the place on the clock onward. At the end, the last pick made is
    // kept.
    RebuildPrior(atEnd);
    SyncPosition();
    stage_ = Stage::Drafting;
    return stage_;
}

// Returns empty after showing why the draft can't run, true when the stored position is round 1,
// pick 1, and false for a draft to resume. A stored round or pick out of range is reset to 1
// before it is read.
std::optional<bool> DraftRun::Prepare() {
    teams_ = std::clamp<int>(league_.Options.NumberOfTeams, 0, DraftRecord::Picks);
    rounds_ = std::clamp<int>(league_.Options.DraftRounds, 0, DraftRecord::Rounds);
    DraftRecord& d = league_.Draft;
    if (d.CurrentRound < 1 || d.CurrentRound > rounds_) {
        d.CurrentRound = 1;
    }
    if (d.CurrentPick < 1 || d.CurrentPick > teams_) {
        d.CurrentPick = 1;
    }
    stored_ = {d.CurrentRound, d.CurrentPick};
    // Every place of the order needs an owner. With no teams or rounds the loop still runs once,
    // so round 1, pick 1 is reported.
    for (int i = 0; i < std::max(1, rounds_ * teams_); ++i) {
        const PickPlace place = teams_ > 0 ? PlaceAt(i) : PickPlace{1, 1};
        if (teams_ == 0 || rounds_ == 0 || Item(place, DraftRecord::Owner) == 0) {
            prompts_.Show(QStringLiteral("Warning! Draft order information is missing (round") +
                              Str(int64_t(place.Round)) + QStringLiteral(" and pick") +
                              Str(int64_t(place.Pick)) +
                              QStringLiteral(")  Please correct this before continuing with the "
                                             "draft."),
                          Title(), MessageIcon::Error);
            return std::nullopt;
        }
    }
    if (players_.PlayerIndex().empty()) {
        prompts_.Show(QStringLiteral("There are no NFL players present! Please use Load NFL File "
                                     "to initialize the NFL Player file."),
                      Title());
        return std::nullopt;
    }
    BuildAvailable();
    return stored_ == PickPlace{1, 1};
}

void DraftRun::SyncPosition() {
    // Once completed, both fields hold DraftRecord::Completed, which Open and Continue test for.
    league_.Draft.CurrentRound = int16_t(completed_ ? DraftRecord::Completed : current_.Round);
    league_.Draft.CurrentPick = int16_t(completed_ ? DraftRecord::Completed : current_.Pick);
}

bool DraftRun::WriteDraft() {
    // The position is synced first, so the record written names the pick now on the clock.
    SyncPosition();
    return league_.PutRecord(19);
}

// Reads week 0 of every roster. If any slot is filled and the user agrees, each draftable player
// in the first min(rounds_, RosterSlots) slots is placed on his team's first or last open pick and
// marked pre-assigned. Slots are taken slot by slot across all teams.
void DraftRun::Protect() {
    std::vector<TeamRecord> records(static_cast<std::size_t>(teams_));
    bool anyone = false;
    for (int t = 1; t <= teams_; ++t) {
        if (!league_.GetRecord(t, records[std::size_t(t - 1)])) {
            // A failed read protects nobody, and the draft starts with every pick open.
            return;
        }
        for (const RosterSlot& slot : records[std::size_t(t - 1)].Rosters[0]) {
            anyone = anyone || !slot.IsEmpty();
        }
    }
    if (!anyone ||
        !prompts_.Confirm(QStringLiteral("There are players currently present on one or more "
                                         "fantasy teams. Should these players be protected and "
                                         "remain on the current fantasy team(s)?"),
                          QStringLiteral("Start Draft"))) {
        return;
    }
    const bool first = prompts_.Confirm(
        QStringLiteral("You now have the option to assign these protected players to either the "
                       "first picks of those teams, or to the last picks. Should these protected "
                       "players be assigned to the first draft picks for the team? Answering No "
                       "will assign the players to the ending draft picks."),
        QStringLiteral("Assign to Begin/End"));
    const int slots = std::min(rounds_, int(RosterSlots));
    for (int s = 0; s < slots; ++s) {
        for (int t = 1; t <= teams_; ++t) {
            const RosterSlot& slot = records[std::size_t(t - 1)].Rosters[0][std::size_t(s)];
            if (slot.IsEmpty()) {
                continue;
            }
            const int key = slot.RecordKey.trimmed().toInt();
            const bool listed = std::any_of(eligible_.begin(), eligible_.end(),
                                            [key](const DraftPlayer& p) { return p.Key == key; });
            // A player missing from the draftable list stays off the draft, unprotected.
            if (!listed) {
                continue;
            }
            // AddToDraftOrder: a team without a free pick keeps him unprotected.
            const int count = rounds_ * teams_;
            for (int n = 0; n < count; ++n) {
                // Scans from the front or the back of the draft order. With 3 rounds of 4 teams, n
                // = 0 is place 0 when `first` is set and place 11 otherwise.
                const PickPlace place = PlaceAt(first ? n : count - 1 - n);
                if (Item(place, DraftRecord::Owner) == t && Item(place, DraftRecord::Player) == 0) {
                    SetItem(place, DraftRecord::Player, key);
                    SetItem(place, DraftRecord::Preassigned, -1);
                    // Only one pick per player. If the team has no free pick left, he stays
                    // unprotected.
                    break;
                }
            }
        }
    }
}

void DraftRun::RemoveFromActive() {
    for (int i = 0; i < rounds_ * teams_; ++i) {
        const PickPlace place = PlaceAt(i);
        // Only pre-assigned places are listed, and their rows come first, before any pick made
        // this session.
        if (Item(place, DraftRecord::Preassigned) != -1) {
            continue;
        }
        const int key = Item(place, DraftRecord::Player);
        const bool listed = std::any_of(eligible_.begin(), eligible_.end(),
                                        [key](const DraftPlayer& p) { return p.Key == key; });
        if (listed) {
            // Every eligible player is also in known_, which the dereference relies on.
            prior_.push_back({place, false, *FindPlayer(key)});
        }
    }
}

void DraftRun::RebuildPrior(bool atEnd) {
    // Every open place from current_ on loses its player, skips included. At the end the loop
    // starts one place later, so the last pick is kept. Pre-assigned places are left as they are.
    for (int i = Index(current_) + (atEnd ? 1 : 0); i < rounds_ * teams_; ++i) {
        if (Item(PlaceAt(i), DraftRecord::Preassigned) != -1) {
            SetItem(PlaceAt(i), DraftRecord::Player, 0);
        }
    }
    prior_.clear();
    for (int i = 0; i < rounds_ * teams_; ++i) {
        const PickPlace place = PlaceAt(i);
        const int key = Item(place, DraftRecord::Player);
        if (key == -1) {
            // A skipped pick stores -1 and gets a row with no player.
            prior_.push_back({place, true, {}});
        } else if (key > 0) {
            prior_.push_back(
                {place, false, FindPlayer(key).value_or(DraftPlayer{key, {}, {}, {}})});
        }
    }
    // The last-pick text shows the open place before current_. At the end it shows current_
    // itself, the final pick.
    const std::optional<PickPlace> before = atEnd ? current_ : PreviousOpen(current_);
    lastPick_ = before ? PickedText(*before) : QString();
}

bool DraftRun::AtEnd() const {
    // True when the place on the clock already holds a player and no open place follows, the state
    // Continue leaves after the last pick.
    return stage_ == Stage::Drafting && teams_ > 0 && Item(current_, DraftRecord::Player) != 0 &&
           !NextOpen(current_);
}

bool DraftRun::AskResume() {
    // Resume keeps the stage at Resume whenever it refuses, so the chooser is asked again until it
    // gives a valid place or is cancelled.
    while (stage_ == Stage::Resume) {
        const std::optional<PickPlace> point = chooser_.ResumePoint(stored_);
        if (!point) {
            stage_ = Stage::Closed;
            return false;
        }
        Resume(point->Round, point->Pick);
    }
    return stage_ == Stage::Drafting;
}

QString DraftRun::PickedText(PickPlace place) const {
    const int key = Item(place, DraftRecord::Player);
    const QString team = TeamName(Item(place, DraftRecord::Owner));
    if (key == -1) {
        return QStringLiteral("Draft Pick Skipped - ") + team;
    }
    // A key of 0, or one that isn't known, gives empty text.
    const std::optional<DraftPlayer> p = key > 0 ? FindPlayer(key) : std::nullopt;
    if (!p) {
        return {};
    }
    return p->Name + u' ' + p->Team + u' ' + p->Pos + QStringLiteral("  ") + team + u' ';
}

bool DraftRun::Resume(int round, int pick) {
    // Only places up to the stored one are allowed. With a stored place of {3, 5}, {2, 9} and {3,
    // 5} pass, {3, 6} is refused with a message, and {4, 1} is refused silently.
    if (stage_ != Stage::Resume || round < 1 || round > stored_.Round || pick < 1 ||
        pick > teams_) {
        return false;
    }
    if (round == stored_.Round && pick > stored_.Pick) {
        prompts_.Show(QStringLiteral("Can't resume draft at this pick for this round!.  Pick for "
                                     "this round must be less than or equal to") +
                          Str(int64_t(stored_.Pick)),
                      Title());
        return false;
    }
    // A pre-assigned pick is never on the clock, so resuming there is refused.
    if (Item({round, pick}, DraftRecord::Preassigned) == -1) {
        prompts_.Show(QStringLiteral("This round and pick is for a pre-assigned player. Can't "
                                     "resume draft at this pick for this round!."),
                      Title());
        return false;
    }
    current_ = {round, pick};
    // Clearing every open pick from the chosen place onward makes the draft go on from there.
    RebuildPrior(false);
    SyncPosition();
    stage_ = Stage::Drafting;
    return true;
}

bool DraftRun::Pick(int key) {
    if (stage_ != Stage::Drafting || AtEnd()) {
        return false;
    }
    const std::vector<AvailableRow> rows = Available();
    // Only a player Available lists may be picked, which applies the league's duplicate limit.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [key](const AvailableRow& r) { return r.Player.Key == key; });
    if (row == rows.end()) {
        return false;
    }
    const int team = OnClockTeam();
    // The same player twice on one team is refused under every duplicate setting.
    for (int i = 0; i < rounds_ * teams_; ++i) {
        if (Item(PlaceAt(i), DraftRecord::Player) == key &&
            Item(PlaceAt(i), DraftRecord::Owner) == team) {
            prompts_.Show(QStringLiteral("This player is already on this team!"), kDuplicateTitle,
                          MessageIcon::Warning);
            return false;
        }
    }
    // With setting 2, a player who is already held may go only to a team in the other conference.
    if (league_.Options.DuplicatePlayers == 2 && row->Marked) {
        for (int i = 0; i < rounds_ * teams_; ++i) {
            const int owner = Item(PlaceAt(i), DraftRecord::Owner);
            if (Item(PlaceAt(i), DraftRecord::Player) == key &&
                Conference(league_.Options, owner) == Conference(league_.Options, team)) {
                prompts_.Show(QStringLiteral("This player is already on team ") + TeamName(owner) +
                                  u'!',
                              kDuplicateTitle, MessageIcon::Warning);
                return false;
            }
        }
    }
    if (league_.Options.UseSalaryCap != 0) {
        // The total includes the new player's salary. Past the cap, the pick goes ahead only if
        // the user confirms.
        const int64_t total = int64_t(Salary(key)) + SalaryTotal(team);
        const int64_t cap = league_.Options.SalaryCapAmount;
        if (total > cap && !prompts_.Confirm(SalaryCapQuestion(total - cap),
                                             QStringLiteral("Salary Cap Violation"))) {
            return false;
        }
    }
    const DraftPlayer& p = row->Player;
    lastPick_ =
        p.Name + u' ' + p.Team + u' ' + p.Pos + QStringLiteral("  ") + TeamName(team) + u' ';
    const PickPlace made = current_;
    SetItem(made, DraftRecord::Player, key);
    prior_.push_back({made, false, p});
    // The next place is taken before the write, so the stored position names the next pick. On the
    // last pick current_ stays put and Finish decides.
    const std::optional<PickPlace> next = NextOpen(made);
    if (next) {
        current_ = *next;
    }
    WriteDraft();
    if (!next) {
        Finish();
    }
    return true;
}

void DraftRun::SkipOwner(bool clockExpired) {
    if (stage_ != Stage::Drafting || AtEnd()) {
        return;
    }
    // SkipChoice gets 0 when the clock ran out and 1 otherwise.
    const int choice = chooser_.SkipChoice(clockExpired ? 0 : 1);
    if (choice == 1) {
        // Swaps the owners of this pick and the next open one. If team 3 holds {2, 4} and team 7
        // holds {2, 5}, team 7 goes on the clock at {2, 4}.
        const std::optional<PickPlace> next = NextOpen(current_);
        if (!next) {
            prompts_.Show(QStringLiteral("This is the last pick of the draft, this pick can not be "
                                         "moved."),
                          Title());
            return;
        }
        const int owner = Item(current_, DraftRecord::Owner);
        SetItem(current_, DraftRecord::Owner, Item(*next, DraftRecord::Owner));
        SetItem(*next, DraftRecord::Owner, owner);
    } else if (choice == 2) {
        const PickPlace skipped = current_;
        // A skip is stored as -1 in the player field. It is written with the next pick or at Stop,
        // not here.
        SetItem(skipped, DraftRecord::Player, -1);
        prior_.push_back({skipped, true, {}});
        lastPick_ = QStringLiteral("Pick Skipped - ") + TeamName(Item(skipped, DraftRecord::Owner));
        const std::optional<PickPlace> next = NextOpen(skipped);
        if (next) {
            current_ = *next;
            SyncPosition();
        } else {
            Finish();
        }
    }
}

void DraftRun::Finish() {
    const Message ask{QStringLiteral("You are now at the end of your draft. You now have an "
                                     "opportunity to reverse the last pick made. Do you wish to "
                                     "go back to the previous pick (answering No will finalize "
                                     "your draft)."),
                      QStringLiteral("Finalize Draft"),
                      MessageIcon::Question,
                      MessageButtons::YesNo,
                      Answer::No,
                      {}};
    // Passing one place past current_ makes the backward search reach current_ itself, so Yes
    // reverses the final pick. If no pick can be reversed, the draft completes anyway.
    if (prompts_.Ask(ask) == Answer::Yes && ReverseFrom({current_.Round, current_.Pick + 1})) {
        return;
    }
    completed_ = true;
    // With completed_ set, Stop writes the rosters.
    Stop();
}

bool DraftRun::ReverseFrom(PickPlace from) {
    // Pre-assigned places are passed over, so a protected player is never reversed.
    const std::optional<PickPlace> previous = PreviousOpen(from);
    if (!previous) {
        prompts_.Show(QStringLiteral("No previous pick found to reverse!"), kReverseTitle);
        return false;
    }
    current_ = *previous;
    SetItem(current_, DraftRecord::Player, 0);
    WriteDraft();
    // The reversed pick's own row, wherever a sort or a resume has put it.
    prior_.erase(std::remove_if(prior_.begin(), prior_.end(),
                                [this](const PriorRow& r) { return r.Place == current_; }),
                 prior_.end());
    const std::optional<PickPlace> before = PreviousOpen(current_);
    lastPick_ = before ? PickedText(*before) : QString();
    return true;
}

bool DraftRun::Reverse() {
    if (stage_ != Stage::Drafting ||
        !prompts_.Confirm(QStringLiteral("Are you sure you want to go back to the previous pick?"),
                          kReverseTitle)) {
        return false;
    }
    // At the end the last pick itself goes back.
    return ReverseFrom(AtEnd() ? PickPlace{current_.Round, current_.Pick + 1} : current_);
}

std::optional<int> DraftRun::ChooseTeamToView() {
    const std::optional<int> team =
        chooser_.ChooseTeam(QStringLiteral("Select team to be viewed."));
    // A cancel, or a team outside 1..teams_, gives an empty result.
    if (!team || *team < 1 || *team > teams_) {
        return std::nullopt;
    }
    return team;
}

bool DraftRun::TradePicks() {
    if (stage_ != Stage::Drafting) {
        return false;
    }
    const auto choose = [this](const QString& prompt) -> std::optional<int> {
        const std::optional<int> team = chooser_.ChooseTeam(prompt);
        if (!team || *team < 1 || *team > teams_) {
            return std::nullopt;
        }
        return team;
    };
    const std::optional<int> first =
        choose(QStringLiteral("Select first team that will be participating in this trade."));
    if (!first) {
        return false;
    }
    // Asks for the second team again until it differs from the first, or until the chooser is
    // cancelled.
    for (;;) {
        const std::optional<int> second =
            choose(QStringLiteral("Select second team that will be participating in this trade."));
        if (!second) {
            return false;
        }
        if (TradeTeamsDiffer(*first, *second)) {
            chooser_.TradePanel(*this, *first, *second);
            return true;
        }
    }
}

bool DraftRun::TradeTeamsDiffer(int first, int second) const {
    if (first == second) {
        prompts_.Show(QStringLiteral("Please select a different team to trade with."),
                      QStringLiteral("Trade"));
        return false;
    }
    return true;
}

bool DraftRun::Trade(int first, int second, const std::vector<PickPlace>& firstPicks,
                     const std::vector<PickPlace>& secondPicks) {
    if (stage_ != Stage::Drafting || first < 1 || first > teams_ || second < 1 || second > teams_ ||
        !TradeTeamsDiffer(first, second)) {
        return false;
    }
    const auto owned = [this](const std::vector<PickPlace>& picks, int team) {
        // Every listed place must be in range and owned now by the team that gives it up. If any
        // isn't, nothing changes.
        return std::all_of(picks.begin(), picks.end(), [this, team](PickPlace p) {
            return p.Round >= 1 && p.Round <= rounds_ && p.Pick >= 1 && p.Pick <= teams_ &&
                   Item(p, DraftRecord::Owner) == team;
        });
    };
    if (!owned(firstPicks, first) || !owned(secondPicks, second)) {
        return false;
    }
    if (firstPicks.empty() && secondPicks.empty()) {
        prompts_.Show(QStringLiteral("There are no picks selected to be traded. Check picks to be "
                                     "traded before clicking Perform Trade."),
                      QStringLiteral("No Picks Selected"));
        return false;
    }
    const int a = int(TradeList(first).size());
    const int b = int(TradeList(second).size());
    const int x = int(firstPicks.size());
    const int y = int(secondPicks.size());
    int over = 0;
    int overTeam = 0;
    // A team's pick count after the trade is its count, plus what it gets, minus what it gives. If
    // the first team holds 29, gives 1 and gets 3, it ends at 31, over by 1. The second team is
    // checked only when the first isn't over.
    if (a + y - x > MaxDraftedPlayers) {
        over = a + y - x - MaxDraftedPlayers;
        overTeam = first;
    } else if (b + x - y > MaxDraftedPlayers) {
        over = b + x - y - MaxDraftedPlayers;
        overTeam = second;
    }
    if (overTeam != 0) {
        prompts_.Show(QStringLiteral("This transaction will cause ") + TeamName(overTeam) +
                          QStringLiteral(" to exceed the player limit of 30 by ") +
                          Str(int64_t(over)) +
                          QStringLiteral(" player(s).\nThis trade can not be completed."),
                      QStringLiteral("Player Limit Exceeded"));
        return false;
    }
    // Owners change only, so picks already made move with their players.
    for (const PickPlace p : firstPicks) {
        SetItem(p, DraftRecord::Owner, second);
    }
    for (const PickPlace p : secondPicks) {
        SetItem(p, DraftRecord::Owner, first);
    }
    return true;
}

std::optional<int> DraftRun::ManualEntry(const QString& name, const QString& teamChoice,
                                         const QString& positionChoice) {
    const std::optional<DraftPlayer> p =
        AddManualPlayer(players_, prompts_, name, teamChoice, positionChoice);
    if (!p) {
        return std::nullopt;
    }
    // Added to known_ and eligible_ as well as the file, and re-sorted, so the new player is
    // listed in name order and can be drafted at once.
    known_[p->Key] = *p;
    eligible_.push_back(*p);
    SortByName(eligible_);
    return p->Key;
}

bool DraftRun::ManualEntryAllowed(bool sortedByName) {
    return ConfirmManualEntry(prompts_, sortedByName);
}

QStringList DraftRun::ManualPositions() const {
    return ManualEntryPositions(league_.Options);
}

QString DraftRun::ByeMenuText(int key) const {
    return ByeMenuTextFor(league_, FindPlayer(key));
}

bool DraftRun::Stop() {
    // Closing a run that is already Closed always succeeds.
    if (stage_ == Stage::Closed) {
        return true;
    }
    // A stop after the last pick is the draft's completion.
    if (AtEnd()) {
        completed_ = true;
    }
    if (completed_) {
        SyncPosition();
        if (!Complete()) {
            // Nothing was written: the draft stays open on its last pick,
            // to be completed again.
            completed_ = false;
            SyncPosition();
            return false;
        }
        // Marks the session's data as changed.
        league_.Sess().DataChanged = true;
        stage_ = Stage::Closed;
        return true;
    }
    // Round 1, pick 1 on the clock means no pick has been made yet, so no question is asked.
    if (current_ == PickPlace{1, 1}) {
        // Nothing was drafted: what this session placed is dropped.
        league_.GetRecord(19);
        stage_ = Stage::Closed;
        return true;
    }
    if (!prompts_.Confirm(QStringLiteral("Your draft is not completed. Are you sure you wish to "
                                         "exit?"),
                          Title())) {
        return false;
    }
    // An unfinished draft is written with its position, so Continue can pick it up later.
    WriteDraft();
    league_.Sess().DataChanged = true;
    stage_ = Stage::Closed;
    return true;
}

bool DraftRun::Complete() {
    // A player missing from known_ is named by his key text in the left-out warning.
    return CompleteDraftRosters(league_, prompts_, teams_, rounds_, [this](int key) {
        const std::optional<DraftPlayer> p = FindPlayer(key);
        return p ? p->Name : RecordKeyText(key);
    });
}

int DraftRun::OnClockTeam() const {
    return Item(current_, DraftRecord::Owner);
}

QString DraftRun::RoundText() const {
    return QStringLiteral("Round =") + Str(int64_t(current_.Round));
}

QString DraftRun::PickText() const {
    return QStringLiteral("Pick     =") + Str(int64_t(current_.Pick));
}

QString DraftRun::TeamTitle() const {
    QString name = league_.TeamName(OnClockTeam()).trimmed();
    // Qt reads a single & in a label as a mnemonic marker, so it is doubled to be shown.
    return name.replace(u'&', QStringLiteral("&&"));
}

QString DraftRun::OnDeckText() const {
    const std::optional<PickPlace> next = NextOpen(current_);
    if (!next) {
        return QStringLiteral("Last Pick of the Draft");
    }
    return QStringLiteral("On Deck: ") + TeamName(Item(*next, DraftRecord::Owner));
}

QString DraftRun::LastPickText() const {
    return lastPick_.isEmpty() ? QString() : QStringLiteral("Last Pick: ") + lastPick_;
}

QString DraftRun::FantasyTeamOf(const PriorRow& row) const {
    return TeamName(Item(row.Place, DraftRecord::Owner));
}

std::vector<TeamPickLine> DraftRun::PicksOfTeamBefore(int team, int end) const {
    std::vector<TeamPickLine> lines;
    for (int i = 0; i < end; ++i) {
        const PickPlace place = PlaceAt(i);
        const int key = Item(place, DraftRecord::Player);
        // Only the first `end` places in draft order are read. Open places are left out, skips
        // become skipped lines, and keys missing from known_ are dropped.
        if (Item(place, DraftRecord::Owner) != team || key == 0) {
            continue;
        }
        if (key == -1) {
            lines.push_back({place, true, {}});
        } else if (const std::optional<DraftPlayer> p = FindPlayer(key)) {
            lines.push_back({place, false, *p});
        }
    }
    return lines;
}

std::vector<TeamPickLine> DraftRun::OnClockPicks() const {
    // The places before current_: the picks the team on the clock has already made.
    return PicksOfTeamBefore(OnClockTeam(), Index(current_));
}

std::array<int, 11> DraftRun::PositionCounts() const {
    std::array<int, 11> counts{};
    const bool flex = league_.Options.FlexTeWr != 0;
    for (const TeamPickLine& line : OnClockPicks()) {
        // Skipped lines, and indexes below 0, count nowhere. FlexTeWr is passed on to
        // PositionIndex.
        const int index = line.Skipped ? -1 : PositionIndex(line.Player.Pos, flex);
        if (index >= 0) {
            ++counts[std::size_t(index)];
        }
    }
    return counts;
}

int64_t DraftRun::SalaryTotal(int team) const {
    int64_t total = 0;
    // Only picks holding a player count. Skipped and open picks add nothing.
    for (const DraftedPick& pick : TeamDraftedPicks(league_.Draft, teams_, rounds_, team)) {
        total += Salary(pick.Player);
    }
    return total;
}

std::vector<TeamPickLine> DraftRun::TeamPicks(int team) const {
    return PicksOfTeamBefore(team, rounds_ * teams_);
}

QString DraftRun::CapLine(int team) const {
    const int64_t cap = league_.Options.SalaryCapAmount;
    const int64_t total = SalaryTotal(team);
    QString line = QStringLiteral("Cap Limit: ") + FormatMoneyHundredths(cap) +
                   QStringLiteral("    Current Cap: ") + FormatMoneyHundredths(total);
    // Amounts are shown through FormatMoneyHundredths. Over the cap the line shows "Over by",
    // otherwise "Under by", including when exactly at the cap.
    if (total > cap) {
        return line + QStringLiteral("    Over by ") + FormatMoneyHundredths(total - cap);
    }
    return line + QStringLiteral("    Under by ") + FormatMoneyHundredths(cap - total);
}

std::vector<std::pair<PickPlace, QString>> DraftRun::TradeList(int team) const {
    std::vector<std::pair<PickPlace, QString>> list;
    // Every place the team owns, drafted, skipped or open. Trade uses the length of this list as
    // the team's pick count.
    for (int i = 0; i < rounds_ * teams_; ++i) {
        const PickPlace place = PlaceAt(i);
        if (Item(place, DraftRecord::Owner) != team) {
            continue;
        }
        const int key = Item(place, DraftRecord::Player);
        QString what = QStringLiteral("(not drafted yet)");
        if (key == -1) {
            what = QStringLiteral("(pick skipped)");
        } else if (key > 0) {
            what = FindPlayer(key).value_or(DraftPlayer{key, RecordKeyText(key), {}, {}}).Name;
        }
        list.emplace_back(place,
                          QStringLiteral("%1  %2  ").arg(place.Round, 2).arg(place.Pick, 2) + what);
    }
    return list;
}

} // namespace kvl
