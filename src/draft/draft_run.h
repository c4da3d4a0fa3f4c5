#pragma once

#include "draft/draft_picks.h"
#include "league/schedule_draft.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kvl {

class DraftRun;
class League;
struct LeagueOptions;
class PlayerFile;
class Prompter;

inline constexpr const char* DraftTitle = "Draft";

// The dialogs and panels of the draft that are not message boxes, so a whole
// draft can be scripted.
class DraftChooser {
public:
    virtual ~DraftChooser() = default;
    // The skip dialog: 0 more time, 1 move the pick, 2 skip it; Esc gives 0.
    virtual int SkipChoice(int preselected) = 0;
    // The team panel under its prompt: a team 1..N, empty on Cancel.
    virtual std::optional<int> ChooseTeam(const QString& prompt) = 0;
    // The resume panel, preset to the stored pick: the pick chosen, empty on
    // Cancel. Asked again after a refusal, so an answer that cannot change
    // must give up the second time.
    virtual std::optional<PickPlace> ResumePoint(PickPlace stored) = 0;
    // The trade panel of two different teams: each Perform Trade is
    // run.Trade(first, second, ...); returns on Done Trading.
    virtual void TradePanel(DraftRun& run, int first, int second) = 0;
};

struct DraftPlayer {
    int Key = 0;
    QString Name; // trimmed
    QString Team; // three characters
    QString Pos;  // two characters
};

struct AvailableRow {
    DraftPlayer Player;
    bool Marked = false; // taken by another team and still available
    QString ShownName() const { return Marked ? Player.Name + QStringLiteral(" *") : Player.Name; }
};

// One row of the prior picks; its fantasy team is always the pick's owner.
struct PriorRow {
    PickPlace Place;
    bool Skipped = false;
    DraftPlayer Player;
};

struct TeamPickLine {
    PickPlace Place;
    bool Skipped = false;
    DraftPlayer Player;
};

// The players a draft offers, in name order (the regular draft's available
// list and the auction's list share it). `known` receives every player of the
// file by key, listed or not.
std::vector<DraftPlayer> DraftablePlayers(const LeagueOptions& options, const PlayerFile& players,
                                          std::map<int, DraftPlayer>& known);
// Back in name order after a player was added (SortUndrafted).
void SortByName(std::vector<DraftPlayer>& list);
// Manual Entry's OK: a player the file does not have yet, added to the file.
// Empty when refused or the insert failed (said why).
std::optional<DraftPlayer> AddManualPlayer(PlayerFile& players, Prompter& prompts,
                                           const QString& name, const QString& teamChoice,
                                           const QString& positionChoice);
// Before the Manual Entry dialog: a list not in name order may already hold
// the player, so the user is asked first. True to go on.
bool ConfirmManualEntry(Prompter& prompts, bool sortedByName);
// The positions the Manual Entry dialog offers under the team-unit options.
QStringList ManualEntryPositions(const LeagueOptions& options);
// The one item of a player list's right-click menu.
QString ByeMenuTextFor(const League& league, const std::optional<DraftPlayer>& player);
// Every team's rosters of all 21 weeks from its picks of rounds 1..rounds in
// draft order (at most 30; the rest are named in a warning), written in one
// operation with the draft record as memory holds it (marked completed by
// the caller), then the closing message. False when a team record could not
// be read or written; then the file is as it was.
bool CompleteDraftRosters(League& league, Prompter& prompts, int teams, int rounds,
                          const std::function<QString(int key)>& nameOf);

// The draft screen's state over the league's DraftRecord: the pick on the
// clock, the available players, the prior picks and the last-pick text.
// Every step asks through the prompter and the chooser, so a draft runs the
// same from the screen, kvlbatch and tests.
class DraftRun {
public:
    enum class Stage { Closed, Resume, Drafting };

    DraftRun(League& league, PlayerFile& players, Prompter& prompts, DraftChooser& chooser);

    // Opening the screen: the completed-draft question, the order and player
    // file checks, the available list, then for a new draft the protection
    // step (Drafting) and otherwise the resume panel (Resume).
    Stage Open();
    // Opening for a command that goes on where the record stands: the stored
    // position is the pick on the clock. Drafting or Closed.
    Stage Continue();
    Stage CurrentStage() const { return stage_; }

    // The resume panel through the chooser until a pick is accepted
    // (Drafting) or the panel is cancelled (Closed).
    bool AskResume();
    // The resume panel's OK; false (with its message) when refused.
    bool Resume(int round, int pick);

    // PickPlayer(false) for an available player; false when refused.
    bool Pick(int key);
    // The skip dialog; `clockExpired` preselects "more time".
    void SkipOwner(bool clockExpired);
    // Reverse Last Pick from the command (asks first).
    bool Reverse();
    // Trade Picks: the two teams through the team panel, then the trade
    // panel. False when a team choice was cancelled.
    bool TradePicks();
    // View Team's team choice; empty on Cancel.
    std::optional<int> ChooseTeamToView();
    // Perform Trade on the picks checked for each team; false when refused.
    bool Trade(int first, int second, const std::vector<PickPlace>& firstPicks,
               const std::vector<PickPlace>& secondPicks);
    // Manual Entry's OK: a player the file does not have yet, added to the
    // file and to the available list. His key; empty when refused or the
    // insert failed (said why).
    std::optional<int> ManualEntry(const QString& name, const QString& teamChoice,
                                   const QString& positionChoice);
    // Before the Manual Entry dialog: a list not in name order may already
    // hold the player, so the user is asked first. True to go on.
    bool ManualEntryAllowed(bool sortedByName);
    // The positions the Manual Entry dialog offers under the team-unit
    // options.
    QStringList ManualPositions() const;
    // The one item of the available list's right-click menu.
    QString ByeMenuText(int key) const;
    // Stopping the draft (Esc): false when the user chose to stay, or when
    // completing it could not be written (it stays on its last pick).
    bool Stop();

    // What the draft panel shows.
    PickPlace Current() const { return current_; }
    int OnClockTeam() const;
    QString RoundText() const;
    QString PickText() const;
    QString TeamTitle() const;
    QString OnDeckText() const;
    QString LastPickText() const;
    bool CanReverse() const { return !(current_ == PickPlace{1, 1}); }
    // Every pick is made but the draft is not yet finalized (a stop there
    // completes it); the pick shown is the last one.
    bool AtEnd() const;
    std::vector<AvailableRow> Available() const;
    // Oldest first; the screen shows them newest first.
    const std::vector<PriorRow>& Prior() const { return prior_; }
    QString FantasyTeamOf(const PriorRow& row) const;
    // The on-clock team's picks before the current one and its counters.
    std::vector<TeamPickLine> OnClockPicks() const;
    std::array<int, 11> PositionCounts() const;
    // Salaries (hundredths) of every pick of `team` holding a player.
    int64_t SalaryTotal(int team) const;
    std::vector<TeamPickLine> TeamPicks(int team) const;
    QString CapLine(int team) const;
    // The picks of a team in rounds 1..R with their trade panel text.
    std::vector<std::pair<PickPlace, QString>> TradeList(int team) const;
    // The refusal of a second team equal to the first, shown; true when fine.
    bool TradeTeamsDiffer(int first, int second) const;
    int ClockLength() const;
    bool Completed() const { return completed_; }

    const DraftRecord& Record() const;
    // A player's salary in hundredths; 0 when his record cannot be read.
    int32_t Salary(int key) const;
    std::optional<DraftPlayer> FindPlayer(int key) const;
    // The available rows whose name (without the mark) is `name`, any case.
    std::vector<int> KeysByName(const QString& name) const;

private:
    // The picks of `team` among the first `end` of the draft, made or skipped.
    std::vector<TeamPickLine> PicksOfTeamBefore(int team, int end) const;
    int Teams() const { return teams_; }
    int Rounds() const { return rounds_; }
    int DuplicateMax() const;
    int Index(PickPlace place) const { return (place.Round - 1) * teams_ + place.Pick - 1; }
    PickPlace PlaceAt(int index) const { return {index / teams_ + 1, index % teams_ + 1}; }
    int Item(PickPlace place, int item) const;
    void SetItem(PickPlace place, int item, int32_t value);
    std::optional<PickPlace> NextOpen(PickPlace after) const;
    std::optional<PickPlace> PreviousOpen(PickPlace before) const;
    int Holders(int key) const;
    // The checks every opening makes; empty when the screen closes, else
    // whether the stored position is that of a new draft.
    std::optional<bool> Prepare();
    // The record's position follows the pick on the clock, so what is
    // written next resumes there.
    void SyncPosition();
    bool BuildAvailable();
    void Protect();
    void RemoveFromActive();
    void RebuildPrior(bool atEnd);
    QString PickedText(PickPlace place) const;
    QString TeamName(int team) const;
    bool WriteDraft();
    void AfterPickOrSkip(PickPlace place);
    bool ReverseFrom(PickPlace from);
    void Finish();
    bool Complete();

    League& league_;
    PlayerFile& players_;
    Prompter& prompts_;
    DraftChooser& chooser_;
    int teams_ = 0;
    int rounds_ = 0;
    Stage stage_ = Stage::Closed;
    bool completed_ = false;
    PickPlace current_{1, 1};
    PickPlace stored_{1, 1};
    QString lastPick_;
    // Everyone the available list may hold, in name order.
    std::vector<DraftPlayer> eligible_;
    std::map<int, DraftPlayer> known_;
    std::vector<PriorRow> prior_;
};

} // namespace kvl
