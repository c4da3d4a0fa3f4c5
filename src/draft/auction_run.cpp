/*
 * Runs an auction draft over the league's DraftRecord, reading its round and pick grid as a flat
 * log of slots filled in order, and supplies the bid parsing and formatting the screen uses. Open
 * or Continue sizes the log from the options, checks it against the stored position, and sets
 * next_ (the next free slot) and start_ (the first slot after the kept players). Sell, Reverse and
 * Suspend change the log and write the record. Teams, sales and available players are all rebuilt
 * from the slots before next_. Prices in the log are hundredths while the options hold funds in
 * ten-thousandths, so every charge against a team's funds is a price times 100.
 */
#include "draft/auction_run.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/error_report.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "program/session.h"
#include "season/rosters_lineups.h"
#include "season/salaries.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace kvl {
namespace {

QString Title() {
    return QString::fromLatin1(DraftTitle);
}

QString Module() {
    return QStringLiteral("Auction");
}

// Funds from the options are currency read from a file: kept within a
// range whose sums and products with a roster's count stay in int64.
constexpr int64_t kFundsLimit = 1'000'000'000'000'000; // $100 billion

// Clamps a funds option to plus or minus kFundsLimit, so later products such as rounds times the
// minimum bid cannot overflow.
int64_t Funds(int64_t tenThousandths) {
    return std::clamp(tenThousandths, -kFundsLimit, kFundsLimit);
}

} // namespace

// Commas and one leading dollar sign are dropped and a sign is read before the digits are split at
// the point. For example, "$1,234.567" gives whole "1234" and fraction "567", so 123400 + 56 =
// 123456, and the third fraction digit 7 rounds it up to 123457.
std::optional<int32_t> ParseBid(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.startsWith(u'$')) {
        t.remove(0, 1);
    }
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // Both parts must be all digits. An empty part passes, so ".5" is 50 and "7." is 700, but "."
    // alone is rejected.
    const auto digits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    if ((whole.isEmpty() && fraction.isEmpty()) || !digits(whole) || !digits(fraction)) {
        return std::nullopt;
    }
    // Leading zeros are stripped before the length check, so "0000012" counts as 2 digits. Ten
    // significant digits times 100 still fits in int64, and the int32 check below rejects the
    // rest.
    const QString significant = QString(whole).remove(QRegularExpression(QStringLiteral("^0+")));
    if (significant.size() > 10) {
        return std::nullopt;
    }
    int64_t cents = significant.isEmpty() ? 0 : significant.toLongLong() * 100;
    // The fraction is padded or cut to three digits. The first two are cents and the third decides
    // rounding; digits past the third are ignored.
    const QString padded = (fraction + QStringLiteral("000")).left(3);
    cents += padded.left(2).toLongLong();
    // Half a cent and more rounds up.
    if (padded[2].digitValue() >= 5) {
        ++cents;
    }
    // A minus sign is allowed only when every digit is zero, so "-0.00" parses as 0 and "-1" is
    // rejected.
    const bool anyDigit =
        std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (negative && anyDigit) {
        return std::nullopt;
    }
    if (cents > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return int32_t(cents);
}

// Out-of-range values are clamped to the int32 range before formatting, so funds that are very
// large or negative still display.
QString BidText(int64_t hundredths) {
    return FormatSalaryEntry(int32_t(std::clamp<int64_t>(
        hundredths, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

AuctionRun::AuctionRun(League& league, PlayerFile& players, Prompter& prompts)
    : league_(league), players_(players), prompts_(prompts) {}

// Reads one item of slot index through its round and pick. For example, with 10 teams, slot 23 is
// round 3, pick 4.
int32_t AuctionRun::Item(int index, int item) const {
    const PickPlace p = PlaceAt(index);
    return league_.Draft.Draft(p.Round, p.Pick, item);
}

void AuctionRun::SetItem(int index, int item, int32_t value) {
    const PickPlace p = PlaceAt(index);
    league_.Draft.SetDraft(p.Round, p.Pick, item, value);
}

// Once next_ passes the last slot, both fields carry the Completed marker, the same value the
// record stores for a finished draft.
PickPlace AuctionRun::Current() const {
    return next_ >= Slots() ? PickPlace{DraftRecord::Completed, DraftRecord::Completed}
                            : PlaceAt(next_);
}

PickPlace AuctionRun::StartSlot() const {
    return PlaceAt(start_);
}

QString AuctionRun::TeamName(int team) const {
    return league_.TeamName(team).trimmed();
}

// Looks the key up only in known_. A player that is not in that map gives an empty result.
std::optional<DraftPlayer> AuctionRun::FindPlayer(int key) const {
    const auto it = known_.find(key);
    return it == known_.end() ? std::nullopt : std::optional<DraftPlayer>(it->second);
}

// A completed draft ends here unless the user agrees to restart. A restart only resets the
// position to 1,1, and Prepare then treats the auction as not begun.
AuctionRun::Stage AuctionRun::Open() {
    stage_ = Stage::Closed;
    completed_ = false;
    DraftRecord& d = league_.Draft;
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
        d.CurrentRound = 1;
        d.CurrentPick = 1;
    }
    // Prepare gives nothing when the options or the record cannot be used, true for an auction at
    // slot 0, and false for one that stopped partway.
    const std::optional<bool> fresh = Prepare();
    if (!fresh) {
        CloseWithoutWriting();
        return stage_;
    }
    if (!*fresh &&
        prompts_.Confirm(QStringLiteral("This draft was previously suspended. Do you wish to "
                                        "continue with the previous draft? (Answering no will "
                                        "restart the auction from the beginning.)"),
                         Title())) {
        Resume();
        stage_ = Stage::Running;
        return stage_;
    }
    // A new auction clears the whole log before the kept-players question, so earlier sales never
    // mix with the new keepers.
    ClearLog();
    if (!KeepRostered() || !FindStartRound()) {
        CloseWithoutWriting();
        return stage_;
    }
    stage_ = Stage::Running;
    return stage_;
}

// Unlike Open, a completed draft simply stays closed, and a suspended log is resumed without
// asking.
AuctionRun::Stage AuctionRun::Continue() {
    stage_ = Stage::Closed;
    completed_ = false;
    if (league_.Draft.CurrentRound == DraftRecord::Completed) {
        return stage_;
    }
    const std::optional<bool> fresh = Prepare();
    if (!fresh) {
        return stage_;
    }
    if (*fresh) {
        // Not begun: whatever the slots hold is not a sale of this auction.
        ClearLog();
        next_ = 0;
        start_ = 0;
    } else {
        Resume();
    }
    stage_ = Stage::Running;
    return stage_;
}

// Sets next_ to the slot count, so Sales, Teams and Available cover every slot of the finished
// log. Nothing is checked against the player file here.
bool AuctionRun::ReviewCompleted() {
    stage_ = Stage::Closed;
    const int max = league_.Options.AuctionMaxPlayers;
    teams_ = league_.Options.NumberOfTeams;
    if (league_.Draft.CurrentRound != DraftRecord::Completed || max < 1 ||
        max > DraftRecord::Rounds || teams_ < 1 || teams_ > DraftRecord::Picks) {
        return false;
    }
    rounds_ = max;
    eligible_ = DraftablePlayers(league_.Options, players_, known_);
    keptSalaries_.clear();
    // next_ equal to Slots() makes Current() report the Completed marker and LeftToAuction()
    // report 0.
    next_ = Slots();
    start_ = 0;
    completed_ = true;
    return true;
}

// Rejects more rounds than the record holds with a message, but rejects a zero or negative count,
// or a team count outside the record, without one.
std::optional<bool> AuctionRun::Prepare() {
    const int max = league_.Options.AuctionMaxPlayers;
    teams_ = league_.Options.NumberOfTeams;
    if (max > DraftRecord::Rounds) {
        prompts_.Show(QStringLiteral("Maximum number of players per team is 30!"), Title());
        return std::nullopt;
    }
    if (max < 1 || teams_ < 1 || teams_ > DraftRecord::Picks) {
        return std::nullopt;
    }
    rounds_ = max;
    if (!CheckBounds()) {
        return std::nullopt;
    }
    if (players_.PlayerIndex().empty()) {
        prompts_.Show(QStringLiteral("There are no NFL players present! Please use Load NFL File "
                                     "to initialize the NFL Player file."),
                      Title());
        return std::nullopt;
    }
    eligible_ = DraftablePlayers(league_.Options, players_, known_);
    keptSalaries_.clear();
    const DraftRecord& d = league_.Draft;
    // The stored round and pick become the flat slot index. For example, round 2, pick 3 with 12
    // teams is slot 14. A result of 0 means no slot has been filled.
    next_ = Index({d.CurrentRound, d.CurrentPick});
    start_ = 0;
    return next_ == 0;
}

// Scans the whole fixed grid, not just the part in use, so sales logged under a larger team count
// or round count are still found.
bool AuctionRun::CheckBounds() {
    DraftRecord& d = league_.Draft;
    const bool inside = d.CurrentRound >= 1 && d.CurrentRound <= rounds_ && d.CurrentPick >= 1 &&
                        d.CurrentPick <= teams_;
    bool logged = false;
    bool beyond = false;
    for (int r = 1; r <= DraftRecord::Rounds; ++r) {
        for (int p = 1; p <= DraftRecord::Picks; ++p) {
            if (d.Draft(r, p, DraftRecord::Player) != 0) {
                logged = true;
                beyond = beyond || r > rounds_ || p > teams_;
            }
        }
    }
    // Round 1, pick 1 is always accepted. Any other position is accepted only when it lies inside
    // the current size and no logged player lies outside it.
    const bool atStart = d.CurrentRound == 1 && d.CurrentPick == 1;
    if (atStart || (inside && !beyond)) {
        return true;
    }
    // If nothing is logged, a bad position is reset to the start. If sales are logged, it is
    // refused, because their slot numbers depend on the team count.
    if (!logged) {
        // Nothing sold yet: a position left by an options change is a start.
        d.CurrentRound = 1;
        d.CurrentPick = 1;
        return true;
    }
    prompts_.Show(QStringLiteral("The auction already holds sales that do not fit the league's "
                                 "number of teams and maximum number of players per team. "
                                 "Restore those settings, or reset the auction in the league "
                                 "options, before going on with it."),
                  Title(), MessageIcon::Warning);
    return false;
}

void AuctionRun::ClearLog() {
    DraftRecord& d = league_.Draft;
    // Zeroes every item of every slot in the grid, including slots beyond the current rounds and
    // teams.
    std::fill(d.Values.begin(), d.Values.end(), 0);
    d.CurrentRound = 1;
    d.CurrentPick = 1;
    next_ = 0;
    start_ = 0;
}

// Fails only when a team record cannot be read. Declining the question, or having no rostered
// players, leaves the log empty and still succeeds.
bool AuctionRun::KeepRostered() {
    std::vector<TeamRecord> records(static_cast<std::size_t>(teams_));
    bool anyone = false;
    for (int t = 1; t <= teams_; ++t) {
        if (!league_.GetRecord(t, records[std::size_t(t - 1)])) {
            return false;
        }
        for (const RosterSlot& slot : records[std::size_t(t - 1)].Rosters[0]) {
            anyone = anyone || !slot.IsEmpty();
        }
    }
    if (!anyone ||
        !prompts_.Confirm(QStringLiteral("There are players currently present on one or more "
                                         "fantasy teams. Should these players be excluded from the "
                                         "draft and remain on the current fantasy team(s)?"),
                          QStringLiteral("Start Draft"))) {
        return true;
    }
    int n = 0;
    QStringList notKept;
    // Roster slot is the outer loop, so the log fills with every team's first rostered player,
    // then every team's second. The owner is stored in each slot, so the slot's pick number need
    // not match the owner.
    for (int s = 0; s < int(RosterSlots); ++s) {
        for (int t = 1; t <= teams_; ++t) {
            const RosterSlot& slot = records[std::size_t(t - 1)].Rosters[0][std::size_t(s)];
            // An empty slot or a key that does not parse to a positive number is skipped.
            const int key = slot.IsEmpty() ? 0 : slot.RecordKey.trimmed().toInt();
            if (key <= 0) {
                continue;
            }
            // A player in a roster slot at or past the round count, or arriving after the log is
            // full, is listed for the warning and not logged.
            if (s >= rounds_ || n >= Slots()) {
                const std::optional<DraftPlayer> p = FindPlayer(key);
                notKept << (p ? p->Name : RecordKeyText(key)) + QStringLiteral(" (") + TeamName(t) +
                               u')';
                continue;
            }
            SetItem(n, DraftRecord::Owner, t);
            SetItem(n, DraftRecord::Player, key);
            // -1 in the Preassigned item marks a kept player. PriceOf, Reverse and SaleText all
            // tell kept slots apart by this mark.
            SetItem(n, DraftRecord::Preassigned, -1);
            ++n;
        }
    }
    if (!notKept.isEmpty()) {
        // A team keeps at most as many players as it may have.
        prompts_.Show(QStringLiteral("A team keeps only the players of its first") +
                          Str(int64_t(rounds_)) +
                          QStringLiteral(" roster slots. These players were not kept and leave "
                                         "their rosters when the auction is completed: ") +
                          notKept.join(QStringLiteral(", ")),
                      QStringLiteral("Start Draft"), MessageIcon::Warning);
    }
    return true;
}

// Sets the start and the stored position to the first slot not marked as kept. Kept slots come
// first, so this is the slot just after them.
bool AuctionRun::FindStartRound() {
    for (int i = 0; i < Slots(); ++i) {
        if (Item(i, DraftRecord::Preassigned) != -1) {
            start_ = i;
            next_ = i;
            const PickPlace p = PlaceAt(i);
            league_.Draft.CurrentRound = int16_t(p.Round);
            league_.Draft.CurrentPick = int16_t(p.Pick);
            return true;
        }
    }
    prompts_.Show(QStringLiteral("Warning! All draft picks have been pre-assigned. There is no "
                                 "need to perform a draft!"),
                  Title());
    return false;
}

// The stored position is trusted as the end of the log. Slots from next_ onward are zeroed in
// every item, so Sales and Teams cannot pick up stale entries.
void AuctionRun::Resume() {
    // What lies at or after the stored position was never a sale.
    for (int i = next_; i < Slots(); ++i) {
        for (int item = 0; item < DraftRecord::Items; ++item) {
            SetItem(i, item, 0);
        }
    }
    // The start slot only: the position stays where the log ends.
    start_ = next_;
    // start_ becomes the first unkept slot before next_, or next_ itself when every logged slot is
    // a keeper.
    for (int i = 0; i < next_; ++i) {
        if (Item(i, DraftRecord::Preassigned) != -1) {
            start_ = i;
            break;
        }
    }
}

void AuctionRun::CloseWithoutWriting() {
    stage_ = Stage::Closed;
    // What this opening changed in memory is dropped with the record.
    league_.GetRecord(19);
}

// With the salary cap off, kept players cost nothing. Otherwise their player-file salary is read
// once and cached until the next Prepare or ReviewCompleted clears the cache; a missing record
// caches 0.
int32_t AuctionRun::KeptPrice(int key) const {
    if (league_.Options.UseSalaryCap == 0) {
        return 0;
    }
    const auto it = keptSalaries_.find(key);
    if (it != keptSalaries_.end()) {
        return it->second;
    }
    const std::optional<PlayerRecord> record = players_.ReadPlayerByKey(key);
    const int32_t salary = record ? record->Salary : 0;
    keptSalaries_[key] = salary;
    return salary;
}

// A sold slot stores its price in hundredths in the Preassigned item. A kept slot (-1) is priced
// from the kept player's salary instead.
int32_t AuctionRun::PriceOf(int index) const {
    const int32_t logged = Item(index, DraftRecord::Preassigned);
    return logged == -1 ? KeptPrice(Item(index, DraftRecord::Player)) : logged;
}

// Slots with player 0 are skipped. A key that FindPlayer cannot resolve still appears, with only
// its key filled in.
std::vector<AuctionSale> AuctionRun::Sales() const {
    std::vector<AuctionSale> sales;
    for (int i = 0; i < std::min(next_, Slots()); ++i) {
        const int key = Item(i, DraftRecord::Player);
        if (key == 0) {
            continue;
        }
        sales.push_back({PlaceAt(i), Item(i, DraftRecord::Owner),
                         Item(i, DraftRecord::Preassigned) == -1, PriceOf(i),
                         FindPlayer(key).value_or(DraftPlayer{key, {}, {}, {}})});
    }
    return sales;
}

// Keeps only sales whose player is in the eligible list, scanning that list once for each sale.
std::vector<AuctionSale> AuctionRun::PriorSales() const {
    std::vector<AuctionSale> rows;
    for (const AuctionSale& sale : Sales()) {
        const bool listed =
            std::any_of(eligible_.begin(), eligible_.end(),
                        [&](const DraftPlayer& p) { return p.Key == sale.Player.Key; });
        if (listed) {
            rows.push_back(sale);
        }
    }
    return rows;
}

// Unlike Teams, this counts only players found in known_.
std::vector<AuctionSale> AuctionRun::TeamSales(int team) const {
    std::vector<AuctionSale> rows;
    for (const AuctionSale& sale : Sales()) {
        if (sale.Owner == team && known_.count(sale.Player.Key) != 0) {
            rows.push_back(sale);
        }
    }
    return rows;
}

std::array<int, 11> AuctionRun::PositionCounts(int team) const {
    std::array<int, 11> counts{};
    const bool flex = league_.Options.FlexTeWr != 0;
    for (const AuctionSale& sale : TeamSales(team)) {
        // Positions that PositionIndex maps outside 0 to 10 are not counted. The flex option is
        // passed so that index can depend on it.
        const int index = PositionIndex(sale.Player.Pos, flex);
        if (index >= 0 && index < 11) {
            ++counts[std::size_t(index)];
        }
    }
    return counts;
}

std::vector<AuctionTeam> AuctionRun::Teams() const {
    std::vector<AuctionTeam> rows;
    // Each team starts with the clamped maximum funds, in ten-thousandths.
    const int64_t funds = Funds(league_.Options.AuctionMaxFunds);
    for (int t = 1; t <= teams_; ++t) {
        rows.push_back({t, TeamName(t), 0, funds});
    }
    // Every logged slot counts for its owner and is charged to it, whether
    // or not its player is still listed.
    for (int i = 0; i < std::min(next_, Slots()); ++i) {
        const int owner = Item(i, DraftRecord::Owner);
        if (owner < 1 || owner > teams_ || Item(i, DraftRecord::Player) == 0) {
            continue;
        }
        AuctionTeam& row = rows[std::size_t(owner - 1)];
        ++row.Drafted;
        // Hundredths become ten-thousandths. For example, 2,000,000 (200.00) minus a 45.50 sale of
        // 4550 hundredths, times 100, leaves 1,545,000.
        row.Remaining -= int64_t(PriceOf(i)) * 100;
    }
    return rows;
}

// Logged keys are sorted once so each eligible player is checked by binary search. The result
// keeps the eligible list's order.
std::vector<DraftPlayer> AuctionRun::Available() const {
    std::vector<int> logged;
    for (int i = 0; i < std::min(next_, Slots()); ++i) {
        logged.push_back(Item(i, DraftRecord::Player));
    }
    std::sort(logged.begin(), logged.end());
    std::vector<DraftPlayer> rows;
    for (const DraftPlayer& p : eligible_) {
        if (!std::binary_search(logged.begin(), logged.end(), p.Key)) {
            rows.push_back(p);
        }
    }
    return rows;
}

// Matches the whole trimmed name, ignoring case, among available players only. Several keys come
// back when names repeat.
std::vector<int> AuctionRun::KeysByName(const QString& name) const {
    std::vector<int> keys;
    for (const DraftPlayer& p : Available()) {
        if (p.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            keys.push_back(p.Key);
        }
    }
    return keys;
}

int AuctionRun::LeftToAuction() const {
    return std::max(0, Slots() - next_);
}

QString AuctionRun::LeftText() const {
    return QStringLiteral("Number of players yet to be auctioned:") + Str(int64_t(LeftToAuction()));
}

// Kept slots, out-of-range indexes and unresolvable players give empty text. LastSaleText
// therefore shows nothing when no sale exists or the previous slot holds a keeper.
QString AuctionRun::SaleText(int index) const {
    if (index < 0 || index >= Slots() || Item(index, DraftRecord::Preassigned) == -1) {
        return {};
    }
    const std::optional<DraftPlayer> p = FindPlayer(Item(index, DraftRecord::Player));
    if (!p) {
        return {};
    }
    return p->Name + u' ' + p->Team + u' ' + p->Pos + u' ' + QStringLiteral("  Drafted By: ") +
           TeamName(Item(index, DraftRecord::Owner));
}

QString AuctionRun::LastSaleText() const {
    const QString text = SaleText(next_ - 1);
    return text.isEmpty() ? QString() : QStringLiteral("Last Pick: ") + text;
}

// The minimum bid is held in ten-thousandths; dividing by 100 and rounding gives hundredths for
// BidText.
QString AuctionRun::MinimumBidText() const {
    const int64_t minBid = Funds(league_.Options.AuctionMinBid);
    return BidText(RoundHalfAway(double(minBid) / 100.0));
}

// A maximum funds of 0 or less turns off every funds check. The bid arrives in ten-thousandths, as
// Sell multiplies the price by 100.
bool AuctionRun::AllowedByFunds(const AuctionTeam& team, int64_t bid) {
    if (league_.Options.AuctionMaxFunds <= 0) {
        return true;
    }
    const int64_t after = team.Remaining - bid;
    if (after < 0) {
        // A team already out of funds was let through before; it is not
        // asked again.
        return team.Remaining <= 0 ||
               prompts_.Confirm(QStringLiteral("This team doesn't have enough funds to purchase "
                                               "player. Allow team to take player anyway?"),
                                QStringLiteral("Warning"));
    }
    const int64_t minBid = Funds(league_.Options.AuctionMinBid);
    if (minBid <= 0) {
        return true;
    }
    // Reserves the minimum bid for each roster spot still open after this purchase. For example,
    // with 15 rounds, 10 drafted and a minimum of 10000 (1.00), 4 spots remain, so at least 40,000
    // must be left.
    const int64_t still = rounds_ - team.Drafted - 1;
    return after >= still * minBid ||
           prompts_.Confirm(QStringLiteral("This team doesn't have enough funds to purchase "
                                           "remaining players. Allow team to take player anyway?"),
                            QString::fromLatin1(AuctionErrorTitle));
}

// Reads the player, reports the old salary through before when asked, then writes the record back
// through the file buffer. Each failure is reported to the session's error list and returns false.
bool AuctionRun::WriteSalary(int key, int32_t salary, int32_t* before) {
    std::optional<PlayerRecord> record = players_.ReadPlayerByKey(key);
    if (!record) {
        ErrMsg(league_.Sess().Errors(), Module(), ErrBadFileName,
               QStringLiteral("player %1 could not be read").arg(key));
        return false;
    }
    if (before != nullptr) {
        *before = record->Salary;
    }
    record->Salary = salary;
    players_.Buffer = *record;
    const int status = players_.PlayerAccess(UpdatePlayer);
    if (status != StatusDone) {
        // A status at or above StatusFailure is reported with StatusFailure subtracted.
        ErrMsg(league_.Sess().Errors(), Module(),
               status >= StatusFailure ? status - StatusFailure : status,
               QStringLiteral("player %1 was not written").arg(key));
        return false;
    }
    return true;
}

// Checks run in order: running stage, available player, team range, bid format, roster limit, then
// funds. Only the player and bid checks show a message of their own.
bool AuctionRun::Sell(int key, int team, const QString& bid) {
    if (stage_ != Stage::Running) {
        return false;
    }
    const std::vector<DraftPlayer> rows = Available();
    if (key == 0 || std::none_of(rows.begin(), rows.end(),
                                 [key](const DraftPlayer& p) { return p.Key == key; })) {
        prompts_.Show(QStringLiteral("Must first highlight the NFL player being auctioned!"),
                      QString::fromLatin1(AuctionErrorTitle));
        return false;
    }
    if (team < 1 || team > teams_) {
        return false;
    }
    const std::optional<int32_t> price = ParseBid(bid);
    if (!price) {
        prompts_.Show(QStringLiteral("Illegal bid amount!"), QStringLiteral("Invalid Entry"));
        return false;
    }
    // Teams() is rebuilt from the log, so the count and funds reflect every sale before this one.
    const AuctionTeam buyer = Teams()[std::size_t(team - 1)];
    if (buyer.Drafted >= rounds_) {
        prompts_.Show(QStringLiteral("This team has already drafted the maximum number of "
                                     "players."),
                      QStringLiteral("Aucition Error"));
        return false;
    }
    if (!AllowedByFunds(buyer, int64_t(*price) * 100)) {
        return false;
    }
    const bool cap = league_.Options.UseSalaryCap != 0;
    int32_t salaryBefore = 0;
    // The salary is written to the player file before the log changes, and its old value is kept
    // for the rollback below.
    if (cap && !WriteSalary(key, *price, &salaryBefore)) {
        return false;
    }
    DraftRecord& d = league_.Draft;
    const int slot = next_;
    // The position after the last slot is the Completed marker, so a record written from here
    // reads as a finished draft.
    const PickPlace after = slot + 1 < Slots()
                                ? PlaceAt(slot + 1)
                                : PickPlace{DraftRecord::Completed, DraftRecord::Completed};
    SetItem(slot, DraftRecord::Player, key);
    SetItem(slot, DraftRecord::Owner, team);
    SetItem(slot, DraftRecord::Preassigned, *price);
    d.CurrentRound = int16_t(after.Round);
    d.CurrentPick = int16_t(after.Pick);
    // The last sale completes the auction: its record goes with the rosters.
    const bool last = slot + 1 >= Slots();
    if (!(last ? Complete() : league_.PutRecord(19))) {
        // No sale is left half made: the slot, the position and the salary
        // go back to what they were.
        for (int item = 0; item < DraftRecord::Items; ++item) {
            SetItem(slot, item, 0);
        }
        const PickPlace here = PlaceAt(slot);
        d.CurrentRound = int16_t(here.Round);
        d.CurrentPick = int16_t(here.Pick);
        if (cap) {
            WriteSalary(key, salaryBefore, nullptr);
        }
        return false;
    }
    // next_ advances only after the write succeeds, so a failed sale leaves every rebuilt list as
    // it was.
    league_.Sess().DataChanged = true;
    next_ = slot + 1;
    if (last) {
        completed_ = true;
        stage_ = Stage::Closed;
    }
    return true;
}

// CanReverse stops at start_, so kept players can never be taken back.
bool AuctionRun::Reverse() {
    if (!CanReverse() ||
        !prompts_.Confirm(QStringLiteral("Are you sure you want to go back to the previous pick?"),
                          QStringLiteral("Back Up"))) {
        return false;
    }
    // The slot's items and the stored position are saved first, so a failed write can put them
    // back exactly.
    const int slot = next_ - 1;
    std::array<int32_t, DraftRecord::Items> before{};
    for (int item = 0; item < DraftRecord::Items; ++item) {
        before[std::size_t(item)] = Item(slot, item);
        SetItem(slot, item, 0);
    }
    DraftRecord& d = league_.Draft;
    const int16_t round = d.CurrentRound;
    const int16_t pick = d.CurrentPick;
    const PickPlace here = PlaceAt(slot);
    d.CurrentRound = int16_t(here.Round);
    d.CurrentPick = int16_t(here.Pick);
    if (!league_.PutRecord(19)) {
        for (int item = 0; item < DraftRecord::Items; ++item) {
            SetItem(slot, item, before[std::size_t(item)]);
        }
        d.CurrentRound = round;
        d.CurrentPick = pick;
        return false;
    }
    league_.Sess().DataChanged = true;
    next_ = slot;
    return true;
}

// A closed run needs nothing. With no slot filled, nothing is written and the opening's in-memory
// changes are dropped.
bool AuctionRun::Suspend() {
    if (stage_ == Stage::Closed) {
        return true;
    }
    if (next_ == 0) {
        CloseWithoutWriting();
        return true;
    }
    if (!prompts_.Confirm(QStringLiteral("Are you sure you want to suspend the auction?"),
                          league_.Sess().MessageTitle)) {
        return false;
    }
    // Current() gives the Completed marker when every slot is sold, so the record then reads as
    // finished.
    const PickPlace here = Current();
    league_.Draft.CurrentRound = int16_t(here.Round);
    league_.Draft.CurrentPick = int16_t(here.Pick);
    if (league_.PutRecord(19)) {
        league_.Sess().DataChanged = true;
    }
    stage_ = Stage::Closed;
    return true;
}

// Hands the teams, rounds and a name lookup to the shared roster completion. Players not found in
// known_ are named by RecordKeyText.
bool AuctionRun::Complete() {
    return CompleteDraftRosters(league_, prompts_, teams_, rounds_, [this](int key) {
        const std::optional<DraftPlayer> p = FindPlayer(key);
        return p ? p->Name : RecordKeyText(key);
    });
}

std::optional<int> AuctionRun::ManualEntry(const QString& name, const QString& teamChoice,
                                           const QString& positionChoice) {
    const std::optional<DraftPlayer> p =
        AddManualPlayer(players_, prompts_, name, teamChoice, positionChoice);
    if (!p) {
        return std::nullopt;
    }
    // The new player is added to both known_ and the eligible list, and the list is sorted again
    // so Available keeps name order.
    known_[p->Key] = *p;
    eligible_.push_back(*p);
    SortByName(eligible_);
    return p->Key;
}

bool AuctionRun::ManualEntryAllowed(bool sortedByName) {
    return ConfirmManualEntry(prompts_, sortedByName);
}

QStringList AuctionRun::ManualPositions() const {
    return ManualEntryPositions(league_.Options);
}

QString AuctionRun::ByeMenuText(int key) const {
    return ByeMenuTextFor(league_, FindPlayer(key));
}

} // namespace kvl
