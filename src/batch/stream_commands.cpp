/*
 * Lists, runs, saves and deletes report streams for the batch "stream" command. Stream takes the
 * action word and passes control to one handler. Each handler takes its options, calls
 * ExpectNoMoreArgs and prints a JSON result when it succeeds. Run and delete find their stream
 * through NamedStream, which takes a stream number searched in a list of folders or a path that
 * must lie in a Reports folder. Run swaps the export dialog and the week prompt for callbacks fed
 * from the command line, and those callbacks leave the reason for any refusal in a shared string
 * that is reported if the run does not finish. Save builds a league stream from --report options
 * or a multi-league stream from --member paths.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/file_store.h"
#include "reports/report_catalogue.h"
#include "reports/report_output.h"
#include "reports/report_streams.h"
#include "reports/weekly_reports.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace kvl {
namespace {

// The full usage text. Stream throws it for a missing or unknown action, and AddStreamCommands
// registers it without its first seven characters, which are "stream ".
constexpr const char* kStreamUsage =
    "stream list [--league L] | run FILE|NNN --league L --week W [--out FILE] [--paged-html] | "
    "save (--league L | --multi) --description TEXT [--file NNN] (--report NAME[:OPTIONS] ... | "
    "--member FILE ...) | delete FILE|NNN (--league L | --multi)";

// Every "--name value" of a repeatable option, in order.
QStringList TakeAll(BatchContext& context, const QString& name) {
    QStringList values;
    // The loop ends at the first call that finds no further occurrence, so it depends on
    // TakeOption using up each value it returns.
    while (std::optional<QString> value = context.TakeOption(name)) {
        values << *value;
    }
    return values;
}

std::optional<int> StreamNumber(const QString& text) {
    // Only one to three ASCII digits match, so "7" and "042" count as numbers while "1000", "+7"
    // or " 7" do not and are treated as paths by NamedStream.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(text).hasMatch()) {
        return std::nullopt;
    }
    const int n = text.toInt();
    // Zero is refused and so is anything above MaxStreamNumber, so "000" gives nullopt and "042"
    // gives 42.
    return n >= 1 && n <= MaxStreamNumber ? std::optional<int>(n) : std::nullopt;
}

// The stream a command line names: a number looks in the folders given in
// order; a file must lie where streams lie.
std::optional<QString> NamedStream(BatchContext& context, const QString& given,
                                   const QStringList& folders) {
    if (const std::optional<int> n = StreamNumber(given)) {
        // The folders are tried in the caller's order and the first match wins, so an earlier
        // folder hides a stream with the same number in a later one.
        for (const QString& folder : folders) {
            const QString found = FindFileNoCase(folder, StreamFileName(*n));
            if (!found.isEmpty()) {
                return found;
            }
        }
        // An empty folder list also ends here, so a bare number with nowhere to look is refused.
        Refused(context, QStringLiteral("there is no report stream %1").arg(StreamFileName(*n)));
        return std::nullopt;
    }
    // A relative path is resolved against the working directory before the location check.
    const QString path = QFileInfo(given).absoluteFilePath();
    // Location is checked before existence, so a path outside the stream folders is refused for
    // that reason even if no file is there.
    if (StreamLocation(context.Sess, path) == StreamPlace::Elsewhere) {
        Refused(context, QStringLiteral("%1 is not a report stream of a league's or the program's "
                                        "Reports folder")
                             .arg(given));
        return std::nullopt;
    }
    if (!QFileInfo(path).isFile()) {
        Refused(context, QStringLiteral("there is no report stream %1").arg(given));
        return std::nullopt;
    }
    return path;
}

QJsonObject EntryJson(const StreamListEntry& e) {
    // "number" is the path's suffix kept as a string, not parsed into an integer.
    return QJsonObject{{QStringLiteral("file"), e.Path},
                       {QStringLiteral("number"), QFileInfo(e.Path).suffix()},
                       {QStringLiteral("description"), e.Description},
                       {QStringLiteral("multiLeague"), e.MultiLeague},
                       {QStringLiteral("league"), e.LeagueFolder}};
}

int StreamList(BatchContext& context) {
    // Without --league, leaguePath stays empty and ListReportStreams decides what an empty path
    // lists.
    const std::optional<QString> given = context.TakeOption(QStringLiteral("--league"));
    context.ExpectNoMoreArgs();
    QString leaguePath;
    if (given) {
        leaguePath = LeagueFolderPath(context.Sess, LeagueArgument(context, *given));
    }
    QJsonArray list;
    for (const StreamListEntry& e : ListReportStreams(context.Sess, leaguePath)) {
        list.append(EntryJson(e));
    }
    context.PrintJson(list);
    return ExitOk;
}

int StreamRun(BatchContext& context) {
    // The stream must be the first argument and must not look like an option, so "stream run
    // --league L 7" is a usage error.
    if (context.Args.isEmpty() || context.Args.front().startsWith(u'-')) {
        throw UsageError("stream run FILE|NNN --league L --week W [--out FILE] [--paged-html]");
    }
    const QString given = context.Args.takeFirst();
    const QString folder = TakeLeague(context);
    const std::optional<QString> weekText = context.TakeOption(QStringLiteral("--week"));
    const std::optional<QString> out = context.TakeOption(QStringLiteral("--out"));
    const bool paged = context.TakeFlag(QStringLiteral("--paged-html"));
    context.ExpectNoMoreArgs();
    // The week is checked only after ExpectNoMoreArgs, so leftover arguments are reported first.
    if (!weekText) {
        throw UsageError("stream run needs --week W");
    }
    // The --out extension is checked before any player, league or stream file is opened.
    if (out && OutputTargetOfFile(*out) == OutputTarget::None) {
        throw UsageError("--out takes a file ending in .pdf, .htm, .html, .rtf or .vsd");
    }
    const QString leaguePath = LeagueFolderPath(context.Sess, folder);
    // The league's Reports folder comes before the program's, so a number that exists in both runs
    // the league's stream.
    const std::optional<QString> path = NamedStream(
        context, given, {LeagueStreamFolder(leaguePath), ProgramStreamFolder(context.Sess)});
    if (!path) {
        return ExitFailed;
    }
    PlayerFile players(context.Sess);
    if (!OpenPlayers(context, players)) {
        return ExitFailed;
    }
    League league(context.Sess);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    // When --out is given, all four per-format paths point to the same file, because the extension
    // alone chooses the Target.
    ExportChoice fixed;
    if (out) {
        const QString file = QFileInfo(*out).absoluteFilePath();
        // Only the parent folder has to exist; the output file itself may be new.
        if (!QFileInfo(file).absoluteDir().exists()) {
            return Refused(context, QStringLiteral("This is not a valid path and/or file name!"));
        }
        fixed.Target = OutputTargetOfFile(file);
        fixed.HtmlFile = fixed.VsdFile = fixed.RtfFile = fixed.PdfFile = file;
    }
    QString problem;
    ReportWriter writer;
    ReportOutput output(context.Sess, writer, &league);
    output.RememberChoice = false;
    output.PagedHtml = paged;
    // With --out, every export uses the fixed choice. Without it, the stream's own defaults stand
    // unless they pick no target, and then the run is refused with a hint to give --out. Both
    // accepted paths clear AutoStart.
    output.ExportDialog = [&](const ExportDefaults& defaults, ExportChoice& chosen) {
        if (out) {
            chosen = fixed;
        } else if (defaults.Target == OutputTarget::None) {
            problem =
                QStringLiteral("the stream's export defaults choose no file: give --out FILE");
            return false;
        }
        chosen.AutoStart = false;
        return true;
    };
    StreamRunHooks hooks;
    // The --week text is checked against the league's current report week. Accepted returns that
    // week; every other outcome stores a reason in problem and returns nullopt. The bool argument
    // is ignored.
    hooks.ChooseWeek = [&](const League& lg, bool) -> std::optional<int> {
        const int current = ReportScrollWeek(lg.Options);
        int week = 0;
        switch (CheckStreamWeek(*weekText, current, &week)) {
        case StreamWeekCheck::Accepted:
            return week;
        case StreamWeekCheck::AboveCurrent:
            // The league's name is added to the text so the message shows which league's current
            // week was passed.
            problem = AboveCurrentWeekText(current) + QStringLiteral(" in ") +
                      lg.Options.LeagueName.trimmed();
            break;
        case StreamWeekCheck::Cancelled:
        case StreamWeekCheck::OutOfRange:
            problem = QString::fromLatin1(WeekRangeText);
            break;
        }
        return std::nullopt;
    };
    const StreamRunResult result =
        RunReportStream(context.Sess, league, players, output, writer, *path, hooks);
    // Skipped items go to standard error with a "kvlbatch: " prefix and are also listed in the
    // JSON result.
    for (const QString& skipped : result.Skipped) {
        context.Err << "kvlbatch: " << skipped << '\n';
    }
    context.Err.flush();
    // A reason set by a callback takes precedence; otherwise the generic "made no output" text is
    // used.
    if (!result.Finished) {
        return Refused(context,
                       problem.isEmpty() ? QStringLiteral("the stream made no output") : problem);
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("file"), *path},
                    {QStringLiteral("week"), result.Week},
                    {QStringLiteral("reports"), result.Reports},
                    {QStringLiteral("pages"), writer.PageCount()},
                    {QStringLiteral("subject"), result.Subject},
                    {QStringLiteral("files"), QJsonArray::fromStringList(result.OutputFiles)},
                    {QStringLiteral("skipped"), QJsonArray::fromStringList(result.Skipped)}});
    return ExitOk;
}

// "NAME[:OPTIONS]" as a stream line; the options default to the league's
// current settings of that report.
QString ReportLine(const QString& given, const StreamReportSettings& current) {
    // The split is at the first colon, so "NAME:a:b" has the options "a:b".
    const qsizetype colon = given.indexOf(u':');
    const QString name = colon < 0 ? given : given.left(colon);
    // The name is trimmed for the lookup, but the error message shows it untrimmed.
    const ReportCatalogueEntry* entry = FindCatalogueReport(name.trimmed());
    if (!entry || !IsStreamableKind(entry->Kind)) {
        throw UsageError(QStringLiteral("%1 is not a report that can be put in a stream")
                             .arg(name)
                             .toStdString());
    }
    // With no colon, the line takes the league's current option text for that report kind.
    QString text = StreamOptionText(entry->Kind, current);
    if (colon >= 0) {
        text = given.mid(colon + 1);
        // The options are applied to a copy only to check them; the line keeps the given option
        // text word for word, and the league's settings are not changed.
        StreamReportSettings check = current;
        if (!ApplyStreamOptionText(entry->Kind, text, check)) {
            throw UsageError(QStringLiteral("\"%1\" is not an option text of %2")
                                 .arg(text, QString::fromLatin1(entry->StreamName))
                                 .toStdString());
        }
    }
    return FormatStreamLine(entry->Kind, text);
}

int StreamSave(BatchContext& context) {
    const std::optional<QString> leagueGiven = context.TakeOption(QStringLiteral("--league"));
    const bool multi = context.TakeFlag(QStringLiteral("--multi"));
    const std::optional<QString> description = context.TakeOption(QStringLiteral("--description"));
    const std::optional<QString> file = context.TakeOption(QStringLiteral("--file"));
    const QStringList reports = TakeAll(context, QStringLiteral("--report"));
    const QStringList members = TakeAll(context, QStringLiteral("--member"));
    context.ExpectNoMoreArgs();
    // Exactly one of --league and --multi is allowed; giving both or neither throws.
    if (multi == leagueGiven.has_value()) {
        throw UsageError("stream save takes either --league L or --multi");
    }
    // Each mode refuses the other mode's items, but an empty item list passes in either mode.
    if (multi ? !reports.isEmpty() : !members.isEmpty()) {
        throw UsageError(
            "a league stream holds --report NAME, a multi-league stream --member FILE");
    }
    // A multi-league stream is saved under the program folder; a league stream changes base to the
    // league folder below.
    QString base = context.Sess.ProgramFolder;
    ReportStream stream;
    stream.Description = description.value_or(QString());
    if (multi) {
        for (const QString& m : members) {
            const std::optional<StreamMember> member =
                ResolveStreamMember(context.Sess, QFileInfo(m).absoluteFilePath());
            // Each member must resolve and exist as a file, and the stream stores the resolved
            // member->Path rather than the text as given.
            if (!member || !QFileInfo(member->Path).isFile()) {
                return Refused(context,
                               QStringLiteral("%1 is not a league's report stream").arg(m));
            }
            stream.Items << member->Path;
        }
    } else {
        const QString folder = LeagueArgument(context, *leagueGiven);
        League league(context.Sess);
        if (!OpenLeague(context, league, folder)) {
            return ExitFailed;
        }
        base = league.FolderPath();
        const StreamReportSettings current = DefaultStreamSettings(league.Options);
        for (const QString& r : reports) {
            // ReportLine can throw a usage error here after the league is open, before anything is
            // written.
            stream.Items << ReportLine(r, current);
        }
    }
    const QString streamFolder = base + u'/' + QString::fromLatin1(StreamFolderName);
    QString existing;
    // --file must name a stream that already exists in this folder. Without it, existing stays
    // empty and the stream is passed to SaveReportStream as a new one.
    if (file) {
        const std::optional<int> n = StreamNumber(*file);
        if (!n) {
            throw UsageError("--file takes a stream number from 1 to 999");
        }
        existing = FindFileNoCase(streamFolder, StreamFileName(*n));
        if (existing.isEmpty()) {
            return Refused(
                context,
                QStringLiteral("there is no report stream %1 to change").arg(StreamFileName(*n)));
        }
    }
    // A new stream gets fresh export defaults. A changed stream keeps its stored defaults when the
    // old file can be read, and falls back to fresh ones when it cannot.
    stream.ExportDefaults = NewStreamExportDefaults(base);
    if (!existing.isEmpty()) {
        if (const std::optional<ReportStream> old = ReadReportStream(existing)) {
            stream.ExportDefaults = old->ExportDefaults;
        }
    }
    const StreamSaveResult saved = SaveReportStream(context.Sess, streamFolder, existing, stream);
    if (!saved.Ok) {
        return Refused(context, saved.Message);
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("file"), saved.Path},
                    {QStringLiteral("description"), stream.Description},
                    {QStringLiteral("lines"), QJsonArray::fromStringList(stream.Items)}});
    return ExitOk;
}

int StreamDelete(BatchContext& context) {
    // The same leading-argument rule as stream run applies.
    if (context.Args.isEmpty() || context.Args.front().startsWith(u'-')) {
        throw UsageError("stream delete FILE|NNN (--league L | --multi)");
    }
    const QString given = context.Args.takeFirst();
    const std::optional<QString> leagueGiven = context.TakeOption(QStringLiteral("--league"));
    const bool multi = context.TakeFlag(QStringLiteral("--multi"));
    context.ExpectNoMoreArgs();
    QStringList folders;
    // Unlike save, both --league and --multi may be given, and the league folder is then searched
    // first.
    if (leagueGiven) {
        folders << LeagueStreamFolder(
            LeagueFolderPath(context.Sess, LeagueArgument(context, *leagueGiven)));
    }
    if (multi) {
        folders << ProgramStreamFolder(context.Sess);
    }
    // A bare number needs at least one folder. A path can do without, because NamedStream checks
    // its location itself.
    if (folders.isEmpty() && StreamNumber(given)) {
        throw UsageError("a stream number needs --league L or --multi");
    }
    const std::optional<QString> path = NamedStream(context, given, folders);
    if (!path) {
        return ExitFailed;
    }
    // The description is read only for the prompt and the output; an unreadable stream gives an
    // empty description but can still be deleted.
    const std::optional<ReportStream> stream = ReadReportStream(*path);
    const QString description = stream ? stream->Description : QString();
    if (!context.Sess.Prompts().Confirm(QStringLiteral("Are you sure you wish to delete ") +
                                            description + u'?',
                                        context.Sess.MessageTitle, true)) {
        // Declining the prompt refuses the command and leaves the file in place.
        return Refused(context, QStringLiteral("the stream was kept"));
    }
    QString why;
    if (!DeleteReportStream(context.Sess, *path, &why)) {
        return Refused(context, why);
    }
    context.PrintJson(QJsonObject{{QStringLiteral("deleted"), *path},
                                  {QStringLiteral("description"), description}});
    return ExitOk;
}

int Stream(BatchContext& context) {
    if (context.Args.isEmpty()) {
        throw UsageError(kStreamUsage);
    }
    // The action word is taken off Args before the handler runs, so each handler sees only its own
    // arguments.
    const QString action = context.Args.takeFirst();
    if (action == u"list") {
        return StreamList(context);
    }
    if (action == u"run") {
        return StreamRun(context);
    }
    if (action == u"save") {
        return StreamSave(context);
    }
    if (action == u"delete") {
        return StreamDelete(context);
    }
    throw UsageError(kStreamUsage);
}

} // namespace

void AddStreamCommands(CommandRegistry& registry) {
    // The usage registered here drops the leading "stream ", which the command name already
    // supplies.
    registry.AddDrawing({QStringLiteral("stream"), QString::fromLatin1(kStreamUsage).mid(7),
                         QStringLiteral("list, run, save or delete report streams"), true, Stream});
}

} // namespace kvl
