/*
 * Runs the batch "inquiry" command, which turns command-line options into an InquirySelections and
 * prints the result as JSON. Selections start from the player list, the optional league's fantasy
 * teams and its default week range. Then either a memorized inquiry is loaded or one selection
 * mode is ticked from comma lists, and week, sort and flag options override either. Without --out
 * the inquiry runs directly. With --out, the report is printed to that file through a ReportOutput
 * whose export dialog is answered in code, and the JSON also lists the files written.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/prompter.h"
#include "platform/report/paginator.h"
#include "reports/inquiry_report.h"
#include "reports/report_output.h"
#include "scoring/memorized_inquiry.h"
#include "scoring/stats_inquiry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// Empty items between commas are dropped before trimming, so "DAL,,NYG" gives two items, but "DAL,
// ,NYG" keeps a third item that trims to an empty string and then fails the caller's lookup.
QStringList CommaItems(const QString& text) {
    QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (QString& item : items) {
        item = item.trimmed();
    }
    return items;
}

// All teams are cleared first, so only the listed codes end up ticked. The index from FindNflTeam
// is range-checked before it is used to index NflTeams.
void TickNflTeams(const QString& text, InquirySelections& s) {
    s.NflTeams.fill(false);
    for (const QString& code : CommaItems(text)) {
        const int team = FindNflTeam(code);
        if (team < 0 || team >= NflTeamCount) {
            throw UsageError(
                QStringLiteral("--teams: %1 is no NFL team code").arg(code).toStdString());
        }
        s.NflTeams[std::size_t(team)] = true;
    }
}

// Codes are upper-cased before the lookup, so "qb" matches "QB". A code's index in
// InquiryPositionCodes is also its index in Positions.
void TickPositions(const QString& text, InquirySelections& s) {
    s.Positions.fill(false);
    for (const QString& code : CommaItems(text)) {
        const int at = int(InquiryPositionCodes().indexOf(code.toUpper()));
        if (at < 0) {
            throw UsageError(QStringLiteral("--positions takes QB, RB, WR, TE, K, DL, LB, DB: %1 "
                                            "is none")
                                 .arg(code)
                                 .toStdString());
        }
        s.Positions[std::size_t(at)] = true;
    }
}

// Keys are compared as integers after trimming the player's RecordKey, so "07" matches a key
// stored as " 7". A non-numeric key leaves ok false, the lambda never matches, and the command
// fails with UsageError. When two players share a key, only the first is ticked.
void TickPlayers(const QString& text, InquirySelections& s) {
    for (InquiryListPlayer& p : s.Players) {
        p.Ticked = false;
    }
    for (const QString& key : CommaItems(text)) {
        bool ok = false;
        const int number = key.toInt(&ok);
        const auto found = std::ranges::find_if(s.Players, [&](const InquiryListPlayer& p) {
            return ok && p.RecordKey.trimmed().toInt() == number;
        });
        if (found == s.Players.end()) {
            throw UsageError(QStringLiteral("--players: %1 is no key of the player list")
                                 .arg(key)
                                 .toStdString());
        }
        found->Ticked = true;
    }
}

// Team numbers are 1-based on the command line and 0-based in FantasyTeams, so "3" ticks
// FantasyTeams[2]. The upper bound is the size Inquiry gave FantasyTeams from the league's team
// names.
void TickFantasyTeams(const QString& text, InquirySelections& s) {
    std::fill(s.FantasyTeams.begin(), s.FantasyTeams.end(), false);
    for (const QString& item : CommaItems(text)) {
        bool ok = false;
        const int team = item.toInt(&ok);
        if (!ok || team < 1 || team > int(s.FantasyTeams.size())) {
            throw UsageError(QStringLiteral("--fantasy-teams: %1 is no team of the league")
                                 .arg(item)
                                 .toStdString());
        }
        s.FantasyTeams[std::size_t(team - 1)] = true;
    }
}

// Each row becomes an object holding its row type's name and its cells as strings.
QJsonArray RowsJson(const std::vector<InquiryRow>& rows) {
    QJsonArray list;
    for (const InquiryRow& row : rows) {
        list.append(QJsonObject{{QStringLiteral("type"), InquiryRowTypeName(row.RowType)},
                                {QStringLiteral("cells"), QJsonArray::fromStringList(row.Cells)}});
    }
    return list;
}

// Every option is taken before ExpectNoMoreArgs, so any word left over is rejected as a usage
// error.
int Inquiry(BatchContext& context) {
    const std::optional<int> from = TakeInt(context, QStringLiteral("--from"), -99, 99, false);
    const std::optional<int> to = TakeInt(context, QStringLiteral("--to"), -99, 99, false);
    const std::optional<QString> teams = context.TakeOption(QStringLiteral("--teams"));
    const std::optional<QString> positions = context.TakeOption(QStringLiteral("--positions"));
    const std::optional<QString> playerKeys = context.TakeOption(QStringLiteral("--players"));
    const std::optional<QString> leagueName = context.TakeOption(QStringLiteral("--league"));
    const std::optional<QString> fantasyTeams =
        context.TakeOption(QStringLiteral("--fantasy-teams"));
    const std::optional<int> memorized =
        TakeInt(context, QStringLiteral("--memorized"), 1, MaxMemorizedInquiries, false);
    const std::optional<QString> sort = context.TakeOption(QStringLiteral("--sort"));
    const bool detail = context.TakeFlag(QStringLiteral("--detail"));
    const bool zero = context.TakeFlag(QStringLiteral("--zero"));
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    context.ExpectNoMoreArgs();

    // --teams and --positions together count as one mode. For example, --teams with --positions
    // gives 1, but --teams with --players gives 2 and is refused.
    const int modes = int(teams || positions) + int(playerKeys.has_value()) +
                      int(fantasyTeams.has_value()) + int(memorized.has_value());
    if (modes > 1) {
        throw UsageError("choose one of --teams/--positions, --players, --fantasy-teams and "
                         "--memorized");
    }
    if (sort && *sort != u"td" && *sort != u"yards") {
        throw UsageError("--sort takes td or yards");
    }
    if (out && OutputTargetOfFile(*out) == OutputTarget::None) {
        throw UsageError("--out takes a file ending in .pdf, .htm, .html, .rtf or .vsd");
    }
    const QString folder = leagueName ? LeagueArgument(context, *leagueName) : QString();

    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    League league(context.Sess);
    // The league is opened only when --league is given; otherwise it stays closed and is passed on
    // as null.
    if (leagueName && !OpenLeague(context, league, folder)) {
        return ExitFailed;
    }

    InquirySelections s;
    s.Players = InquiryPlayerList(players);
    s.FantasyTeamNames = InquiryFantasyTeamNames(&league);
    s.FantasyTeams.assign(std::size_t(s.FantasyTeamNames.size()), false);
    // Defaults run from week 1 to the league's starting end week; a memorized inquiry or
    // --from/--to may replace them.
    s.FromWeek = 1;
    s.ToWeek = InquiryStartToWeek(&league);

    const QString title = QString::fromLatin1(InquiryProgramTitle);
    QString memorizedPath;
    if (memorized) {
        const QString reports = InquiryReportsFolder(context.Sess.ProgramFolder);
        memorizedPath = MemorizedInquiryPath(reports, *memorized);
        if (memorizedPath.isEmpty()) {
            return Refused(context,
                           QStringLiteral("there is no memorized inquiry %1").arg(*memorized));
        }
        // A memorized file that cannot be applied is reported as a warning prompt and the command
        // fails.
        if (!ApplyMemorizedInquiry(memorizedPath, s)) {
            context.Sess.Prompts().Show(QString::fromLatin1(InquiryCorruptMessage), title,
                                        MessageIcon::Warning);
            return ExitFailed;
        }
    } else if (playerKeys) {
        s.Mode = 1;
        TickPlayers(*playerKeys, s);
    } else if (fantasyTeams) {
        s.Mode = 2;
        // Without --league the mode is still 2, but no fantasy team is ticked.
        if (leagueName) {
            TickFantasyTeams(*fantasyTeams, s);
        }
    } else {
        s.Mode = 0;
        if (teams) {
            TickNflTeams(*teams, s);
        }
        if (positions) {
            TickPositions(*positions, s);
        }
    }
    // These overrides come after the memorized inquiry is loaded, so command-line weeks and sort
    // win over the saved ones.
    if (from) {
        s.FromWeek = *from;
    }
    if (to) {
        s.ToWeek = *to;
    }
    if (sort) {
        s.Sort = *sort == u"yards" ? 1 : 0;
    }
    // The flags are ORed, so they can switch on Detail or Zero but never switch off a value a
    // memorized inquiry set.
    s.Detail = s.Detail || detail;
    s.Zero = s.Zero || zero;

    League* open = league.IsOpen() ? &league : nullptr;
    InquiryResult result;
    QStringList files;
    if (out) {
        // The path is made absolute and its folder must already exist; the file itself may be new.
        const QString path = QFileInfo(*out).absoluteFilePath();
        if (!QFileInfo(path).absoluteDir().exists()) {
            return Refused(context, QStringLiteral("This is not a valid path and/or file name!"));
        }
        ReportWriter writer;
        ReportOutput output(context.Sess, writer, open);
        output.RememberChoice = false;
        output.StreamPath = memorizedPath;
        // Answers the export dialog without asking: the target comes from the file's extension,
        // all four file names are set to the one path, and returning true accepts the choice.
        output.ExportDialog = [path, target = OutputTargetOfFile(*out)](const ExportDefaults&,
                                                                        ExportChoice& chosen) {
            chosen.Target = target;
            chosen.HtmlFile = chosen.VsdFile = chosen.RtfFile = chosen.PdfFile = path;
            chosen.AutoStart = false;
            return true;
        };
        InquiryReportRun run{context.Sess, players, open, output, writer, s, {}};
        const InquiryReportResult report = PrintInquiryReport(run);
        // The command fails unless the report was both opened and finished.
        if (!report.Opened || !report.Finished) {
            return ExitFailed;
        }
        result = report.Inquiry;
        files = output.OutputFiles();
    } else {
        result = RunInquiry(s, players, open);
        // A non-empty Message means the inquiry produced no result; it is shown as an information
        // prompt and the command fails.
        if (!result.Message.isEmpty()) {
            context.Sess.Prompts().Show(result.Message, title, MessageIcon::Information);
            return ExitFailed;
        }
    }
    // Any Sort other than 1 is reported as "td".
    QJsonObject json{
        {QStringLiteral("mode"), s.Mode},
        {QStringLiteral("from"), s.FromWeek},
        {QStringLiteral("to"), s.ToWeek},
        {QStringLiteral("sort"), s.Sort == 1 ? QStringLiteral("yards") : QStringLiteral("td")},
        {QStringLiteral("detail"), s.Detail},
        {QStringLiteral("zero"), s.Zero},
        {QStringLiteral("players"), result.PlayerCount},
        {QStringLiteral("rows"), RowsJson(result.Rows)}};
    if (out) {
        json.insert(QStringLiteral("files"), QJsonArray::fromStringList(files));
    }
    context.PrintJson(json);
    return ExitOk;
}

} // namespace

// Registered as a drawing command. The usage text mirrors the mode exclusions that Inquiry checks.
void AddInquiryCommands(CommandRegistry& registry) {
    registry.AddDrawing(
        {QStringLiteral("inquiry"),
         QStringLiteral("[--from W] [--to W] [--teams CODE,... --positions QB,K,... | "
                        "--players KEY,... | --league L --fantasy-teams N,... | "
                        "--memorized N] [--league L] [--sort td|yards] [--detail] "
                        "[--zero] [--out FILE.pdf|.htm|.rtf|.vsd]"),
         QStringLiteral("the NFL stats inquiry's rows as JSON, or its report"), true, Inquiry});
}

} // namespace kvl
