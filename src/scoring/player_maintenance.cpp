/*
 * Backs the player maintenance screen by checking and normalizing what is typed into a player's
 * boxes, saving or deleting records through the player file's access calls, and re-totalling team
 * units after a player changes. Saving puts the record into players.Buffer before calling
 * PlayerAccess. Deleting first sets Key and Column, then reads the record, then deletes it, so
 * that order matters. Each refusal carries a message, a title, an icon and sometimes the box to
 * focus, for the screen to show. CheckDelete uses the open league's rosters to refuse deleting
 * unit records and rostered players.
 */
#include "scoring/player_maintenance.h"

#include "league/league.h"
#include "league/team_rosters.h"
#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "scoring/stats_import.h"

#include <algorithm>
#include <limits>

namespace kvl {
namespace {

// The first two characters of each entry are its position code, read by PositionOfEntry. The
// kicker's code is "K " with a trailing space, which matches the two-wide padding of Fixed.
const char* const kPlayerPositions[] = {
    "QB - Quarterback", "RB - Running Back",      "WR - Wide Receiver",  "TE - Tight End",
    "K  - Kicker",      "DL - Defensive Lineman", "DB - Defensive Back", "LB - LineBacker",
};
// SavePlayer gives these unit codes an identifier made of the code followed by the team.
const char* const kUnitPositions[] = {"DT - Defense Team", "TO - Offense Team",
                                      "ST - Special Teams"};

// Only trailing spaces and NUL characters are stripped, since fixed-width fields may be padded
// with either; leading spaces stay.
QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == QChar(0))) {
        --end;
    }
    return text.left(end);
}

// Keys are compared as numbers after trimming, so " 12" matches "0012". Text that is not a number
// never matches, and neither does zero, so an empty own key excludes no record.
bool SameKey(const QString& a, const QString& b) {
    bool okA = false;
    bool okB = false;
    const int na = a.trimmed().toInt(&okA);
    const int nb = b.trimmed().toInt(&okB);
    return okA && okB && na == nb && na != 0;
}

// A status above StatusFailure carries its error code offset by StatusFailure, so StatusFailure +
// 5 gives 5; any other status is already the code.
int ErrorCodeOf(int status) {
    return status > StatusFailure ? status - StatusFailure : status;
}

QString AccessFailureText(const char* what, int status) {
    const int code = ErrorCodeOf(status);
    return QString::fromLatin1(what) + Str(int64_t(code)) + QStringLiteral(" - ") +
           StandardErrorDescription(code);
}

// Rolls a player's unit up over every week; false when the unit could not be
// written (said by UpdateTeamPosition).
bool RollUp(Session& session, PlayerFile& players, const QString& position, const QString& team) {
    // Only QB, RB, WR, TE and K players feed a unit; every other position needs nothing, so it
    // counts as success.
    if (!RollsUpIntoUnit(position)) {
        return true;
    }
    return UpdateTeamPosition(session, players, Fixed(position, 2), Fixed(team, 3), 1, PlayerWeeks);
}

} // namespace

// ---- The player's boxes ----------------------------------------------------------

IdEntry EnterPlayerId(const PlayerFile& players, QStringView typed, const QString& idOnEntry,
                      const QString& ownRecordKey) {
    IdEntry entry;
    const double value = Val(typed);
    // A value of 99999.5 or more would round to six digits, so the range stops just below it;
    // negative values are refused.
    if (value < 0 || value >= 99999.5) {
        entry.Refused = Refusal{QString::fromLatin1(IdRangeMessage),
                                QString::fromLatin1(PlayerIdTitle), MessageIcon::None};
        return entry;
    }
    // Rounding is half away from zero, so 42.5 becomes 43 and then "00043"; a zero means no
    // identifier and gives an empty string.
    const int64_t number = RoundHalfAway(value);
    entry.Id = number == 0 ? QString() : QStringLiteral("%1").arg(number, 5, 10, QChar(u'0'));
    // An identifier left as it was on entry is not checked, so a record never refuses its own
    // identifier.
    if (entry.Id != idOnEntry.trimmed() && IdTakenByAnother(players, entry.Id, ownRecordKey)) {
        entry.Refused = Refusal{QString::fromLatin1(IdTakenMessage),
                                QString::fromLatin1(PlayerIdTitle), MessageIcon::None};
    }
    return entry;
}

bool IdTakenByAnother(const PlayerFile& players, const QString& id, const QString& ownRecordKey) {
    const QString wanted = id.trimmed();
    // An empty identifier is never taken, because many players may have none.
    if (wanted.isEmpty()) {
        return false;
    }
    for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
        // The record being edited is skipped by key, so it does not collide with itself.
        if (entry.PlayerId.trimmed() == wanted && !SameKey(entry.RecordKey, ownRecordKey)) {
            return true;
        }
    }
    return false;
}

// Returns hundredths. Blank text is a salary of 0, and std::nullopt means the text is malformed or
// too large.
std::optional<int32_t> ParseSalary(QStringView text) {
    const QString typed = text.trimmed().toString();
    if (typed.isEmpty()) {
        return 0;
    }
    qsizetype at = 0;
    bool negative = false;
    if (typed[0] == u'-' || typed[0] == u'+') {
        negative = typed[0] == u'-';
        ++at;
    }
    // Whole part: digits, with thousands separators between digits.
    int64_t whole = 0;
    bool digits = false;
    for (; at < typed.size(); ++at) {
        const QChar c = typed[at];
        if (c >= u'0' && c <= u'9') {
            whole = whole * 10 + (c.unicode() - u'0');
            digits = true;
            // Checking after each digit stops whole from growing past int32 and then overflowing
            // on the next multiply.
            if (whole > std::numeric_limits<int32_t>::max()) {
                return std::nullopt;
            }
        } else if (c == u',' && digits && at + 1 < typed.size() && typed[at + 1].isDigit()) {
            continue;
        } else {
            break;
        }
    }
    // Fraction: the first two digits are cents, the third rounds them.
    int64_t cents = 0;
    if (at < typed.size() && typed[at] == u'.') {
        ++at;
        int place = 0;
        bool roundUp = false;
        // Only ASCII digits are read. Digits past the third are consumed but ignored: "12.345"
        // gives cents 34, rounded up by the 5 to 35, for 1235.
        for (; at < typed.size() && typed[at].isDigit() && typed[at].unicode() < 128; ++at) {
            const int d = typed[at].unicode() - u'0';
            if (place < 2) {
                cents = cents * 10 + d;
            } else if (place == 2) {
                roundUp = d >= 5;
            }
            digits = true;
            ++place;
        }
        // Short fractions are scaled to two places, so "1.5" gives cents 50 and a total of 150.
        for (; place < 2; ++place) {
            cents *= 10;
        }
        // Rounding may carry into the whole part: "12.995" gives 99 + 1 = 100 cents and a total of
        // 1300.
        cents += roundUp ? 1 : 0;
    }
    // At least one digit is needed somewhere, and nothing may follow: "." fails, while ".5" gives
    // 50.
    if (!digits || at != typed.size()) {
        return std::nullopt;
    }
    const int64_t hundredths = whole * 100 + cents;
    // The limit is checked before the sign is applied, so the accepted range is symmetric around
    // zero.
    if (hundredths > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -hundredths : hundredths);
}

// Every "$" is removed from the formatted amount, for a box that shows the plain figure.
QString SalaryText(int32_t hundredths) {
    return FormatMoneyHundredths(hundredths).remove(u'$');
}

// ---- Positions and units ---------------------------------------------------------

QStringList PlayerPositionEntries() {
    QStringList entries;
    for (const char* entry : kPlayerPositions) {
        entries << QString::fromLatin1(entry);
    }
    return entries;
}

QStringList UnitPositionEntries() {
    QStringList entries;
    for (const char* entry : kUnitPositions) {
        entries << QString::fromLatin1(entry);
    }
    return entries;
}

// The code is the entry's first two characters, padded to two.
QString PositionOfEntry(const QString& entry) {
    return Fixed(entry.left(2), 2);
}

// Looks through player positions, then unit positions; a code matching no entry gives an empty
// string.
QString PositionEntry(const QString& position) {
    const QString code = Fixed(position, 2);
    for (const QString& entry : PlayerPositionEntries() + UnitPositionEntries()) {
        if (PositionOfEntry(entry) == code) {
            return entry;
        }
    }
    return {};
}

bool IsPlayerPosition(const QString& position) {
    const QString code = Fixed(position, 2);
    for (const char* entry : kPlayerPositions) {
        if (PositionOfEntry(QString::fromLatin1(entry)) == code) {
            return true;
        }
    }
    return false;
}

// Team table entries are right-trimmed of their padding.
QStringList TeamEntries() {
    QStringList entries;
    for (int i = 0; i < NflTeamEntries; ++i) {
        entries << TrimRight(NflTeamTable(i));
    }
    return entries;
}

// The three unit codes always count as units. A QB, K, RB or WR also counts when its identifier
// begins with that position's letter; numeric identifiers never do.
bool IsTeamUnit(const QString& playerId, const QString& position) {
    const QString code = Fixed(position, 2);
    if (code == u"DT" || code == u"TO" || code == u"ST") {
        return true;
    }
    const QChar first = playerId.isEmpty() ? QChar(u' ') : playerId[0];
    return (code == u"QB" && first == u'Q') || (code == u"K " && first == u'K') ||
           (code == u"RB" && first == u'R') || (code == u"WR" && first == u'W');
}

// For deletion, any identifier starting with D, S, T, Q, K, R or W counts as a unit, whatever the
// position.
bool IsUnitIdForDelete(const QString& playerId) {
    return !playerId.isEmpty() && QStringView(u"DSTQKRW").contains(playerId[0]);
}

bool RollsUpIntoUnit(const QString& position) {
    const QString code = Fixed(position, 2);
    return code == u"QB" || code == u"RB" || code == u"WR" || code == u"TE" || code == u"K ";
}

// ---- Weeks -----------------------------------------------------------------------

int MaintenanceStartWeek(const League* league) {
    // With no open league, maintenance starts at week 1.
    if (!league || !league->IsOpen()) {
        return 1;
    }
    const int current = league->Options.CurrentWeek;
    if (current < 1) {
        return 1;
    }
    // A league past its last week shows the last player week.
    if (current > MaxWeeks) {
        return PlayerWeeks;
    }
    // The league week is turned into an NFL week through the start offset and kept within 1 to
    // PlayerWeeks.
    return std::clamp(NflWeekOfLeagueWeek(current, league->Options.StartWeekOffset), 1,
                      PlayerWeeks);
}

// Before the season this gives 0, so OnAnyRoster checks no week.
int RosterCheckLastWeek(int currentWeek) {
    return std::clamp(currentWeek, 0, MaxWeeks);
}

// A new record defaults to QB on the first team, with every week cleared. Injured reserve is
// stored as -1 for true and 0 for false.
PlayerRecord NewPlayerRecord(int32_t salary, bool injuredReserve) {
    PlayerRecord record;
    record.Position = QStringLiteral("QB");
    record.NflTeam = NflTeamCode(0);
    for (int w = 1; w <= PlayerWeeks; ++w) {
        ClearNFLWeek(record, w);
    }
    record.Salary = salary;
    record.InjuredReserve = injuredReserve ? -1 : 0;
    return record;
}

// Gives nullptr when no maintenance box has that frame and stat.
const StatBox* MaintenanceBox(StatFrame frame, int stat) {
    for (const StatBox& box : MaintenanceStatBoxes()) {
        if (box.Frame == frame && box.Stat == stat) {
            return &box;
        }
    }
    return nullptr;
}

// ---- Saving and deleting ---------------------------------------------------------

SaveResult SavePlayer(Session& session, PlayerFile& players, PlayerRecord record,
                      const std::optional<PlayerRecord>& before) {
    SaveResult result;
    const bool isNew = !before.has_value();
    // Name, team and position are normalized to their fixed widths first, so the duplicate and
    // identifier checks compare like with like.
    record.PlayerName = Fixed(record.PlayerName.trimmed(), 20);
    record.NflTeam = Fixed(record.NflTeam, 3);
    record.Position = Fixed(record.Position.toUpper(), 2);
    if (record.PlayerName.trimmed().isEmpty()) {
        result.Refused = Refusal{QString::fromLatin1(NameRequiredMessage), session.MessageTitle,
                                 MessageIcon::Warning};
        result.Focus = QStringLiteral("txtName");
        return result;
    }
    // A unit's identifier is its code followed by its three-character team, five characters in
    // all.
    if (record.Position == u"DT" || record.Position == u"ST" || record.Position == u"TO") {
        record.PlayerId = record.Position + record.NflTeam;
    }
    record.PlayerId = Fixed(record.PlayerId.trimmed(), 5);
    if (isNew) {
        // Looked up on the index: reading the candidates through the shared
        // buffer would put their figures in place of the typed ones.
        const QString name = TrimRight(record.PlayerName);
        for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
            if (TrimRight(entry.PlayerName) == name && Fixed(entry.NflTeam, 3) == record.NflTeam &&
                Fixed(entry.Position, 2) == record.Position) {
                result.Refused = Refusal{QString::fromLatin1(DuplicatePlayerMessage),
                                         session.MessageTitle, MessageIcon::Error};
                return result;
            }
        }
    }
    // An existing player whose identifier is unchanged skips the taken check.
    const bool idChanged = isNew || before->PlayerId.trimmed() != record.PlayerId.trimmed();
    if (idChanged && IdTakenByAnother(players, record.PlayerId, record.RecordKey)) {
        result.Refused = Refusal{QString::fromLatin1(IdTakenMessage),
                                 QString::fromLatin1(PlayerIdTitle), MessageIcon::None};
        result.Focus = QStringLiteral("txtPlayerID");
        return result;
    }
    // The access call works on Buffer. After an add, the new key is read back from it.
    players.Buffer = record;
    const int status = players.PlayerAccess(isNew ? AddPlayer : UpdatePlayer);
    if (status != StatusDone) {
        result.Refused = Refusal{AccessFailureText(isNew ? "Error inserting player. Code="
                                                         : "Error updating player. Code=",
                                                   status),
                                 session.MessageTitle, MessageIcon::Error};
        return result;
    }
    result.Saved = true;
    result.RecordKey = players.Buffer.RecordKey;
    session.DataChanged = true;
    // Units are totals of their players; only a player's change re-totals one.
    if (!IsTeamUnit(record.PlayerId, record.Position)) {
        RollUp(session, players, record.Position, record.NflTeam);
        // When a player moved to another team or position, the unit it left is re-totalled as
        // well.
        if (before && !IsTeamUnit(before->PlayerId, before->Position) &&
            (Fixed(before->NflTeam, 3) != record.NflTeam ||
             Fixed(before->Position, 2) != record.Position)) {
            RollUp(session, players, before->Position, before->NflTeam);
        }
    }
    return result;
}

bool OnAnyRoster(League& league, const QString& recordKey, int lastWeek) {
    // The team count is kept within 0 to MaxTeams, and the weeks are capped at LeagueWeeks.
    const int teams = std::clamp(int(league.Options.NumberOfTeams), 0, MaxTeams);
    lastWeek = std::min(lastWeek, LeagueWeeks);
    for (int t = 1; t <= teams; ++t) {
        TeamRecord team;
        if (!league.GetRecord(t, team)) {
            // Unreadable rosters cannot prove the player free.
            return true;
        }
        for (int w = 1; w <= lastWeek; ++w) {
            // Rosters are indexed from zero, so week w is at w - 1.
            for (const RosterSlot& slot : team.Rosters[std::size_t(w - 1)]) {
                if (!slot.IsEmpty() && SameKey(slot.RecordKey, recordKey)) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::optional<Refusal> CheckDelete(League* league, const PlayerIndexEntry& entry) {
    const QString title = QString::fromLatin1(DeletePlayerTitle);
    // The unit check comes first, so a unit record gets that message even if it is rostered.
    if (IsUnitIdForDelete(entry.PlayerId)) {
        return Refusal{QString::fromLatin1(TeamUnitDeleteMessage), title, MessageIcon::Warning};
    }
    // Without an open league, no roster is checked and deletion is allowed.
    if (league && league->IsOpen() &&
        OnAnyRoster(*league, entry.RecordKey, RosterCheckLastWeek(league->Options.CurrentWeek))) {
        return Refusal{QString::fromLatin1(RosteredDeleteMessage), title, MessageIcon::Warning};
    }
    return std::nullopt;
}

QString DeleteQuestion(const QString& name) {
    return QStringLiteral("Are you sure you wish to delete ") + name.trimmed() + u'?';
}

std::optional<Refusal> DeletePlayerRecord(Session& session, PlayerFile& players,
                                          const QString& recordKey) {
    const QString title = QString::fromLatin1(DeletePlayerTitle);
    // Key and Column select the record by its key. The read loads that record so the following
    // DeletePlayer acts on it.
    players.Key = recordKey;
    players.Column = ColumnRecordKey;
    const int read = players.PlayerAccess(ReadPlayer);
    if (read != StatusDone) {
        return Refusal{QStringLiteral("Error") + Str(int64_t(ErrorCodeOf(read))) +
                           QStringLiteral(" retrieving this player's information."),
                       title, MessageIcon::Warning};
    }
    const int status = players.PlayerAccess(DeletePlayer);
    if (status != StatusDone) {
        return Refusal{AccessFailureText("Error deleting player. Code=", status), title,
                       MessageIcon::Error};
    }
    session.DataChanged = true;
    return std::nullopt;
}

// Each team is named at most once, because the slot loop breaks at the first match. A roster
// line's first four characters hold the record key.
QString RosterTeamsText(const RosterLines& rosters, const League& league,
                        const QString& recordKey) {
    QStringList names;
    for (int t = 1; t <= rosters.Teams(); ++t) {
        for (int s = 1; s <= RosterSlots; ++s) {
            const QString& line = rosters.Line(t, s);
            if (!line.isEmpty() && SameKey(line.left(4), recordKey)) {
                names << league.TeamName(t).trimmed();
                break;
            }
        }
    }
    if (names.isEmpty()) {
        return QString::fromLatin1(NotOnRosterText);
    }
    return QStringLiteral("Player is currently on team(s): ") + names.join(QStringLiteral(", "));
}

QString ByeWeekLabel(const Session& session, const QString& teamCode, int startWeekOffset) {
    // An unknown team code gives an empty label.
    const int team = FindNflTeam(teamCode);
    if (team < 0 || team >= NflTeamCount) {
        return {};
    }
    // The label shows the bye as a league week, which is the NFL bye minus the offset, followed by
    // the NFL week's own label. A bye of 9 with offset 2 shows "Bye Week:7".
    const int bye = ReadByeWeekSetting(session.Settings.ByeWeek).Week[std::size_t(team)];
    return QStringLiteral("Bye Week:") + Str(int64_t(bye - startWeekOffset)) +
           QStringLiteral("  ") + NflWeekLabel(bye);
}

} // namespace kvl
