#pragma once

#include "draft/draft_picks.h"
#include "draft/draft_run.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kvl {

class League;
class PlayerFile;
class Prompter;

inline constexpr const char* AuctionErrorTitle = "Auction Error";

// The bid as entered, in hundredths: a number of at least 0, rounded to
// cents, whose hundredths fit a price field. Empty for anything else.
std::optional<int32_t> ParseBid(const QString& text);
// Hundredths as the bid box shows them ("1,234.50").
QString BidText(int64_t hundredths);

// One team's row of the team list, rebuilt from the sales log.
struct AuctionTeam {
    int Team = 0;
    QString Name;
    int Drafted = 0;
    int64_t Remaining = 0; // ten-thousandths, as the options hold funds
};

// One logged slot: a kept player or a sale.
struct AuctionSale {
    PickPlace Place;
    int Owner = 0;
    bool Kept = false;
    int32_t Price = 0; // hundredths: what the owner was charged
    DraftPlayer Player;
};

// The auction screen's state over the league's DraftRecord, used as a log
// of sales: slot n (from 0) is round n / N + 1, pick n % N + 1 whoever buys,
// and the stored position is always the next free slot. Every count and
// fund is rebuilt from the log, so a reversal is the exact mirror of a sale
// and a crash between sales loses nothing that was written.
class AuctionRun {
public:
    enum class Stage { Closed, Running };

    AuctionRun(League& league, PlayerFile& players, Prompter& prompts);

    // Opening the screen: the completed question, the player file check,
    // the list, then the continue question or a new auction with the
    // kept-players question. Running or Closed.
    Stage Open();
    // Opening for a command that goes on where the record stands, without
    // a question; a position of round 1 slot 1 is an auction not begun.
    Stage Continue();
    // A completed auction's whole log, for looking only: the teams and
    // sales read as after its last sale. False when it is not completed.
    bool ReviewCompleted();
    Stage CurrentStage() const { return stage_; }
    bool Completed() const { return completed_; }

    // PickPlayer: `key` 0 when no player is highlighted. True when sold.
    bool Sell(int key, int team, const QString& bid);
    // Reverse Last Pick (asks first); true when a sale was taken back.
    bool Reverse();
    // Suspend Auction; completes it once every slot is sold. False when the
    // user chose to stay.
    bool Suspend();

    // What the screen shows.
    // The next free slot; 99, 99 once every slot is sold.
    PickPlace Current() const;
    // The first slot that is not a kept player's.
    PickPlace StartSlot() const;
    bool CanReverse() const { return stage_ == Stage::Running && next_ > start_; }
    int LeftToAuction() const;
    QString LeftText() const;
    QString LastSaleText() const;
    QString MinimumBidText() const;
    std::vector<DraftPlayer> Available() const;
    std::vector<AuctionTeam> Teams() const;
    // The logged slots before the current one, oldest first.
    std::vector<AuctionSale> Sales() const;
    // The prior-sales rows: logged players of the list, oldest first.
    std::vector<AuctionSale> PriorSales() const;
    std::vector<AuctionSale> TeamSales(int team) const;
    std::array<int, 11> PositionCounts(int team) const;
    QString TeamName(int team) const;
    std::optional<DraftPlayer> FindPlayer(int key) const;
    std::vector<int> KeysByName(const QString& name) const;

    // Manual Entry, as in the regular draft.
    std::optional<int> ManualEntry(const QString& name, const QString& teamChoice,
                                   const QString& positionChoice);
    bool ManualEntryAllowed(bool sortedByName);
    QStringList ManualPositions() const;
    QString ByeMenuText(int key) const;

private:
    int Index(PickPlace place) const { return (place.Round - 1) * teams_ + place.Pick - 1; }
    PickPlace PlaceAt(int index) const { return {index / teams_ + 1, index % teams_ + 1}; }
    int Slots() const { return rounds_ * teams_; }
    int32_t Item(int index, int item) const;
    void SetItem(int index, int item, int32_t value);
    std::optional<bool> Prepare();
    bool CheckBounds();
    void ClearLog();
    bool KeepRostered();
    bool FindStartRound();
    void Resume();
    int32_t PriceOf(int index) const;
    int32_t KeptPrice(int key) const;
    bool AllowedByFunds(const AuctionTeam& team, int64_t bid);
    bool WriteSalary(int key, int32_t salary, int32_t* before);
    bool WriteLog();
    bool Complete();
    void CloseWithoutWriting();
    QString SaleText(int index) const;

    League& league_;
    PlayerFile& players_;
    Prompter& prompts_;
    int teams_ = 0;
    int rounds_ = 0;
    Stage stage_ = Stage::Closed;
    bool completed_ = false;
    int next_ = 0;  // the next free slot
    int start_ = 0; // the first slot sold rather than kept
    std::vector<DraftPlayer> eligible_;
    std::map<int, DraftPlayer> known_;
    // Salaries of kept players, read once when they are applied.
    mutable std::map<int, int32_t> keptSalaries_;
};

} // namespace kvl
