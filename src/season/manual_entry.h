#pragma once

#include "nfl/player_record.h"
#include "scoring/points_calculator.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;
class Session;

inline constexpr const char* ManualScreenTitle = "Manual Score Entry";
inline constexpr const char* NoFantasyRostersMessage =
    "Fantasy rosters are not set up! You must set up fantasy rosters before you can enter stats.";
inline constexpr const char* DiscardChangesQuestion = "Are you sure you wish to discard changes?";
inline constexpr const char* BreakdownHeading = "** Scoring Description **            Points";

// The two ways the player list is shown; the values of StatsEntryView.
enum class ManualView { FantasyTeam = 0, NflTeam = 1 };

// One rostered player of the current week, as the screen opened on him.
struct ManualSheetEntry {
    int Team = 0;   // 1..N
    int Slot = 0;   // 1..30
    QString Lineup; // the lineup mark the week counts (one character)
    QString RecordKey;
    QString PlayerName;
    QString NflTeam;
    QString Position;
    QString Rollover1;
    int16_t ExtraPoints = 0;
    int32_t Points = 0;
};

// One row of the player list.
struct ManualRow {
    QString Mark; // one character
    QString RecordKey;
    QString PlayerName;
    QString NflTeam;
    QString Position;
    int32_t Points = 0;
    // The roster sheet entry of the row in the fantasy-team view; -1 in the
    // NFL-team view.
    int SheetIndex = -1;
};

// The mark a fantasy-team row shows for a lineup status: "s", "r", " " or "I".
QString FantasyTeamMark(QStringView lineup);
// The mark an NFL-team row shows for how the league holds the player this
// week: "s", "r", "I", "*" (rostered, not in the lineup).
QString NflTeamMark(QStringView lineup);

// The text of the multiplier note for the week; empty for an ordinary week.
QString WeekMultiplierNote(int multiplier);

// "NFL Opponent: " and the opponent's name when the grid names a team for
// the player's team in an NFL week below 18; empty otherwise.
QString ManualOpponentText(const QString& teamCode, int nflWeek);

// Manual entry of one NFL week's statistics for the open league's current
// week: the roster sheet, the two list views, the shown player in the player
// file's shared buffer, the this-league extra points and what closing writes.
// The player file's index maintenance is suspended while the entry is open.
class ManualStatsEntry {
public:
    ManualStatsEntry(Session& session, League& league, PlayerFile& players);
    ~ManualStatsEntry();
    ManualStatsEntry(const ManualStatsEntry&) = delete;
    ManualStatsEntry& operator=(const ManualStatsEntry&) = delete;

    // Builds the roster sheet (warning once per team that holds a player the
    // player file no longer has). False when a team record could not be read
    // or no team holds a player (the no-rosters message has been shown).
    bool Begin();

    int LeagueWeek() const { return leagueWeek_; }
    int NflWeek() const { return nflWeek_; }
    bool QuickScore() const;
    // The note about the week's multiplier; empty for an ordinary week.
    QString MultiplierNote() const;
    ManualView StartView() const { return startView_; }
    // "Stats for Week #" + league week + "-" + the NFL week's label.
    QString FrameCaption() const;

    const std::vector<ManualSheetEntry>& Sheet() const { return sheet_; }
    // Team `team`'s players, starters first, then other marks, no mark and
    // injured reserve; by position, then name within each group.
    std::vector<ManualRow> FantasyTeamRows(int team) const;
    // The NFL team's players the league can hold, as the league's unit
    // options and FantasyPlayersOnly allow; by mark, then name.
    std::vector<ManualRow> NflTeamRows(int nflTeamIndex);
    int32_t StarterPoints(int team) const;
    int32_t ReservePoints(int team) const;

    // Saves the player shown before (when changed), then reads `recordKey`
    // into the shared buffer. `sheetIndex` is the selected roster slot in the
    // fantasy-team view, -1 in the NFL-team view. False (after the read-error
    // message) when the player could not be read; nothing is shown then.
    bool ShowPlayer(const QString& recordKey, int sheetIndex);
    bool HasShownPlayer() const { return shown_; }
    PlayerRecord& Shown();
    WeekStats& ShownWeek();

    // The this-league extra points of the shown player: the selected slot's,
    // or in the NFL-team view the first slot that holds him.
    int16_t ShownExtraPoints() const;
    // False in the NFL-team view for a player no team holds.
    bool ExtraPointsEditable() const;
    // The selected slot's extra points, or in the NFL-team view every slot
    // that holds the shown player.
    void SetExtraPoints(int16_t value);

    // Marks the shown player changed after an edit of the buffer.
    void MarkShownChanged();
    // The shown player's points for the week with the shown extra points.
    int32_t ShownPoints();
    // The breakdown list: heading, a rule of "=" and the calculation's lines.
    QStringList Breakdown();

    // Writes the shown player when he was changed. False (after the message)
    // when the write failed.
    bool SaveShownPlayer();
    // Anything not yet written that Cancel would drop.
    bool HasUnsavedChanges() const;

    // OK: saves the shown player and, unless quick score is on, writes the
    // extra points of every held slot into the team records. Then Close.
    bool Accept();
    // Marks every league as having statistics when a player was written,
    // restores StatsEntryView and ends the index suspension. Idempotent.
    void Close();

    bool PlayerWritten() const { return playerWritten_; }

private:
    int32_t PointsOf(const PlayerRecord& player, int16_t extra);
    std::vector<int> SlotsHolding(const QString& recordKey) const;
    bool WriteTeamExtraPoints();

    Session& session_;
    League& league_;
    PlayerFile& players_;
    std::unique_ptr<PointsCalculator> calculator_;
    int leagueWeek_ = 1;
    int nflWeek_ = 1;
    ManualView startView_ = ManualView::FantasyTeam;
    int16_t startViewValue_ = 0;
    std::vector<ManualSheetEntry> sheet_;

    bool shown_ = false;
    int shownSheetIndex_ = -1;
    bool shownChanged_ = false;
    bool anythingChanged_ = false;
    bool extraChanged_ = false;
    bool playerWritten_ = false;
    bool open_ = false;
};

} // namespace kvl
