#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kvl {

class PlayerFile;
class Prompter;
class ErrorSink;

inline constexpr const char* InitializeSalariesTitle = "Initialize NFL Player Salaries";
inline constexpr const char* DefaultSalaryEntry = "1.00";

// The typed salary in hundredths: empty text is 0; a text that is not a
// number, or one too large for the player record, is refused with
// "This is not a legal value." and gives nothing.
std::optional<int32_t> ParseSalaryEntry(Prompter& prompter, const QString& text);
// "#,##0.00" without a currency sign.
QString FormatSalaryEntry(int32_t hundredths);

// Writes the salary into every player of the file and reports it. Returns
// the number of players written; empty when a write failed (reported).
std::optional<int> InitializePlayerSalaries(Prompter& prompter, ErrorSink& errors,
                                            PlayerFile& players, int32_t hundredths);

} // namespace kvl
