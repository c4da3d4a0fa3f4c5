#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kvl {

class League;
class PlayerFile;
class Progress;

inline constexpr const char* WebTemplateFileName = "template.htm";
inline constexpr const char* RosterSqlFileName = "Roster.sql";
inline constexpr const char* ExportRostersTitle = "Export Rosters";
inline constexpr const char* RosterExportTitle = "Roster Export";
inline constexpr const char* ExportDoneMessage = "Export of web pages successfull.";
inline constexpr const char* NoTemplateMessage =
    "Template file (template.htm) for creating web page is not present! Team rosters can not be "
    "exported.";
// Where a submitted lineup form lands when the league names no page of its own.
inline constexpr const char* DefaultThankYouPage = "https://korvella.net/lineup-thanks.html";

struct WebExportResult {
    bool Ok = false;
    // Full paths of the files written, in the order written.
    QStringList Files;
};

// Writes the current week's lineup pages of the open league (one per team),
// the link page when the league asks for it and, in developer mode,
// Roster.sql, into the league's export folder. Every refusal and question
// goes through the session's prompter; an unexpected failure is reported.
// Ok only when every page was written; a page is replaced only by a complete
// one.
WebExportResult ExportRosters(League& league, PlayerFile& players,
                              const Progress* progress = nullptr);

// The menu command: the export followed by its closing message on success.
WebExportResult ExportRostersCommand(League& league, PlayerFile& players,
                                     const Progress* progress = nullptr);

// A MySQL double-quoted string literal of `text`, quotes included.
QString SqlString(QStringView text);

} // namespace kvl
