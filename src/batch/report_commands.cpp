/*
 * Registers three commands through AddDrawing: render-sample, report and nfl-schedule. The report
 * command takes every option first, then checks the output file and the notes, and opens the
 * player file and then the league. It builds the stream settings from the league's options, then
 * the --options text, then the flags. It fixes the export choice from --out or from the league's
 * stored defaults, and hands that choice to a ReportOutput whose export dialog never asks. It runs
 * the catalogue report and prints a JSON summary. Bad arguments throw UsageError; failures after
 * that return ExitFailed.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/report/sample.h"
#include "platform/text_codec.h"
#include "reports/nfl_schedule_report.h"
#include "reports/report_catalogue.h"
#include "reports/report_options.h"
#include "reports/report_output.h"
#include "reports/report_streams.h"
#include "reports/weekly_reports.h"
#include "season/rosters_lineups.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kvl {
namespace {

// Writes the built-in sample to the file named by --out and prints the list of files written. It
// takes the current time as the report's date.
int RenderSample(BatchContext& context) {
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    context.ExpectNoMoreArgs();
    if (!out || out->isEmpty()) {
        throw UsageError("render-sample needs --out FILE.pdf|.htm|.rtf|.vsd");
    }
    const QFileInfo info(*out);
    // Only the folder is checked; the file itself need not exist. A relative name resolves against
    // the current directory, so "out/x.pdf" passes only when ./out exists.
    if (!info.absoluteDir().exists()) {
        context.Err << "This is not a valid path and/or file name!\n";
        context.Err.flush();
        return ExitFailed;
    }
    const ExportResult result =
        RenderSampleReport(info.absoluteFilePath(), QDateTime::currentDateTime());
    // The engine's error text goes to the error stream with the command's name in front, and
    // nothing is printed on standard output.
    if (!result.Ok) {
        context.Err << "render-sample: " << result.Error << '\n';
        context.Err.flush();
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("files"), QJsonArray::fromStringList(result.Files)}});
    return ExitOk;
}

// Makes one JSON object of the report list. The char* fields are read as Latin-1. Kind, the
// current report text and the two availability flags keep their own JSON types.
QJsonObject CatalogueJson(const ReportCatalogueEntry& e) {
    const auto text = [](const char* t) { return QString::fromLatin1(t); };
    return QJsonObject{{QStringLiteral("kind"), e.Kind},
                       {QStringLiteral("id"), text(e.BatchId)},
                       {QStringLiteral("name"), text(e.Name)},
                       {QStringLiteral("menu"), text(e.MenuEntry)},
                       {QStringLiteral("tab"), text(e.TabCaption)},
                       {QStringLiteral("stream"), text(e.StreamName)},
                       {QStringLiteral("current"), e.CurrentReportText()},
                       {QStringLiteral("programTitle"), text(e.ProgramTitle)},
                       {QStringLiteral("procedure"), text(e.Procedure)},
                       {QStringLiteral("streamable"), e.Streamable},
                       {QStringLiteral("available"), CatalogueReportAvailable(e.Kind)}};
}

// Notes given on the command line: UTF-8, or the Windows code page when the
// file is not UTF-8.
std::optional<QString> ReadNotesFile(const QString& path) {
    // The cap is 1024 * 1024 = 1,048,576 bytes. A larger file, or one that cannot be opened, gives
    // nullopt, which Report turns into a refusal that names the file.
    QFile file(path);
    constexpr qint64 kMaxNotes = 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxNotes) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    // QString::fromUtf8 puts U+FFFD in place of each invalid sequence, so finding one means the
    // bytes are re-read as code page 1252 instead.
    if (text.contains(QChar::ReplacementCharacter)) {
        text = DecodeCp1252(bytes);
    }
    // Line ends become LF and one final newline is dropped, so "a\r\nb\r\n" becomes "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return text;
}

// The report flags that no option text carries.
struct SelectionFlags {
    // An unset field means the flag was not given, and the setting built from the league's
    // defaults and the --options text stays as it was.
    std::optional<int> From;
    std::optional<int> To;
    bool Commissioner = false;
    bool Owners = false;
    std::optional<QString> Players;
    std::optional<QString> NflTeams;
};

// Empty pieces are dropped before trimming. So "1,,3" gives "1" and "3", but "1, ,3" keeps an
// empty middle item, which --players then refuses as no key.
QStringList CommaList(const QString& text) {
    QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (QString& item : items) {
        item = item.trimmed();
    }
    return items;
}

// The week pair a report reads its range from; none for a report without one.
std::optional<int> WeekPairOf(int kind) {
    // Only these four kinds carry a week range. Any other kind gives none, which makes --from or
    // --to a usage error.
    switch (kind) {
    case 4:
        return PairTransactions;
    case 5:
        return PairLeaders;
    case 10:
        return PairFreeAgents;
    case 12:
        return PairAverages;
    default:
        return std::nullopt;
    }
}

// Runs after ApplyStreamOptionText, so a flag given here overrides the same choice made in the
// option text. Nothing is changed for a flag that was not given.
void ApplySelectionFlags(int kind, const SelectionFlags& flags, StreamReportSettings& settings) {
    ReportSelections& chosen = settings.Selections;
    if (flags.From || flags.To) {
        const std::optional<int> pair = WeekPairOf(kind);
        if (!pair) {
            throw UsageError("--from and --to belong to the transactions, scoring-leaders, "
                             "free-agents and averages reports");
        }
        // The two ends are set on their own: --from 3 alone keeps the pair's existing To week.
        if (flags.From) {
            chosen.FromWeek[std::size_t(*pair)] = *flags.From;
        }
        if (flags.To) {
            chosen.ToWeek[std::size_t(*pair)] = *flags.To;
        }
        // Either end also switches the transactions option to 1, the week range, so the weeks
        // given are the ones the report reads.
        if (*pair == PairTransactions) {
            settings.Options.Transactions = 1; // a week range
        }
    }
    // Both draft flags are written when either is given, so --owners alone also sets
    // DraftCommissioner to false.
    if (flags.Commissioner || flags.Owners) {
        chosen.DraftCommissioner = flags.Commissioner;
        chosen.DraftOwners = flags.Owners;
    }
    // --players replaces any earlier list and switches to individual year-to-date reporting. Every
    // key must be an integer from FirstPlayerRecord to LastPlayerRecord, and the first bad key
    // aborts the command.
    if (flags.Players) {
        chosen.YtdIndividual = true;
        chosen.YtdPlayers.clear();
        for (const QString& key : CommaList(*flags.Players)) {
            bool ok = false;
            const int number = key.toInt(&ok);
            if (!ok || number < FirstPlayerRecord || number > LastPlayerRecord) {
                throw UsageError(QStringLiteral("--players takes player keys: %1 is none")
                                     .arg(key)
                                     .toStdString());
            }
            chosen.YtdPlayers << number;
        }
    }
    // Each code is looked up; a negative index means an unknown code and aborts the command. A
    // repeated code is stored once, so "DAL,DAL" gives one team.
    if (flags.NflTeams) {
        chosen.FreeAgentTeams.clear();
        for (const QString& code : CommaList(*flags.NflTeams)) {
            const int team = FindNflTeam(code);
            if (team < 0) {
                throw UsageError(
                    QStringLiteral("--nfl-teams: %1 is no NFL team code").arg(code).toStdString());
            }
            if (!chosen.FreeAgentTeams.contains(team)) {
                chosen.FreeAgentTeams << team;
            }
        }
    }
}

// Prints one JSON object per catalogue entry, in catalogue order.
int ReportList(BatchContext& context) {
    context.ExpectNoMoreArgs();
    QJsonArray list;
    for (const ReportCatalogueEntry& e : ReportCatalogue()) {
        list.append(CatalogueJson(e));
    }
    context.PrintJson(list);
    return ExitOk;
}

int Report(BatchContext& context) {
    if (context.Args.isEmpty()) {
        throw UsageError("report list | report NAME|KIND --league DATAnnn ...");
    }
    const QString name = context.Args.takeFirst();
    // "list" is tested before any catalogue lookup and takes no further arguments.
    if (name == u"list") {
        return ReportList(context);
    }
    const ReportCatalogueEntry* entry = FindCatalogueReport(name);
    if (!entry) {
        throw UsageError(
            QStringLiteral("%1 is not a report: see kvlbatch report list").arg(name).toStdString());
    }
    // Every option is taken before ExpectNoMoreArgs, so only what none of them claimed is left
    // over.
    const QString folder = TakeLeague(context);
    const std::optional<int> week = TakeInt(context, QStringLiteral("--week"), 1, MaxWeeks, false);
    const std::optional<QString> optionText = context.TakeOption(QStringLiteral("--options"));
    const std::optional<QString> notesFile = context.TakeOption(QStringLiteral("--notes"));
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    const bool paged = context.TakeFlag(QStringLiteral("--paged-html"));
    // Out-of-range weeks reach the report, whose checks say what is wrong.
    const std::optional<int> from = TakeInt(context, QStringLiteral("--from"), -99, 99, false);
    const std::optional<int> to = TakeInt(context, QStringLiteral("--to"), -99, 99, false);
    const bool commissioner = context.TakeFlag(QStringLiteral("--commissioner"));
    const bool owners = context.TakeFlag(QStringLiteral("--owners"));
    const std::optional<QString> playerKeys = context.TakeOption(QStringLiteral("--players"));
    const std::optional<QString> nflTeams = context.TakeOption(QStringLiteral("--nfl-teams"));
    context.ExpectNoMoreArgs();
    // The extension is checked before any file is opened, so a bad name fails without touching the
    // league.
    if (out && OutputTargetOfFile(*out) == OutputTarget::None) {
        throw UsageError("--out takes a file ending in .pdf, .htm, .html, .rtf or .vsd");
    }
    std::optional<QString> notes;
    if (notesFile) {
        notes = ReadNotesFile(*notesFile);
        if (!notes) {
            return Refused(context,
                           QStringLiteral("cannot read the notes file %1").arg(*notesFile));
        }
    }
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    // The order is league defaults, then the --options text, then the flags, so a flag wins over
    // the option text.
    StreamReportSettings settings = DefaultStreamSettings(league.Options);
    if (optionText && !ApplyStreamOptionText(entry->Kind, *optionText, settings)) {
        throw UsageError("--options does not fit this report's option text");
    }
    ApplySelectionFlags(entry->Kind,
                        SelectionFlags{from, to, commissioner, owners, playerKeys, nflTeams},
                        settings);
    ExportChoice choice;
    // The same absolute path goes into all four file slots; the target chosen from the extension
    // decides which slot is used.
    if (out) {
        choice.Target = OutputTargetOfFile(*out);
        const QString path = QFileInfo(*out).absoluteFilePath();
        choice.HtmlFile = choice.VsdFile = choice.RtfFile = choice.PdfFile = path;
        if (!QFileInfo(path).absoluteDir().exists()) {
            return Refused(context, QStringLiteral("This is not a valid path and/or file name!"));
        }
    } else {
        // Without --out, the league's stored export defaults for this kind decide the file. When
        // they choose no target, the user must give --out.
        const ExportDefaults defaults =
            ParseExportDefaults(league.ExportDefaults.value(entry->Kind));
        if (defaults.Target == OutputTarget::None) {
            throw UsageError("the report's export defaults choose no file: give --out FILE");
        }
        choice.Target = defaults.Target;
        choice.HtmlFile = defaults.HtmlFile;
        choice.VsdFile = defaults.VsdFile;
        choice.RtfFile = defaults.RtfFile;
        choice.PdfFile = defaults.PdfFile;
    }
    // Without --week, the week comes from the league's options through ReportScrollWeek.
    const int scrollWeek = week.value_or(ReportScrollWeek(league.Options));
    ReportWriter writer;
    ReportOutput output(context.Sess, writer, &league);
    output.RememberChoice = false;
    output.PagedHtml = paged;
    // Stands in for the export dialog: it copies the fixed choice, turns off AutoStart and accepts
    // without asking. It captures choice by reference, which lives until Report returns.
    output.ExportDialog = [&choice](const ExportDefaults&, ExportChoice& chosen) {
        chosen.Target = choice.Target;
        chosen.HtmlFile = choice.HtmlFile;
        chosen.VsdFile = choice.VsdFile;
        chosen.RtfFile = choice.RtfFile;
        chosen.PdfFile = choice.PdfFile;
        chosen.AutoStart = false;
        return true;
    };
    // Notes read from --notes are used and marked as given. Otherwise the commissioner's notes for
    // the scroll week are loaded from the league folder.
    ReportRun run{context.Sess,
                  league,
                  players,
                  output,
                  writer,
                  settings.Options,
                  scrollWeek,
                  notes.value_or(LoadCommissionerNotes(league.FolderPath(), scrollWeek,
                                                       league.Options.CurrentWeek)),
                  notes.has_value(),
                  settings.Selections,
                  {}};
    const CatalogueRunResult result = RunCatalogueReport(run, entry->Kind);
    // The report must both open and finish; otherwise no JSON is printed.
    if (!result.Opened || !result.Finished) {
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("kind"), entry->Kind},
                    {QStringLiteral("title"), writer.Title},
                    {QStringLiteral("pages"), writer.PageCount()},
                    {QStringLiteral("files"), QJsonArray::fromStringList(output.OutputFiles())}});
    return ExitOk;
}

// The printed NFL weekly schedule: it needs no league, so the file named is
// the run's whole export choice.
int NflSchedule(BatchContext& context) {
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    context.ExpectNoMoreArgs();
    // A missing --out and an unknown extension are the same usage error.
    if (!out || OutputTargetOfFile(*out) == OutputTarget::None) {
        throw UsageError("nfl-schedule needs --out FILE.pdf|.htm|.html|.rtf|.vsd");
    }
    const QString path = QFileInfo(*out).absoluteFilePath();
    if (!QFileInfo(path).absoluteDir().exists()) {
        return Refused(context, QStringLiteral("This is not a valid path and/or file name!"));
    }
    ReportWriter writer;
    // Built without a league. The choice is written into output.Choice directly, not through an
    // export dialog callback.
    ReportOutput output(context.Sess, writer);
    output.RememberChoice = false;
    output.Choice.Target = OutputTargetOfFile(path);
    output.Choice.HtmlFile = output.Choice.VsdFile = output.Choice.RtfFile = output.Choice.PdfFile =
        path;
    if (!RunNflSchedule(context.Sess, output, writer)) {
        return ExitFailed;
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("kind"), int(ReportKindNflSchedule)},
                    {QStringLiteral("title"), writer.Title},
                    {QStringLiteral("pages"), writer.PageCount()},
                    {QStringLiteral("files"), QJsonArray::fromStringList(output.OutputFiles())}});
    return ExitOk;
}

} // namespace

// AddReportCommands is not among the groups QuickBatchCommands adds, so these commands are not
// found by the quick program's lookup.
void AddReportCommands(CommandRegistry& registry) {
    registry.AddDrawing(
        {QStringLiteral("render-sample"), QStringLiteral("--out FILE.pdf|.htm|.rtf|.vsd"),
         QStringLiteral("render the built-in sample report through the report engine"), false,
         RenderSample});
    registry.AddDrawing(
        {QStringLiteral("report"),
         QStringLiteral("list | NAME|KIND --league DATAnnn [--week W] [--options TEXT] "
                        "[--notes FILE] [--out FILE.pdf|.htm|.rtf|.vsd] [--paged-html] "
                        "[--from W --to W] [--commissioner] [--owners] "
                        "[--players KEY,...] [--nfl-teams CODE,...]"),
         QStringLiteral("list the report catalogue, or make one report of a league"), true,
         Report});
    registry.AddDrawing(
        {QStringLiteral("nfl-schedule"), QStringLiteral("--out FILE.pdf|.htm|.rtf|.vsd"),
         QStringLiteral("print the NFL weekly schedule (WEEKSCHD.TXT)"), true, NflSchedule});
}

} // namespace kvl
