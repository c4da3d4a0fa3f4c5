#pragma once

#include "scoring/stats_inquiry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvl {

inline constexpr const char* InquiryCorruptMessage = "Inquiry file is corrupt!";
inline constexpr const char* InquiryDescriptionPrompt = "Enter a description for this inquiry.";
inline constexpr const char* InquiryDescriptionTitle = "Inquiry Description";
inline constexpr const char* InquiryNoDescriptionMessage =
    "No description entered - inquiry format not saved!";
inline constexpr const char* InquiryNoReplaceMessage =
    "There currently isn't an inquiry selected to be replaced! Either select an inquiry first, "
    "or memorize as a new inquiry.";
inline constexpr const char* InquiryNoDeleteMessage =
    "There currently isn't an inquiry selected to be deleted! Select an inquiry from the combo "
    "box and then click on Delete.";
inline constexpr const char* InquirySettingStatus =
    "Now setting memorized inquiry options - please wait....";
inline constexpr const char* InquiryNumbersUsedMessage =
    "All 999 inquiry numbers are in use! Delete a memorized inquiry before memorizing a new one.";
inline constexpr int MaxMemorizedInquiries = 999;

// "Inquiry for " + description + " has been replaced.".
QString InquiryReplacedMessage(const QString& description);
// "Are you sure you wish to delete " + description + "?".
QString InquiryDeleteQuestion(const QString& description);

// The program folder's "Reports" folder, found without regard to case and
// made when missing; empty (with the reason) when it cannot be made.
QString InquiryReportsFolder(const QString& programFolder, QString* error = nullptr);

struct MemorizedInquiry {
    QString Path;
    int Number = 0; // 1 to 999
    QString Description;
};

// Every "INQUIRYM.nnn" of the folder (any case), in number order, each with
// the description of its first line.
std::vector<MemorizedInquiry> ListMemorizedInquiries(const QString& reportsFolder);
// The file a new inquiry goes to: the lowest number from 001 not in use.
// Empty when all 999 are taken.
std::optional<QString> NewInquiryPath(const QString& reportsFolder);
// The file of inquiry `number` (any case); empty when there is none.
QString MemorizedInquiryPath(const QString& reportsFolder, int number);

// The export-defaults line of a new inquiry file: the report files in the
// Reports folder, no export chosen.
QString InquiryExportLine(const QString& reportsFolder);
// The export-defaults line (line 2) a memorized inquiry holds; empty when the
// file cannot be read or its line 2 is no such line.
std::optional<QString> StoredInquiryExportLine(const QString& path);
// The lines of an inquiry file for the selections.
QStringList MemorizedInquiryLines(const QString& description, const QString& exportLine,
                                  const InquirySelections& s);
bool WriteMemorizedInquiry(const QString& path, const QStringList& lines, QString* error);

// Reads an inquiry file into the selections: mode, sort, the two ticks and
// the ticks of the mode's list(s). Entries that are no longer in a list are
// ignored. False, with nothing changed, when the file cannot be read or a
// value is out of range.
bool ApplyMemorizedInquiry(const QString& path, InquirySelections& s);

} // namespace kvl
