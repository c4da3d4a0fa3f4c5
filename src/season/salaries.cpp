/*
 * Turns typed salary text into a player-record salary in hundredths, formats it back without the
 * currency sign, and stamps one salary on every used player record. InitializePlayerSalaries reads
 * each record by its key before updating it. It reports the first failed write and stops there.
 */
#include "season/salaries.h"

#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "season/transactions.h"

#include <limits>

namespace kvl {

std::optional<int32_t> ParseSalaryEntry(Prompter& prompter, const QString& text) {
    // Blank or all-whitespace text means no salary, so it is accepted as 0 with no warning.
    if (text.trimmed().isEmpty()) {
        return 0;
    }
    const std::optional<int64_t> amount = ParseAmount(text);
    // The parsed amount is scaled down by CurrencyCent to hundredths, and any finer fraction is
    // truncated. An unparsable text gets 0 here, but the check below still refuses it.
    const int64_t hundredths = amount ? *amount / CurrencyCent : 0;
    // The value must fit the record's 32-bit salary field, so a larger or more negative amount
    // gets the same refusal as non-numeric text.
    if (!amount || hundredths > std::numeric_limits<int32_t>::max() ||
        hundredths < std::numeric_limits<int32_t>::min()) {
        prompter.Show(QStringLiteral("This is not a legal value."), QStringLiteral("Invalid Entry"),
                      MessageIcon::Warning);
        return std::nullopt;
    }
    return int32_t(hundredths);
}

QString FormatSalaryEntry(int32_t hundredths) {
    QString text = FormatMoneyHundredths(hundredths);
    text.remove(u'$');
    return text;
}

std::optional<int> InitializePlayerSalaries(Prompter& prompter, ErrorSink& errors,
                                            PlayerFile& players, int32_t hundredths) {
    int written = 0;
    // Record numbers run from FirstPlayerRecord up to, but not including, NextRecord. Unused slots
    // in that range are skipped.
    for (int n = FirstPlayerRecord; n < players.NextRecord(); ++n) {
        if (!players.SlotUsed(n)) {
            continue;
        }
        players.Key = RecordKeyText(n);
        players.Column = ColumnRecordKey;
        // A player whose read does not succeed is passed over silently and is not counted.
        if (players.PlayerAccess(ReadPlayer) != StatusDone) {
            continue;
        }
        players.Buffer.Salary = hundredths;
        // Stopping on the first failed update leaves earlier players already rewritten, so the
        // file can end up with a mix of old and new salaries.
        if (const int status = players.PlayerAccess(UpdatePlayer); status != StatusDone) {
            // Statuses at or above StatusFailure are reported as their offset from StatusFailure.
            ErrMsg(errors, QStringLiteral("KVL"),
                   status >= StatusFailure ? status - StatusFailure : status,
                   QStringLiteral("player %1 was not written").arg(n));
            return std::nullopt;
        }
        ++written;
    }
    // The confirmation appears only after the whole file was written without a failed update.
    prompter.Show(QStringLiteral("NFL player salary cap values have been initialized."),
                  QStringLiteral("Salary Cap Values"), MessageIcon::Information);
    return written;
}

} // namespace kvl
