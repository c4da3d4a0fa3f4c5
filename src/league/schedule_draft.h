#pragma once

#include "platform/record_codec.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>

namespace kvl {

struct LeagueOptions;

// Record 18: who meets whom. Values are 0 (open), -1 (bye) or a team number;
// they come from a file, so readers check them before use.
struct LeagueSchedule {
    static constexpr int Count = 672;
    static constexpr int Bye = -1;
    std::array<int16_t, Count> Values{};

    // The element of Matchups(game, week, slot); -1 outside 1-2, 1-21, 1-16.
    static int Index(int game, int week, int slot);
    int16_t Matchups(int game, int week, int slot) const;
    void SetMatchup(int game, int week, int slot, int16_t team);

    bool operator==(const LeagueSchedule&) const = default;
};

// Record 19: the draft's position and its picks.
struct DraftRecord {
    static constexpr int Rounds = 30;
    static constexpr int Picks = 16;
    static constexpr int Items = 3;
    static constexpr int Count = Rounds * Picks * Items;
    static constexpr int Completed = 99;
    enum Item : int { Owner = 0, Player = 1, Preassigned = 2 };

    int16_t CurrentRound = 0;
    int16_t CurrentPick = 0;
    std::array<int32_t, Count> Values{};

    // The element of Draft(round, pick, item); -1 outside 1-30, 1-16, 0-2.
    static int Index(int round, int pick, int item);
    int32_t Draft(int round, int pick, int item) const;
    void SetDraft(int round, int pick, int item, int32_t value);

    bool operator==(const DraftRecord&) const = default;
};

std::span<const FieldSpec> LeagueScheduleLayout();
std::span<const FieldSpec> DraftRecordLayout();

QByteArray EncodeLeagueSchedule(const LeagueSchedule& schedule);
LeagueSchedule DecodeLeagueSchedule(QByteArrayView bytes);
QByteArray EncodeDraftRecord(const DraftRecord& draft);
DraftRecord DecodeDraftRecord(QByteArrayView bytes);

// True when `week` has a second game: double headers allowed, a regular week
// and game 2 scheduled.
bool IsWeekDoubleHeader(const LeagueOptions& options, const LeagueSchedule& schedule, int week);

struct Matchup {
    int Slot = 0;     // 0 when the team is not scheduled
    int Opponent = 0; // a team number, -1 for a bye, 0 when the partner slot is open
    bool Home = false;
};

// Where `team` plays in (week, game). A partner slot holding anything but -1
// or a team number of the league counts as open.
Matchup FindMatchup(const LeagueOptions& options, const LeagueSchedule& schedule, int team,
                    int week, int game);

} // namespace kvl
