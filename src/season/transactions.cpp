/*
 * Reads, edits and writes the league's transaction file. Each line of this text file holds one
 * charge or credit for a team: a fixed-width team, week, paid flag and amount, followed by a
 * one-line description. Amounts are held in units where one cent is CurrencyCent, and are rounded
 * to whole cents before they are shown or stored. LoadTransactionBook gives the entry screen
 * per-team lists in week order together with each team's prepay deposit, and UpdateTransFile
 * writes both back in one journaled operation. SaveTransaction appends a single line, and it is
 * the path that automatic roster and trade transactions take through PrepareAutoTrans and
 * CreateAutoTrans.
 */
#include "season/transactions.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kvl {
namespace {

// Negative team counts become 0 and larger ones MaxTeams, so loops over teams stay within the
// fixed-size lists.
int TeamCount(const LeagueOptions& options) {
    return std::clamp<int>(options.NumberOfTeams, 0, MaxTeams);
}

// The leading amount of a text: blanks, a sign, digits (with commas when
// `commas`), a point and more digits. `whole` is set when nothing else
// follows. Empty when no digit was found or the number is too large.
std::optional<int64_t> LeadingAmount(QStringView text, bool commas, bool& whole) {
    // A sign may come before an optional dollar sign, as in "-$5". For example, "$1,234.565" gives
    // 1234 units and 56 cents, and the third fraction digit 5 adds one cent: 123457 cents, times
    // CurrencyCent.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i < n && text[i] == u'$') {
        ++i;
    }
    int64_t units = 0;
    int digits = 0;
    // A comma is taken only after at least one digit and only when commas are allowed, so ",5"
    // stops before the comma and finds no digits.
    while (i < n && (text[i].isDigit() || (commas && text[i] == u',' && digits > 0))) {
        if (text[i] != u',') {
            // More than 12 whole digits is refused rather than allowed to grow the 64-bit total
            // without limit.
            if (++digits > 12) {
                return std::nullopt;
            }
            units = units * 10 + text[i].digitValue();
        }
        ++i;
    }
    int64_t cents = 0;
    int fraction = 0;
    bool roundUp = false;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit()) {
            const int d = text[i].digitValue();
            // Only two fraction digits are kept, and the third one rounds. For example, "0.995"
            // gives 99 cents plus one, which is 1.00. Digits after the third are consumed but
            // ignored.
            if (fraction < 2) {
                cents = cents * 10 + d;
            } else if (fraction == 2) {
                roundUp = d >= 5;
            }
            ++fraction;
            ++i;
        }
    }
    // A lone fraction such as ".5" is accepted, but "." or "$" with no digits is not.
    if (digits == 0 && fraction == 0) {
        return std::nullopt;
    }
    // Pads short fractions. For example, "1.2" gives cents 2 and one fraction digit, which becomes
    // 20 cents: 1.20.
    while (fraction < 2) {
        cents *= 10;
        ++fraction;
    }
    skipBlanks();
    whole = i == n;
    int64_t total = units * 100 + cents + (roundUp ? 1 : 0);
    total *= CurrencyCent;
    return negative ? -total : total;
}

// Line breaks become '|' so the description stays on one file line. DecodeTransactionLine turns
// '|' back into '\n'.
QString DescriptionForFile(const QString& description) {
    QString text = NormalizeLineBreaks(description);
    text.replace(u'\n', u'|');
    return text;
}

QString PadNumber(int n, int width) {
    return PadLeft(QString::number(n), width);
}

} // namespace

// Rounds half away from zero to a multiple of CurrencyCent. A value of 1.5 cents gives 2 cents,
// and -1.5 cents gives -2 cents. The negative branch works on the magnitude so that integer
// division rounds the same way on both signs.
int64_t RoundToCents(int64_t tenThousandths) {
    const int64_t half = CurrencyCent / 2;
    const int64_t cents = tenThousandths >= 0 ? (tenThousandths + half) / CurrencyCent
                                              : -((-tenThousandths + half) / CurrencyCent);
    return cents * CurrencyCent;
}

// The range test uses the rounded value, so an amount just past a limit that rounds onto it is
// still accepted.
bool AmountFitsFile(int64_t amount) {
    const int64_t rounded = RoundToCents(amount);
    return rounded >= MinTransactionAmount && rounded <= MaxTransactionAmount;
}

QString FormatTransactionAmount(int64_t amount) {
    const int64_t cents = RoundToCents(amount) / CurrencyCent;
    // The magnitude is taken in unsigned arithmetic, so negating the most negative value cannot
    // overflow. For example, -1234 cents gives "-12.34", and 5 cents gives "0.05".
    const uint64_t magnitude =
        cents < 0 ? uint64_t(0) - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
}

// Commas are allowed, but the whole text must be the amount apart from surrounding blanks. "12.50"
// parses, while "12.50 USD" is empty.
std::optional<int64_t> ParseAmount(QStringView text) {
    bool whole = false;
    const std::optional<int64_t> amount = LeadingAmount(text, true, whole);
    if (!amount || !whole) {
        return std::nullopt;
    }
    return amount;
}

// "\r\n" is replaced first so that a Windows line break becomes one '\n' rather than two. A lone
// '\r' is handled after that.
QString NormalizeLineBreaks(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

// The fields have widths 2, 2, 4 blanks, 1, 8 and 2 blanks, with the description from column 19.
// These widths match the offsets DecodeTransactionLine reads. Each line is encoded as CP1252 and
// ends with CRLF.
QByteArray EncodeTransactionLine(const CTransaction& transaction) {
    const QString line = PadNumber(transaction.Team, 2) + PadNumber(transaction.Week, 2) +
                         QString(4, u' ') + (transaction.Paid ? u'Y' : u'N') +
                         PadLeft(FormatTransactionAmount(transaction.Amount), 8) +
                         QString(2, u' ') + DescriptionForFile(transaction.Description);
    return EncodeCp1252(line) + QByteArrayLiteral("\r\n");
}

std::optional<CTransaction> DecodeTransactionLine(QByteArrayView line, int teams, bool* clamped) {
    const QString text = DecodeCp1252(line);
    // A line whose team field is not a number from 1 to `teams` yields nothing, and the file
    // reader skips it.
    const int team = ValInt(text.mid(0, 2));
    if (team < 1 || team > teams) {
        return std::nullopt;
    }
    CTransaction t;
    t.Team = int16_t(team);
    t.Week = int16_t(std::clamp(ValInt(text.mid(2, 2)), -99, 99));
    t.Paid = text.mid(8, 1) == u"Y";
    bool whole = false;
    // Commas are not allowed inside the fixed field. An unreadable amount reads as 0, and an
    // amount out of range is clamped to the nearest limit. `clamped` reports whether the value
    // read differs from the value stored.
    const int64_t amount = LeadingAmount(text.mid(9, 8), false, whole).value_or(0);
    t.Amount = std::clamp(amount, MinTransactionAmount, MaxTransactionAmount);
    if (clamped != nullptr) {
        *clamped = t.Amount != amount;
    }
    t.Description = text.mid(19);
    t.Description.replace(u'|', u'\n');
    return t;
}

QByteArray EncodeTransactionFile(const TransactionLists& lists, int teams) {
    QByteArray bytes;
    // The team field of each written line is set from the list's position, so a transaction's own
    // Team value does not decide where it is written.
    for (int team = 1; team <= std::min(teams, MaxTeams); ++team) {
        for (CTransaction t : lists[std::size_t(team - 1)]) {
            t.Team = int16_t(team);
            bytes += EncodeTransactionLine(t);
        }
    }
    return bytes;
}

TransactionLists DecodeTransactionFile(QByteArrayView bytes, int teams, QList<int>* clampedLines) {
    TransactionLists lists;
    teams = std::clamp(teams, 0, MaxTeams);
    qsizetype start = 0;
    // Every line is counted, including the ones that are skipped, so the reported line numbers
    // match the file. After a final newline, `start` equals the size and no empty extra line is
    // read.
    int lineNumber = 0;
    while (start < bytes.size()) {
        ++lineNumber;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArrayView line = bytes.sliced(start, end - start);
        // Accepts both LF and CRLF line ends.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        bool clamped = false;
        if (std::optional<CTransaction> t = DecodeTransactionLine(line, teams, &clamped)) {
            lists[std::size_t(t->Team - 1)].append(*t);
            if (clamped && clampedLines != nullptr) {
                clampedLines->append(lineNumber);
            }
        }
        start = end + 1;
    }
    return lists;
}

QString TransFilePath(const League& league) {
    return league.FolderPath() + u'/' + QString::fromLatin1(TransFileName);
}

namespace {

std::optional<QByteArray> ReadTransBytes(League& league, const QString& module) {
    const QString path = TransFilePath(league);
    // A missing file is not an error. It reads as no transactions.
    if (!QFileInfo::exists(path)) {
        return QByteArray();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrMsg(league.Sess().Errors(), module, ErrPathFileAccess,
               QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QString tooLarge;
    // A file over DataTextFileLimit is reported as an overflow and read as nothing, so the caller
    // fails instead of working on part of the file.
    std::optional<QByteArray> bytes = ReadWholeFile(file, DataTextFileLimit, &tooLarge);
    if (!bytes) {
        ErrMsg(league.Sess().Errors(), module, ErrOverflow, tooLarge);
    }
    return bytes;
}

} // namespace

std::optional<TransactionLists> ReadTransFile(League& league, const QString& module) {
    const std::optional<QByteArray> bytes = ReadTransBytes(league, module);
    if (!bytes) {
        return std::nullopt;
    }
    QList<int> clamped;
    TransactionLists lists = DecodeTransactionFile(*bytes, TeamCount(league.Options), &clamped);
    // Clamped lines are still loaded. The user is told their line numbers, in one message for the
    // whole file.
    if (!clamped.isEmpty()) {
        QStringList numbers;
        for (int n : clamped) {
            numbers << QString::number(n);
        }
        // Read as is, such an amount would make every later save of the
        // book refuse until it was found and edited.
        league.Sess().Prompts().Show(
            QStringLiteral("The transaction file %1 holds an amount beyond -9,999.99 to "
                           "99,999.99 on %2 %3; it is read as the nearest limit.")
                .arg(QString::fromLatin1(TransFileName),
                     numbers.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                     numbers.join(QStringLiteral(", "))),
            league.Sess().MessageTitle, MessageIcon::Warning);
    }
    return lists;
}

int TransactionWeek(const LeagueOptions& options) {
    // Keeps the week from 1 to LeagueWeeks. For example, CurrentWeek 0 gives 1, and any week past
    // the season gives the last week.
    if (options.CurrentWeek > LeagueWeeks) {
        return LeagueWeeks;
    }
    return std::max<int>(1, options.CurrentWeek);
}

// --- totals -----------------------------------------------------------------

TeamTotals TeamTransactionTotals(int64_t deposit, const QList<CTransaction>& list) {
    // The prepay deposit first covers paid amounts and then unpaid ones, and the three results are
    // the covered part, the uncovered part and the deposit left. For example, with deposit 100,
    // paid 30 and unpaid 50, the result is {80, 0, 20}. With unpaid 90 instead, the result is
    // {100, 20, 0}. With no deposit, or paid already at or above it, the raw split comes back with
    // nothing left.
    int64_t paid = 0;
    int64_t unpaid = 0;
    for (const CTransaction& t : list) {
        (t.Paid ? paid : unpaid) += t.Amount;
    }
    if (deposit <= 0 || paid >= deposit) {
        return {paid, unpaid, 0};
    }
    if (paid + unpaid <= deposit) {
        return {paid + unpaid, 0, deposit - (paid + unpaid)};
    }
    return {deposit, paid + unpaid - deposit, 0};
}

LeagueTotals LeagueTransactionTotals(const TransactionLists& lists, int teams) {
    LeagueTotals totals;
    // League totals ignore deposits and only add up paid and unpaid amounts.
    for (int team = 1; team <= std::clamp(teams, 0, MaxTeams); ++team) {
        for (const CTransaction& t : lists[std::size_t(team - 1)]) {
            (t.Paid ? totals.Paid : totals.Unpaid) += t.Amount;
        }
    }
    totals.Total = totals.Paid + totals.Unpaid;
    return totals;
}

TeamTotals TransactionBook::Totals(int team) const {
    // `team` is 1-based and must lie from 1 to MaxTeams to index Deposits.
    return TeamTransactionTotals(Deposits[std::size_t(team - 1)], ListOf(team));
}

// --- the entry screen's book ---------------------------------------------------

std::optional<TransactionBook> LoadTransactionBook(League& league) {
    TransactionBook book;
    book.Teams = TeamCount(league.Options);
    std::optional<TransactionLists> lists =
        ReadTransFile(league, QString::fromLatin1(TranEntryModule));
    if (!lists) {
        return std::nullopt;
    }
    book.Lists = std::move(*lists);
    // The screen keeps each list in week order.
    for (QList<CTransaction>& list : book.Lists) {
        // A stable sort keeps the file order of entries within the same week.
        std::stable_sort(
            list.begin(), list.end(),
            [](const CTransaction& a, const CTransaction& b) { return a.Week < b.Week; });
    }
    // Deposits come from each team record. A failed read discards the whole book, so the screen
    // never shows a partial one.
    for (int team = 1; team <= book.Teams; ++team) {
        TeamRecord record;
        if (!league.GetRecord(team, record)) {
            return std::nullopt;
        }
        book.Deposits[std::size_t(team - 1)] = record.PrepayDeposit;
    }
    return book;
}

bool UpdateTransFile(League& league, TransactionBook& book) {
    // All amounts are checked before anything is written, so one bad entry leaves both the team
    // file and the transaction file untouched.
    for (int team = 1; team <= book.Teams; ++team) {
        for (const CTransaction& t : book.ListOf(team)) {
            if (!AmountFitsFile(t.Amount)) {
                league.Sess().Prompts().Show(QString::fromLatin1(AmountOutOfRangeMessage),
                                             QString::fromLatin1(EditErrorTitle),
                                             MessageIcon::Warning);
                return false;
            }
        }
    }
    // The deposits and the transaction file are one operation: the team
    // file's journal holds the transaction file too, so a failure or a stop
    // anywhere before the commit puts both back.
    const bool written = league.WriteAsOneOperation([&] {
        // The transaction file must be added to the journal before any record is put, so the
        // rollback covers it as well.
        if (!league.JournalAlso(TransFilePath(league))) {
            return false;
        }
        for (int team = 1; team <= book.Teams; ++team) {
            TeamRecord record;
            if (!league.GetRecord(team, record)) {
                return false;
            }
            const int64_t deposit = book.Deposits[std::size_t(team - 1)];
            // Only changed deposits are written back.
            if (record.PrepayDeposit != deposit) {
                record.PrepayDeposit = deposit;
                if (!league.PutRecord(team, record)) {
                    return false;
                }
            }
        }
        QString error;
        if (!SaveFileAtomically(TransFilePath(league),
                                EncodeTransactionFile(book.Lists, book.Teams), &error)) {
            ErrMsg(league.Sess().Errors(), QString::fromLatin1(TranEntryModule), ErrDeviceIo,
                   error);
            return false;
        }
        return true;
    });
    if (!written) {
        return false;
    }
    league.Sess().DataChanged = true;
    // Changed is cleared only after a successful write, so a failed save still counts as unsaved.
    book.Changed = false;
    return true;
}

CTransaction NewTransactionEntry(const LeagueOptions& options, int team) {
    CTransaction t;
    t.Team = int16_t(team);
    t.Week = int16_t(TransactionWeek(options));
    // The default amount is rounded to cents so a new entry starts with a value the file can hold.
    t.Amount = RoundToCents(options.DefaultTransactionAmount);
    return t;
}

QString TransactionWeekLabel(const LeagueOptions& options, int week) {
    return QStringLiteral("Week #") + Str(int64_t(week)) + u' ' +
           NflWeekLabel(NflWeekOfLeagueWeek(week, options.StartWeekOffset));
}

std::optional<CTransaction> TransactionToEdit(Prompter& prompter, const TransactionBook& book,
                                              int team, int index) {
    // Both a bad team and a bad index lead to the same prompt, because the screen has no entry
    // highlighted.
    if (team < 1 || team > book.Teams || index < 0 || index >= book.ListOf(team).size()) {
        prompter.Show(QStringLiteral("Please highlight a transaction to edit first."),
                      QString::fromLatin1(EditErrorTitle), MessageIcon::Warning);
        return std::nullopt;
    }
    return book.ListOf(team)[index];
}

std::optional<CTransaction> CheckTransactionEntry(Prompter& prompter, CTransaction entry,
                                                  int64_t prepayBalance) {
    entry.Description = NormalizeLineBreaks(entry.Description);
    if (entry.Description.isEmpty()) {
        prompter.Show(QString::fromLatin1(DescriptionRequiredMessage),
                      QString::fromLatin1(EditErrorTitle), MessageIcon::Warning);
        return std::nullopt;
    }
    entry.Amount = RoundToCents(entry.Amount);
    if (!AmountFitsFile(entry.Amount)) {
        prompter.Show(QString::fromLatin1(AmountOutOfRangeMessage),
                      QString::fromLatin1(EditErrorTitle), MessageIcon::Warning);
        return std::nullopt;
    }
    // A negative amount is a credit and is forced to paid. This runs before the prepay check, so
    // only one of the two messages appears for a negative entry.
    if (entry.Amount < 0 && !entry.Paid) {
        entry.Paid = true;
        prompter.Show(QStringLiteral("This transaction will be marked as paid since negative "
                                     "amounts can not be unpaid."),
                      QStringLiteral("Negative Amount"), MessageIcon::Information);
    }
    // For example, with 25.00 left in the prepay balance, an unpaid entry of 20.00 is marked paid.
    // A zero amount against a zero balance is marked paid too.
    if (entry.Amount <= prepayBalance && !entry.Paid) {
        entry.Paid = true;
        prompter.Show(QStringLiteral("This transaction will be marked as paid since there is "
                                     "enough left in the prepay balance to cover it."),
                      QStringLiteral("Prepay Transaction"), MessageIcon::Information);
    }
    return entry;
}

int PutTransaction(TransactionBook& book, int team, const CTransaction& transaction, int index) {
    QList<CTransaction>& list = book.ListOf(team);
    CTransaction entry = transaction;
    entry.Team = int16_t(team);
    // A valid index means an edit, and the old entry is removed first. Any other index adds the
    // entry as a new one.
    if (index >= 0 && index < list.size()) {
        list.removeAt(index);
    }
    // After every entry of the same or an earlier week.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const CTransaction& t) { return t.Week > entry.Week; });
    // For example, with weeks [1, 3, 3, 5] and a new entry for week 3, the first later week is at
    // position 3, so the entry goes after both week-3 entries. The position is returned so the
    // screen can select the entry.
    const qsizetype position = at - list.begin();
    list.insert(position, entry);
    book.Changed = true;
    return int(position);
}

bool RemoveTransaction(Prompter& prompter, TransactionBook& book, int team, int index) {
    QList<CTransaction>& list = book.ListOf(team);
    // The delete is refused before the confirmation is asked, so the user is never asked about
    // nothing.
    if (index < 0 || index >= list.size()) {
        prompter.Show(QStringLiteral("Please highlight a transaction to delete first."),
                      QStringLiteral("Delete Error"), MessageIcon::Warning);
        return false;
    }
    if (!prompter.Confirm(
            QStringLiteral("Are you sure you want to delete the highlighted transaction?"),
            QStringLiteral("Delete Transaction"))) {
        return false;
    }
    list.removeAt(index);
    book.Changed = true;
    return true;
}

bool SetPrepayDeposit(Prompter& prompter, TransactionBook& book, int team, int64_t deposit) {
    // A deposit of 0 is allowed and turns prepay off for the team. TeamTransactionTotals treats it
    // as no deposit.
    if (deposit < 0) {
        prompter.Show(QStringLiteral("Prepay Deposit amount can not be less than 0!"),
                      QStringLiteral("Pre-Pay Deposit"), MessageIcon::Warning);
        return false;
    }
    book.Deposits[std::size_t(team - 1)] = deposit;
    book.Changed = true;
    return true;
}

bool SaveTransaction(League& league, const CTransaction& transaction, const QString& module) {
    if (!AmountFitsFile(transaction.Amount)) {
        league.Sess().Prompts().Show(QString::fromLatin1(AmountOutOfRangeMessage),
                                     QString::fromLatin1(EditErrorTitle), MessageIcon::Warning);
        return false;
    }
    // The whole file is read and rewritten with the one new line at the end, without sorting. When
    // the file lacks a final newline, CRLF is added so the new line does not join the last one. A
    // missing file starts empty.
    std::optional<QByteArray> bytes = ReadTransBytes(league, module);
    if (!bytes) {
        return false;
    }
    if (!bytes->isEmpty() && !bytes->endsWith('\n')) {
        *bytes += QByteArrayLiteral("\r\n");
    }
    *bytes += EncodeTransactionLine(transaction);
    QString error;
    if (!SaveFileAtomically(TransFilePath(league), *bytes, &error)) {
        ErrMsg(league.Sess().Errors(), module, ErrDeviceIo, error);
        return false;
    }
    league.Sess().DataChanged = true;
    return true;
}

// --- automatic transactions --------------------------------------------------

void RosterChanges::NoteAdded(const QString& name) {
    // Adding and removing cancel each other out. A name removed and then added again is taken off
    // Removed and appears in neither list, and the reverse works the same way.
    if (!Removed.removeOne(name)) {
        Added.append(name);
    }
}

void RosterChanges::NoteRemoved(const QString& name) {
    if (!Added.removeOne(name)) {
        Removed.append(name);
    }
}

namespace {

QString SwappedNames(const QStringList& names) {
    QStringList swapped;
    for (const QString& n : names) {
        swapped << SwapLastFirstNames(n);
    }
    return swapped.join(QStringLiteral(", "));
}

} // namespace

QString AutoTransactionText(const RosterChanges& changes) {
    QString text;
    if (!changes.Added.isEmpty()) {
        text = QStringLiteral("Picked Up: ") + SwappedNames(changes.Added);
    }
    if (!changes.Removed.isEmpty()) {
        if (!text.isEmpty()) {
            text += QStringLiteral("   ");
        }
        text += QStringLiteral("Dropped: ") + SwappedNames(changes.Removed);
    }
    return text;
}

int64_t AutoTransactionAmount(int64_t defaultAmount, const RosterChanges& changes) {
    // Only the count of added players is charged when there is one. For example, with 2 picked up
    // and 3 dropped, the amount is twice the rounded default. With none picked up, the dropped
    // count is used.
    const qsizetype count = changes.Added.isEmpty() ? changes.Removed.size() : changes.Added.size();
    return RoundToCents(defaultAmount) * count;
}

void AutoTransaction::SetAmount(int64_t amount) {
    Amount = amount;
    // Paid is worked out again on each change of amount. It is true only when there is a deposit
    // and the balance left covers the whole amount.
    Paid = Deposit > 0 && PrepayBalance >= Amount;
}

std::optional<AutoTransaction> PrepareAutoTrans(League& league, int team, const QString& text,
                                                int64_t amount) {
    TeamRecord record;
    if (team < 1 || team > TeamCount(league.Options) || !league.GetRecord(team, record)) {
        return std::nullopt;
    }
    AutoTransaction t;
    t.Team = team;
    t.TeamName = league.TeamName(team);
    t.Text = text;
    t.Deposit = record.PrepayDeposit;
    // The transaction file is read only for teams with a deposit. For the others the balance stays
    // at its default and the read cannot fail.
    if (t.Deposit > 0) {
        const std::optional<TransactionLists> lists =
            ReadTransFile(league, QString::fromLatin1(KvlTeamModule));
        if (!lists) {
            return std::nullopt;
        }
        int64_t paid = 0;
        for (const CTransaction& c : (*lists)[std::size_t(team - 1)]) {
            if (c.Paid) {
                paid += c.Amount;
            }
        }
        // The balance is the deposit minus paid amounts, floored at 0. For example, a deposit of
        // 50.00 with 70.00 paid leaves 0.
        t.PrepayBalance = std::max<int64_t>(0, t.Deposit - paid);
    }
    t.SetAmount(RoundToCents(amount));
    return t;
}

bool AcceptAutoTrans(Prompter& prompter, const AutoTransaction& transaction) {
    if (transaction.Text.trimmed().isEmpty()) {
        prompter.Show(QString::fromLatin1(DescriptionRequiredMessage),
                      QStringLiteral("Description Required"), MessageIcon::Warning);
        return false;
    }
    if (!AmountFitsFile(transaction.Amount)) {
        prompter.Show(QString::fromLatin1(AmountOutOfRangeMessage),
                      QString::fromLatin1(EditErrorTitle), MessageIcon::Warning);
        return false;
    }
    return true;
}

bool CreateAutoTrans(League& league, const AutoTransDialog& dialog, int team, const QString& text,
                     int64_t amount, const QString& module) {
    std::optional<AutoTransaction> shown = PrepareAutoTrans(league, team, text, amount);
    // The dialog returning false means the user declined, and nothing is written.
    if (!shown || !dialog(*shown)) {
        return false;
    }
    CTransaction t;
    t.Week = int16_t(TransactionWeek(league.Options));
    t.Team = int16_t(team);
    t.Paid = shown->Paid;
    t.Amount = RoundToCents(shown->Amount);
    // The text is cut to MaxDescriptionLength before the line breaks are normalized.
    t.Description = NormalizeLineBreaks(shown->Text.left(MaxDescriptionLength));
    return SaveTransaction(league, t, module);
}

} // namespace kvl
