/*
 * Lists and adds league money transactions and trades players between teams for the batch commands
 * transactions, add-transaction and trade. Each handler takes its options, calls ExpectNoMoreArgs
 * and opens the league through OpenLeagueWithTeams, which refuses a league with no teams. TakeInt
 * bounds team numbers only by MaxTeams, so TeamArgument then checks them against the league's own
 * team count. Transactions are loaded into a TransactionBook, changed in memory and written back
 * with UpdateTransFile, and both transaction commands print the book through BookJson. A trade
 * moves players on a TradeBoard and is committed by FinishTrade, with prompts going through the
 * session's prompter.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "league/league.h"
#include "nfl/player_file.h"
#include "program/program_settings.h"
#include "season/rosters_lineups.h"
#include "season/trades.h"
#include "season/transactions.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// "12, 40,,7" gives three keys: empty items are skipped, each item is trimmed, and any item that
// is not an integer from 1 to 9999 throws a message naming the flag. A missing flag gives an empty
// list.
QStringList TakeKeys(BatchContext& context, const QString& flag) {
    const std::optional<QString> text = context.TakeOption(flag);
    QStringList keys;
    if (!text) {
        return keys;
    }
    for (const QString& item : text->split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int key = item.trimmed().toInt(&ok);
        if (!ok || key < 1 || key > 9999) {
            throw UsageError(QStringLiteral("%1 takes player keys 1 to 9999 separated by commas")
                                 .arg(flag)
                                 .toStdString());
        }
        keys << RecordKeyText(key);
    }
    return keys;
}

// A transaction needs a league with teams.
bool OpenLeagueWithTeams(BatchContext& context, League& league, const QString& folder) {
    if (!OpenLeague(context, league, folder)) {
        return false;
    }
    if (league.Options.NumberOfTeams < 1) {
        Refused(context, QStringLiteral("league %1 has no teams set up").arg(folder));
        return false;
    }
    return true;
}

// Only the upper bound is checked here, because TakeInt has already enforced the lower one. With 8
// teams, "--team 10" passes TakeInt when MaxTeams is 10 or more but throws here. A missing team
// gives 0, which BookJson reads as every team.
int TeamArgument(const League& league, const std::optional<int>& team) {
    if (team && *team > league.Options.NumberOfTeams) {
        throw UsageError(QStringLiteral("--team takes a number from 1 to %1")
                             .arg(league.Options.NumberOfTeams)
                             .toStdString());
    }
    return team.value_or(0);
}

QJsonObject TransactionJson(const CTransaction& t) {
    // The amount is given as formatted text, not as a JSON number.
    return {{QStringLiteral("week"), t.Week},
            {QStringLiteral("paid"), t.Paid},
            {QStringLiteral("amount"), FormatTransactionAmount(t.Amount)},
            {QStringLiteral("description"), t.Description}};
}

QJsonObject TeamJson(const League& league, const TransactionBook& book, int team) {
    QJsonArray list;
    for (const CTransaction& t : book.ListOf(team)) {
        list.append(TransactionJson(t));
    }
    const TeamTotals totals = book.Totals(team);
    return {
        {QStringLiteral("team"), team},
        {QStringLiteral("name"), league.TeamName(team).trimmed()},
        {QStringLiteral("deposit"), FormatTransactionAmount(book.Deposits[std::size_t(team - 1)])},
        {QStringLiteral("paid"), FormatTransactionAmount(totals.Paid)},
        {QStringLiteral("unpaid"), FormatTransactionAmount(totals.Unpaid)},
        {QStringLiteral("prepayBalance"), FormatTransactionAmount(totals.PrepayBalance)},
        {QStringLiteral("transactions"), list}};
}

QJsonObject BookJson(const League& league, const TransactionBook& book, int onlyTeam) {
    QJsonArray teams;
    // onlyTeam 0 lists every team. The league totals always cover all teams, even when only one
    // team is listed.
    for (int team = 1; team <= book.Teams; ++team) {
        if (onlyTeam == 0 || onlyTeam == team) {
            teams.append(TeamJson(league, book, team));
        }
    }
    const LeagueTotals totals = LeagueTransactionTotals(book.Lists, book.Teams);
    return {{QStringLiteral("teams"), teams},
            {QStringLiteral("league"),
             QJsonObject{{QStringLiteral("paid"), FormatTransactionAmount(totals.Paid)},
                         {QStringLiteral("unpaid"), FormatTransactionAmount(totals.Unpaid)},
                         {QStringLiteral("total"), FormatTransactionAmount(totals.Total)}}}};
}

int TransactionsCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> teamArg =
        TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, false);
    context.ExpectNoMoreArgs();
    League league(context.Sess);
    if (!OpenLeagueWithTeams(context, league, folder)) {
        return ExitFailed;
    }
    const int team = TeamArgument(league, teamArg);
    const std::optional<TransactionBook> book = LoadTransactionBook(league);
    if (!book) {
        return Refused(context, QStringLiteral("the transactions could not be read"));
    }
    context.PrintJson(BookJson(league, *book, team));
    return ExitOk;
}

int AddTransactionCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> teamArg =
        TakeInt(context, QStringLiteral("--team"), 1, MaxTeams, true);
    const std::optional<int> week = TakeInt(context, QStringLiteral("--week"), 1, 21, false);
    const std::optional<QString> amountText = context.TakeOption(QStringLiteral("--amount"));
    const std::optional<QString> paidText = context.TakeOption(QStringLiteral("--paid"));
    const std::optional<QString> text = context.TakeOption(QStringLiteral("--text"));
    context.ExpectNoMoreArgs();
    // An amount that ParseAmount rejects throws before the league is opened.
    std::optional<int64_t> amount;
    if (amountText) {
        amount = ParseAmount(*amountText);
        if (!amount) {
            throw UsageError("--amount takes an amount such as 5.00 or -2.50");
        }
    }
    // --paid accepts exactly "yes" or "no"; when it is absent the entry is unpaid.
    if (paidText && *paidText != u"yes" && *paidText != u"no") {
        throw UsageError("--paid takes yes or no");
    }
    // The length is measured after NormalizeLineBreaks, while the description keeps the text as
    // given.
    if (text && NormalizeLineBreaks(*text).size() > MaxDescriptionLength) {
        throw UsageError("--text takes up to 254 characters");
    }
    League league(context.Sess);
    if (!OpenLeagueWithTeams(context, league, folder)) {
        return ExitFailed;
    }
    // The title is set before any prompt that follows.
    context.Sess.MessageTitle =
        QStringLiteral("Transaction Entry (%1)").arg(league.Options.LeagueName.trimmed());
    const int team = TeamArgument(league, teamArg);
    std::optional<TransactionBook> book = LoadTransactionBook(league);
    if (!book) {
        return Refused(context, QStringLiteral("the transactions could not be read; nothing "
                                               "changed"));
    }
    CTransaction entry;
    entry.Team = int16_t(team);
    // A missing week takes TransactionWeek of the league, and a missing amount takes the league's
    // DefaultTransactionAmount.
    entry.Week = int16_t(week.value_or(TransactionWeek(league.Options)));
    entry.Paid = paidText && *paidText == u"yes";
    entry.Amount = amount.value_or(league.Options.DefaultTransactionAmount);
    entry.Description = text.value_or(QString());
    // The check gets the team's prepay balance and may return a changed entry; the entry it
    // returns is the one stored, and nullopt refuses.
    const std::optional<CTransaction> checked =
        CheckTransactionEntry(context.Sess.Prompts(), entry, book->Totals(team).PrepayBalance);
    if (!checked) {
        return Refused(context, QStringLiteral("the transaction was not added"));
    }
    // The book is changed in memory first, and the JSON is printed only after the file has been
    // written.
    PutTransaction(*book, team, *checked);
    if (!UpdateTransFile(league, *book)) {
        return Refused(context, QStringLiteral("the transaction file was not written"));
    }
    context.PrintJson(BookJson(league, *book, team));
    return ExitOk;
}

QJsonArray TradeListJson(const TradeBoard& board, int side) {
    QJsonArray keys;
    for (const TradePlayer& p : board.ListOf(side)) {
        // The keys come from the board as it stands after FinishTrade.
        keys.append(p.Slot.RecordKey);
    }
    return keys;
}

int TradeCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> from = TakeInt(context, QStringLiteral("--from"), 1, MaxTeams, true);
    const std::optional<int> to = TakeInt(context, QStringLiteral("--to"), 1, MaxTeams, true);
    const QStringList give = TakeKeys(context, QStringLiteral("--give"));
    const QStringList get = TakeKeys(context, QStringLiteral("--get"));
    context.ExpectNoMoreArgs();
    // One side may be empty, which gives a one-way trade, but at least one side must be given.
    if (give.isEmpty() && get.isEmpty()) {
        throw UsageError("--give KEY,... or --get KEY,... is needed");
    }
    League league(context.Sess);
    PlayerFile players(context.Sess);
    // Because of short-circuit evaluation, the player file is not opened if the league fails to
    // open.
    if (!OpenLeagueWithTeams(context, league, folder) || !OpenPlayers(context, players)) {
        return ExitFailed;
    }
    // The return values are discarded; these calls are made only so that an out-of-range team
    // throws.
    TeamArgument(league, from);
    TeamArgument(league, to);
    context.Sess.MessageTitle = QString::fromLatin1(TeamMaintenanceTitle);
    std::optional<TradeBoard> board = StartTrade(league, *from, *to);
    if (!board) {
        return Refused(context, QStringLiteral("the trade was not made"));
    }
    // Side 1 moves the --give keys off the --from team and side 2 moves the --get keys off the
    // --to team. The first move that fails refuses the command before FinishTrade is reached.
    for (const auto& [side, keys] : {std::pair{1, give}, std::pair{2, get}}) {
        for (const QString& key : keys) {
            if (!board->Move(context.Sess.Prompts(), side, key)) {
                return Refused(context, QStringLiteral("player %1 cannot move from team %2; the "
                                                       "trade was not made")
                                            .arg(key)
                                            .arg(side == 1 ? *from : *to));
            }
        }
    }
    Prompter& prompter = context.Sess.Prompts();
    // Automatic transactions are generated only when the league option is nonzero, and each one
    // goes through AcceptAutoTrans with the session's prompter.
    const TradeOutcome outcome = FinishTrade(
        league, *board, PlayerFileNames(players), league.Options.AutoGenerateTransactions != 0,
        [&prompter](AutoTransaction& t) { return AcceptAutoTrans(prompter, t); });
    if (outcome != TradeOutcome::Done) {
        return Refused(context, QStringLiteral("the trade was not made"));
    }
    context.PrintJson(QJsonObject{{QStringLiteral("week"), board->Week},
                                  {QStringLiteral("from"), *from},
                                  {QStringLiteral("to"), *to},
                                  {QStringLiteral("fromRoster"), TradeListJson(*board, 1)},
                                  {QStringLiteral("toRoster"), TradeListJson(*board, 2)}});
    return ExitOk;
}

} // namespace

void AddTransactionCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("transactions"), QStringLiteral("--league L [--team T]"),
                  QStringLiteral("lists the league's transactions with their totals"), true,
                  TransactionsCommand});
    registry.Add({QStringLiteral("add-transaction"),
                  QStringLiteral("--league L --team T [--week W] [--amount A] [--paid yes|no] "
                                 "--text TEXT"),
                  QStringLiteral("adds a transaction as the Transaction Entry screen would"), true,
                  AddTransactionCommand});
    registry.Add({QStringLiteral("trade"),
                  QStringLiteral("--league L --from T1 --to T2 [--give KEY,...] [--get KEY,...]"),
                  QStringLiteral("trades players between two teams of the current week"), true,
                  TradeCommand});
}

} // namespace kvl
