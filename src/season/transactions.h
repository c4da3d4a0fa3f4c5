#pragma once

#include "league/league_options.h"
#include "league/team_record.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kvl {

class League;
class Prompter;
class ErrorSink;

inline constexpr const char* TransFileName = "KVLTRANS.DAT";
inline constexpr const char* TranEntryModule = "TranEntry";
inline constexpr const char* KvlTeamModule = "KVLTeam";
inline constexpr int MaxDescriptionLength = 254;

// Amounts are currency: int64 ten-thousandths, kept to whole cents.
inline constexpr int64_t CurrencyCent = 100;
// The eight columns of the file's amount hold "-9999.99" to "99999.99".
inline constexpr int64_t MinTransactionAmount = -999999 * CurrencyCent;
inline constexpr int64_t MaxTransactionAmount = 9999999 * CurrencyCent;

inline constexpr const char* DescriptionRequiredMessage = "Description of transaction is required!";
inline constexpr const char* AmountOutOfRangeMessage =
    "Transaction amount must be between -9,999.99 and 99,999.99!";
inline constexpr const char* SaveBeforeTransactionsQuestion =
    "Before entering any transactions, the current team's roster must be saved with the changes "
    "made so far. Save changes now and continue with Transaction Entry?";
inline constexpr const char* SaveTransactionsQuestion =
    "Changes have not been saved. Do you wish to save these changes before exiting?";

struct CTransaction {
    int16_t Week = 0;
    int16_t Team = 0;
    bool Paid = false;
    int64_t Amount = 0; // ten-thousandths, whole cents
    // Line breaks are held as "\n".
    QString Description;

    bool operator==(const CTransaction&) const = default;
};

// Rounds ten-thousandths to whole cents, half away from zero.
int64_t RoundToCents(int64_t tenThousandths);
bool AmountFitsFile(int64_t amount);
// "#0.00": "5.00", "-0.50", "12345.60".
QString FormatTransactionAmount(int64_t amount);
// A typed amount ("12", "-3.5", "1,234.56", " 7.25 "): ten-thousandths rounded
// to cents; empty when the text is not a number.
std::optional<int64_t> ParseAmount(QStringView text);

// Every line-break form (CR LF, LF, CR) as "\n".
QString NormalizeLineBreaks(const QString& text);

// One file line, ending in CR LF.
QByteArray EncodeTransactionLine(const CTransaction& transaction);
// A line without its line end; empty when its team is not 1..teams. An
// amount beyond what the file's columns hold is clamped to the nearest limit
// and `clamped` says so.
std::optional<CTransaction> DecodeTransactionLine(QByteArrayView line, int teams,
                                                  bool* clamped = nullptr);

// Team t's transactions at index t - 1, in file order.
using TransactionLists = std::array<QList<CTransaction>, MaxTeams>;

QByteArray EncodeTransactionFile(const TransactionLists& lists, int teams);
// `clampedLines` receives the 1-based line numbers whose amount was clamped.
TransactionLists DecodeTransactionFile(QByteArrayView bytes, int teams,
                                       QList<int>* clampedLines = nullptr);

QString TransFilePath(const League& league);
// The league's transactions; a missing file means none. Empty when the file
// could not be read (reported under `module`).
std::optional<TransactionLists> ReadTransFile(League& league, const QString& module);

// The week a new transaction gets: the current week, 21 once the season is
// over.
int TransactionWeek(const LeagueOptions& options);

// --- totals -----------------------------------------------------------------

struct TeamTotals {
    int64_t Paid = 0;
    int64_t Unpaid = 0;
    int64_t PrepayBalance = 0;
    bool operator==(const TeamTotals&) const = default;
};
struct LeagueTotals {
    int64_t Paid = 0;
    int64_t Unpaid = 0;
    int64_t Total = 0;
    bool operator==(const LeagueTotals&) const = default;
};

// What the entry screen shows for one team with its deposit.
TeamTotals TeamTransactionTotals(int64_t deposit, const QList<CTransaction>& list);
LeagueTotals LeagueTransactionTotals(const TransactionLists& lists, int teams);

// --- the entry screen's book ---------------------------------------------------

// Every team's list and deposit, as the entry screen holds them.
struct TransactionBook {
    int Teams = 0;
    TransactionLists Lists;
    std::array<int64_t, MaxTeams> Deposits{}; // ten-thousandths
    bool Changed = false;

    QList<CTransaction>& ListOf(int team) { return Lists[std::size_t(team - 1)]; }
    const QList<CTransaction>& ListOf(int team) const { return Lists[std::size_t(team - 1)]; }
    TeamTotals Totals(int team) const;
};

// Reads the file and every team's deposit; empty when anything failed to
// read (reported), so nothing is written from a partial book.
std::optional<TransactionBook> LoadTransactionBook(League& league);
// Rewrites the whole file atomically, then writes each team's deposit.
bool UpdateTransFile(League& league, TransactionBook& book);

// What cmdAdd opens the edit panel with: no description, the default amount,
// the week a new transaction gets.
CTransaction NewTransactionEntry(const LeagueOptions& options, int team);
// The edit panel's week label: "Week #" + Str(week) + " " + the NFL week's
// date label.
QString TransactionWeekLabel(const LeagueOptions& options, int week);
// What cmdEdit loads; with nothing highlighted, its message and nothing.
std::optional<CTransaction> TransactionToEdit(Prompter& prompter, const TransactionBook& book,
                                              int team, int index);

// The checks of the edit panel's OK. `entry` carries the typed week, paid
// tick, amount and description; the returned transaction is what goes into
// the list (paid may have been ticked, with its message). Empty when refused.
std::optional<CTransaction> CheckTransactionEntry(Prompter& prompter, CTransaction entry,
                                                  int64_t prepayBalance);
// Adds (index < 0) or replaces entry `index` of the team's list, then keeps
// the list in week order (entries of one week in the order they came).
// Returns the entry's new position.
int PutTransaction(TransactionBook& book, int team, const CTransaction& transaction,
                   int index = -1);
// Asks first; true when the entry was removed.
bool RemoveTransaction(Prompter& prompter, TransactionBook& book, int team, int index);
// Refuses a negative deposit with its message.
bool SetPrepayDeposit(Prompter& prompter, TransactionBook& book, int team, int64_t deposit);

// Appends one transaction to the file (atomically: the old file is kept whole
// if the write fails). An amount that does not fit the file is refused with
// its message and nothing is written.
bool SaveTransaction(League& league, const CTransaction& transaction, const QString& module);

// --- automatic transactions --------------------------------------------------

// The players added and removed while a team is edited; a player both added
// and removed cancels out.
struct RosterChanges {
    QStringList Added;
    QStringList Removed;
    void NoteAdded(const QString& name);
    void NoteRemoved(const QString& name);
    bool IsEmpty() const { return Added.isEmpty() && Removed.isEmpty(); }
};

QString AutoTransactionText(const RosterChanges& changes);
int64_t AutoTransactionAmount(int64_t defaultAmount, const RosterChanges& changes);

// What the automatic transaction dialog shows and edits.
struct AutoTransaction {
    int Team = 0;
    QString TeamName;
    QString Text;
    int64_t Amount = 0;
    int64_t Deposit = 0;
    int64_t PrepayBalance = 0;
    bool Paid = false;

    QString Heading() const { return QStringLiteral("Transaction for: ") + TeamName; }
    // A changed amount ticks paid again from the balance.
    void SetAmount(int64_t amount);
};

// The dialog's contents for one team: the balance from the deposit and the
// team's paid transactions in the file. Empty when a read failed.
std::optional<AutoTransaction> PrepareAutoTrans(League& league, int team, const QString& text,
                                                int64_t amount);
// The dialog's OK: a description is needed and the amount must fit the file.
bool AcceptAutoTrans(Prompter& prompter, const AutoTransaction& transaction);

// Shows the dialog (false = cancelled); the dialog checks its OK with
// AcceptAutoTrans.
using AutoTransDialog = std::function<bool(AutoTransaction&)>;
// Shows the dialog for one team and, unless cancelled, appends the
// transaction for the week a manual add would use. True when appended.
bool CreateAutoTrans(League& league, const AutoTransDialog& dialog, int team, const QString& text,
                     int64_t amount, const QString& module);

} // namespace kvl
