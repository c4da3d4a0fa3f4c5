/*
 * Batch commands that show and drive a league's auction draft. Each changing command parses its
 * arguments, then hands a step to RunAuctionStep. RunAuctionStep opens the league and player file,
 * refuses leagues that do not draft by auction, builds an AuctionRun, runs the step and prints the
 * board as JSON. Every command except start first passes ContinueAuction, so it acts only on an
 * auction the record says is under way. RequestPrompter lets reverse and suspend answer their own
 * confirmation without --yes.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "draft/auction_run.h"
#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/batch_prompter.h"
#include "platform/numbers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace kvl {
namespace {

// Answers Yes to the one confirmation that restates the command itself
// (the command is the request) and hands every other message on.
class RequestPrompter : public Prompter {
public:
    RequestPrompter(Prompter& inner, QString request)
        : inner_(inner), request_(std::move(request)) {}
    // The whole message text must match exactly. Any other question goes to the inner prompter and
    // is answered as that prompter would.
    Answer Ask(const Message& m) override {
        return m.Text == request_ ? Answer::Yes : inner_.Ask(m);
    }
    // Input and file requests pass through unchanged.
    std::optional<QString> Input(const InputRequest& r) override { return inner_.Input(r); }
    std::optional<QString> OpenFile(const FileRequest& r) override { return inner_.OpenFile(r); }
    std::optional<QString> SaveFile(const FileRequest& r) override { return inner_.SaveFile(r); }
    std::optional<QString> ChooseFolder(const FileRequest& r) override {
        return inner_.ChooseFolder(r);
    }

private:
    Prompter& inner_;
    QString request_;
};

// Holds the identity fields each sale entry starts from. BoardJson adds round, pick, owner, team
// name, kept and price.
QJsonObject PlayerJson(const DraftPlayer& p) {
    return {{QStringLiteral("key"), p.Key},
            {QStringLiteral("name"), p.Name},
            {QStringLiteral("team"), p.Team},
            {QStringLiteral("pos"), p.Pos}};
}

// Checked in order. A record marked Completed wins over any run. An absent or not-running run
// reads "closed". A running run still at round 1, pick 1 reads "not started", and any later place
// reads "running".
QString StateText(const DraftRecord& d, const AuctionRun* run) {
    if (d.CurrentRound == DraftRecord::Completed) {
        return QStringLiteral("completed");
    }
    if (run == nullptr || run->CurrentStage() != AuctionRun::Stage::Running) {
        return QStringLiteral("closed");
    }
    return run->Current() == PickPlace{1, 1} ? QStringLiteral("not started")
                                             : QStringLiteral("running");
}

void InsertPosition(QJsonObject& board, const AuctionRun& run) {
    board.insert(QStringLiteral("round"), run.Current().Round);
    board.insert(QStringLiteral("pick"), run.Current().Pick);
    board.insert(QStringLiteral("startRound"), run.StartSlot().Round);
    board.insert(QStringLiteral("startPick"), run.StartSlot().Pick);
    board.insert(QStringLiteral("remainingCount"), run.LeftToAuction());
    board.insert(QStringLiteral("lastSale"), run.LastSaleText());
    board.insert(QStringLiteral("canReverse"), run.CanReverse());
}

// state, CurrentRound and CurrentPick are always present. Teams and sales follow only for a
// running or completed run. Position fields are added only while running, so a completed board has
// teams and sales but no round or pick.
QJsonObject BoardJson(const League& league, const AuctionRun* run) {
    const DraftRecord& d = league.Draft;
    QJsonObject board{{QStringLiteral("state"), StateText(d, run)},
                      {QStringLiteral("CurrentRound"), d.CurrentRound},
                      {QStringLiteral("CurrentPick"), d.CurrentPick}};
    const bool running = run != nullptr && run->CurrentStage() == AuctionRun::Stage::Running;
    // The order of these tests matters. run is dereferenced below only when it is running, or
    // non-null and completed.
    if (!running && (run == nullptr || !run->Completed())) {
        return board;
    }
    if (running) {
        InsertPosition(board, *run);
    }
    QJsonArray teams;
    for (const AuctionTeam& t : run->Teams()) {
        // remaining goes out both as a raw integer and as formatted money text.
        teams.append(
            QJsonObject{{QStringLiteral("team"), t.Team},
                        {QStringLiteral("name"), t.Name},
                        {QStringLiteral("drafted"), t.Drafted},
                        {QStringLiteral("remaining"), qint64(t.Remaining)},
                        {QStringLiteral("remainingText"), FormatMoneyCurrency(t.Remaining)}});
    }
    board.insert(QStringLiteral("teams"), teams);
    QJsonArray sales;
    for (const AuctionSale& s : run->Sales()) {
        QJsonObject sale = PlayerJson(s.Player);
        sale.insert(QStringLiteral("round"), s.Place.Round);
        sale.insert(QStringLiteral("pick"), s.Place.Pick);
        sale.insert(QStringLiteral("owner"), s.Owner);
        // owner is the team number, and fantasyTeam is that team's name looked up through the run.
        sale.insert(QStringLiteral("fantasyTeam"), run->TeamName(s.Owner));
        sale.insert(QStringLiteral("kept"), s.Kept);
        sale.insert(QStringLiteral("price"), s.Price);
        sales.append(sale);
    }
    board.insert(QStringLiteral("sales"), sales);
    return board;
}

struct AuctionSession {
    League league;
    PlayerFile players;
    explicit AuctionSession(Session& s) : league(s), players(s) {}
};

// Opens the league and the player file and runs `step` on an AuctionRun;
// prints the board afterwards. A question left unanswered puts the record
// back as it was, so the command changes nothing.
int RunAuctionStep(BatchContext& context, const QString& folder, Prompter& prompts,
                   const std::function<int(AuctionRun&, League&)>& step) {
    AuctionSession s(context.Sess);
    if (!OpenLeague(context, s.league, folder) || !OpenPlayers(context, s.players)) {
        return ExitFailed;
    }
    // Only DraftType 1 is treated as an auction. Other leagues are refused before any AuctionRun
    // exists.
    if (s.league.Options.DraftType != 1) {
        return Refused(context, QStringLiteral("league %1 does not draft by auction").arg(folder));
    }
    context.Sess.MessageTitle = QString::fromLatin1(DraftTitle);
    // The record is copied before the run can touch it, so an unanswered question can put it back.
    const DraftRecord before = s.league.Draft;
    AuctionRun run(s.league, s.players, prompts);
    int status = ExitFailed;
    try {
        status = step(run, s.league);
    } catch (const QuestionUnanswered&) {
        // Restores the in-memory record and rethrows, so the board is not printed and the caller
        // sees the unanswered question.
        s.league.Draft = before;
        throw;
    }
    // On a normal return the board is printed even when the step failed, so the output shows where
    // the auction stands.
    context.PrintJson(BoardJson(s.league, &run));
    return status;
}

// Every command but start goes on where the record stands, without asking.
bool ContinueAuction(BatchContext& context, AuctionRun& run, const League& league) {
    // A completed record is refused with a pointer to auction-start. Otherwise Continue must bring
    // the run to Running.
    if (league.Draft.CurrentRound == DraftRecord::Completed) {
        Refused(context, QStringLiteral("the auction is completed: auction-start restarts it"));
        return false;
    }
    if (run.Continue() != AuctionRun::Stage::Running) {
        Refused(context, QStringLiteral("the auction cannot go on"));
        return false;
    }
    return true;
}

int AuctionBoardCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    AuctionSession s(context.Sess);
    if (!OpenLeague(context, s.league, folder) || !OpenPlayers(context, s.players)) {
        return ExitFailed;
    }
    // Looking changes nothing: questions are answered No, nothing is written.
    BatchPrompter quiet(BatchAnswerPolicy::No, context.Err);
    AuctionRun run(s.league, s.players, quiet);
    // Continue is called only for an auction league whose ReviewCompleted is false. The board then
    // shows whatever stage that reached.
    if (s.league.Options.DraftType == 1 && !run.ReviewCompleted()) {
        run.Continue();
    }
    context.PrintJson(BoardJson(s.league, &run));
    return ExitOk;
}

int AuctionStartCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    return RunAuctionStep(
        context, folder, context.Sess.Prompts(), [&](AuctionRun& run, League& league) {
            // If Open does not leave the run Running, nothing is written and the command fails.
            if (run.Open() != AuctionRun::Stage::Running) {
                return Refused(context, QStringLiteral("the auction was not started"));
            }
            // Kept players and a restart are in the record only once it is written.
            if (!league.PutRecord(19)) {
                return int(ExitFailed);
            }
            league.Sess().DataChanged = true;
            return int(ExitOk);
        });
}

int AuctionSaleCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> key = TakeInt(context, QStringLiteral("--key"), 1, 9999, false);
    const std::optional<QString> name = context.TakeOption(QStringLiteral("--name"));
    // TakeInt throws when --team is absent, so the dereference always has a value. The upper bound
    // DraftRecord::Picks is only a parse limit; the league's real team count is checked inside the
    // step.
    const int team = *TakeInt(context, QStringLiteral("--team"), 1, DraftRecord::Picks, true);
    const std::optional<QString> bid = context.TakeOption(QStringLiteral("--bid"));
    context.ExpectNoMoreArgs();
    // Exactly one of --key and --name is allowed. Giving both, or neither, is a usage error.
    if (key.has_value() == name.has_value()) {
        throw UsageError("give either --key K or --name \"Last, First\"");
    }
    if (!bid) {
        throw UsageError("--bid AMOUNT is needed");
    }
    return RunAuctionStep(
        context, folder, context.Sess.Prompts(), [&](AuctionRun& run, League& league) {
            if (!ContinueAuction(context, run, league)) {
                return int(ExitFailed);
            }
            if (team > league.Options.NumberOfTeams) {
                return Refused(context, QStringLiteral("the league has no team %1").arg(team));
            }
            // With --name there is no key, so 0 is replaced by the single matching key. A name
            // matching no listed player, or several, is refused.
            int chosen = key.value_or(0);
            if (name) {
                const std::vector<int> keys = run.KeysByName(*name);
                if (keys.size() != 1) {
                    return Refused(context,
                                   keys.empty()
                                       ? QStringLiteral("no listed player is named %1").arg(*name)
                                       : QStringLiteral("several listed players are named %1: use "
                                                        "--key")
                                             .arg(*name));
                }
                chosen = keys.front();
            }
            // The key must be among the players still available, whether it came from --key or
            // from a name. A key that is not listed is refused before Sell is tried.
            const std::vector<DraftPlayer> listed = run.Available();
            if (std::none_of(listed.begin(), listed.end(),
                             [&](const DraftPlayer& p) { return p.Key == chosen; })) {
                return Refused(context,
                               QStringLiteral("player %1 is not up for auction").arg(chosen));
            }
            // The bid goes to Sell as the text given.
            return run.Sell(chosen, team, *bid)
                       ? int(ExitOk)
                       : Refused(context, QStringLiteral("the sale was not made"));
        });
}

int AuctionReverseCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    // The wrapper answers Yes only to a confirmation worded exactly like this. Any other question
    // goes to the session's prompter.
    RequestPrompter prompts(context.Sess.Prompts(),
                            QStringLiteral("Are you sure you want to go back to the previous "
                                           "pick?"));
    return RunAuctionStep(context, folder, prompts, [&](AuctionRun& run, League& league) {
        if (!ContinueAuction(context, run, league)) {
            return int(ExitFailed);
        }
        // CanReverse is checked first, so an empty sale history gets its own message rather than a
        // failed Reverse.
        if (!run.CanReverse()) {
            return Refused(context, QStringLiteral("there is no sale to reverse"));
        }
        return run.Reverse() ? int(ExitOk)
                             : Refused(context, QStringLiteral("the sale was not reversed"));
    });
}

int AuctionSuspendCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    // Same pattern as reverse: only the suspend confirmation is answered Yes here.
    RequestPrompter prompts(context.Sess.Prompts(),
                            QStringLiteral("Are you sure you want to suspend the auction?"));
    return RunAuctionStep(context, folder, prompts, [&](AuctionRun& run, League& league) {
        if (!ContinueAuction(context, run, league)) {
            return int(ExitFailed);
        }
        run.Suspend();
        return int(ExitOk);
    });
}

} // namespace

// Every command is registered with the same true flag, and its texts are turned from Latin-1
// literals into QStrings.
void AddAuctionCommands(CommandRegistry& registry) {
    const auto add = [&](const char* name, const char* usage, const char* summary,
                         int (*run)(BatchContext&)) {
        registry.Add({QString::fromLatin1(name), QString::fromLatin1(usage),
                      QString::fromLatin1(summary), true, run});
    };
    add("auction-board", "--league L",
        "prints the auction: its position, the players left to auction, every team's players and "
        "funds, and every sale",
        AuctionBoardCommand);
    add("auction-start", "--league L",
        "starts the auction (or restarts one); its questions are answered by --yes or --no",
        AuctionStartCommand);
    add("auction-sale", "--league L (--key K | --name \"Last, First\") --team T --bid AMOUNT",
        "sells a player to a team; the funds questions are answered by --yes or --no",
        AuctionSaleCommand);
    add("auction-reverse", "--league L", "takes back the last sale, refunding its price",
        AuctionReverseCommand);
    add("auction-suspend", "--league L", "suspends the auction where it stands",
        AuctionSuspendCommand);
}

} // namespace kvl
