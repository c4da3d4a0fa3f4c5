/*
 * Holds two records, 18 (the schedule) and 19 (the draft), as flat arrays behind 1-based
 * accessors. An out-of-range index reads as 0 and a write to it is dropped. The encoders write
 * fixed-length, space-filled records and the decoders read them back field by field. FindMatchup
 * and IsWeekDoubleHeader answer schedule questions using the league options.
 */
#include "league/schedule_draft.h"

#include "league/league_options.h"
#include "league/team_record.h"

#include <algorithm>

namespace kvl {
namespace {

// 672 int16 values take 1344 bytes and the reserved tail fills the record to 7200 bytes, the same
// total as the team layout.
constexpr FieldSpec kScheduleLayout[] = {
    {"Matchups", 0, 1344},
    {"(reserved)", 1344, 5856},
};

// 1440 int32 picks take 5760 bytes after the 4-byte position header, and 1436 reserved bytes bring
// the total to 7200.
constexpr FieldSpec kDraftLayout[] = {
    {"CurrentRound", 0, 2},
    {"CurrentPick", 2, 2},
    {"Draft", 4, 5760},
    {"(reserved)", 5764, 1436},
};

int LeagueSize(const LeagueOptions& options) {
    // Clamping keeps slot loops within the 16 slots the schedule has, even if NumberOfTeams read
    // from a file is out of range.
    return std::clamp<int>(options.NumberOfTeams, 0, MaxTeams);
}

} // namespace

int LeagueSchedule::Index(int game, int week, int slot) {
    if (game < 1 || game > 2 || week < 1 || week > LeagueWeeks || slot < 1 || slot > MaxTeams) {
        return -1;
    }
    // Game varies fastest, then week (2 per week), then slot (42 per slot). Game 2, week 3, slot 5
    // gives 1 + 4 + 168 = 173. The largest index, 671, is Count - 1.
    return (game - 1) + 2 * (week - 1) + 42 * (slot - 1);
}

int16_t LeagueSchedule::Matchups(int game, int week, int slot) const {
    const int i = Index(game, week, slot);
    return i < 0 ? int16_t(0) : Values[std::size_t(i)];
}

void LeagueSchedule::SetMatchup(int game, int week, int slot, int16_t team) {
    const int i = Index(game, week, slot);
    if (i >= 0) {
        Values[std::size_t(i)] = team;
    }
}

int DraftRecord::Index(int round, int pick, int item) {
    if (round < 1 || round > Rounds || pick < 1 || pick > Picks || item < 0 || item >= Items) {
        return -1;
    }
    // Round varies fastest, then pick (30 per pick), then item (480 per item). Round 2, pick 3,
    // item 1 gives 1 + 60 + 480 = 541. The largest index, 1439, is Count - 1.
    return (round - 1) + Rounds * (pick - 1) + Rounds * Picks * item;
}

int32_t DraftRecord::Draft(int round, int pick, int item) const {
    const int i = Index(round, pick, item);
    return i < 0 ? 0 : Values[std::size_t(i)];
}

void DraftRecord::SetDraft(int round, int pick, int item, int32_t value) {
    const int i = Index(round, pick, item);
    if (i >= 0) {
        Values[std::size_t(i)] = value;
    }
}

std::span<const FieldSpec> LeagueScheduleLayout() {
    return kScheduleLayout;
}
std::span<const FieldSpec> DraftRecordLayout() {
    return kDraftLayout;
}

QByteArray EncodeLeagueSchedule(const LeagueSchedule& schedule) {
    // The record starts as spaces, so the reserved tail stays blank.
    RecordWriter out(QByteArray(TeamFileRecordLength, ' '));
    for (int i = 0; i < LeagueSchedule::Count; ++i) {
        out.PutInt16(2 * i, schedule.Values[std::size_t(i)]);
    }
    return out.Bytes();
}

LeagueSchedule DecodeLeagueSchedule(QByteArrayView bytes) {
    const RecordReader in(bytes);
    LeagueSchedule schedule;
    for (int i = 0; i < LeagueSchedule::Count; ++i) {
        schedule.Values[std::size_t(i)] = in.Int16(2 * i);
    }
    return schedule;
}

QByteArray EncodeDraftRecord(const DraftRecord& draft) {
    RecordWriter out(QByteArray(TeamFileRecordLength, ' '));
    out.PutInt16(0, draft.CurrentRound);
    out.PutInt16(2, draft.CurrentPick);
    for (int i = 0; i < DraftRecord::Count; ++i) {
        // Picks start after the 4-byte header. The last one ends at byte 5764, exactly where the
        // reserved field begins.
        out.PutInt32(4 + 4 * i, draft.Values[std::size_t(i)]);
    }
    return out.Bytes();
}

DraftRecord DecodeDraftRecord(QByteArrayView bytes) {
    const RecordReader in(bytes);
    DraftRecord draft;
    draft.CurrentRound = in.Int16(0);
    draft.CurrentPick = in.Int16(2);
    for (int i = 0; i < DraftRecord::Count; ++i) {
        draft.Values[std::size_t(i)] = in.Int32(4 + 4 * i);
    }
    return draft;
}

bool IsWeekDoubleHeader(const LeagueOptions& options, const LeagueSchedule& schedule, int week) {
    // A nonzero team in slot 1 of game 2 marks the week as a double header.
    return options.DoubleHeaders != 0 && week >= 1 && week <= options.RegularWeeks &&
           schedule.Matchups(2, week, 1) != 0;
}

Matchup FindMatchup(const LeagueOptions& options, const LeagueSchedule& schedule, int team,
                    int week, int game) {
    Matchup found;
    const int n = LeagueSize(options);
    if (team < 1 || team > n) {
        return found;
    }
    // Slots pair up as (1,2), (3,4) and so on, and only the first slot holding the team counts.
    // Team 7 in slot 5 is the away side, and its opponent is read from slot 6.
    for (int s = 1; s <= n; ++s) {
        if (schedule.Matchups(game, week, s) != team) {
            continue;
        }
        found.Slot = s;
        found.Home = s % 2 == 0;
        const int partnerSlot = found.Home ? s - 1 : s + 1;
        // With an odd league size the last odd slot has no partner inside the league, so the
        // opponent stays 0.
        const int partner = partnerSlot <= n ? schedule.Matchups(game, week, partnerSlot) : 0;
        if (partner == LeagueSchedule::Bye || (partner >= 1 && partner <= n)) {
            found.Opponent = partner;
        }
        return found;
    }
    return found;
}

} // namespace kvl
