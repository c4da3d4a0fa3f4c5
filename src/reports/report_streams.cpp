/*
 * Reads, writes, lists and runs report streams. A stream is a text file named RPTSTRM.nnn holding
 * a description line, an export-defaults line and one line per report; each report line is a
 * two-character kind followed by that report's option text. The option-text functions turn a
 * report's settings into that text and back, and the read and save functions move whole streams
 * between memory and disk. StreamLocation decides by path alone whether a file lies in the
 * program's stream folder (multi-league) or in a league's. RunReportStream checks the stream's
 * place and league and asks for the export once. StreamRunner then prints each runnable report
 * into the shared ReportOutput, and a multi-league stream opens each member league in turn and
 * reopens the remembered league afterwards.
 */
#include "reports/report_streams.h"

#include "league/league.h"
#include "league/open_league.h"
#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"
#include "program/session.h"
#include "reports/report_catalogue.h"
#include "reports/report_output.h"
#include "reports/weekly_reports.h"
#include "season/rosters_lineups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kvl {
namespace {

// Larger files are refused before reading, so a big stray file in a stream folder is never decoded
// whole.
constexpr qint64 kMaxStreamFileBytes = 1024 * 1024;

// Module name given to ErrMsg for the failures logged here.
QString Module() {
    return QStringLiteral("Streams");
}

// The text's character at `i` as a digit from 0 to `highest`; -1 otherwise.
int DigitAt(const QString& text, int i, int highest) {
    // Accepts '0' up to the digit `highest`: with highest 2, '2' gives 2 and '3' gives -1. Callers
    // check the text's length first, so i is always inside it.
    const QChar c = text.at(i);
    return c >= u'0' && c <= QChar(u'0' + highest) ? c.digitValue() : -1;
}

// A right-aligned number in `width` characters; empty when it is none or
// lies outside low..high.
std::optional<int> NumberAt(const QString& text, int i, int width, int low, int high) {
    // mid returns fewer characters at the end of the text, and the size check rejects that.
    // Leading spaces and one minus sign are allowed, so ' -12' at width 4 gives -12, while '1 2 '
    // fails.
    const QString part = text.mid(i, width);
    static const QRegularExpression number(QStringLiteral("^ *-?[0-9]+$"));
    if (part.size() != width || !number.match(part).hasMatch()) {
        return std::nullopt;
    }
    const int value = part.trimmed().toInt();
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Pads on the left only and never cuts: Right(123, 2) is '123'. The clamps before the five-wide
// fields keep those at five characters.
QString Right(int value, int width) {
    return QString::number(value).rightJustified(width, u' ');
}

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Sort item 1 writes P, 2 writes F and anything else N; ApplyStreamOptionText reads them back as
// 1, 2 and 3.
QChar SortLetter(int item) {
    return item == 1 ? u'P' : item == 2 ? u'F' : u'N';
}

// Compares cleaned absolute paths as strings, so relative forms and '.' or '..' parts match, but
// letter case is not folded and links are not followed.
bool SamePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

// Refuses kinds outside the catalogue, kinds at or above CatalogueReports, and entries not marked
// Streamable.
bool IsStreamableKind(int kind) {
    const ReportCatalogueEntry* entry = CatalogueEntry(kind);
    return entry && kind < CatalogueReports && entry->Streamable;
}

// Each case is the exact layout that ApplyStreamOptionText reads back; a kind with no options
// gives an empty text.
QString StreamOptionText(int kind, const StreamReportSettings& s) {
    const ReportOptions& o = s.Options;
    switch (kind) {
    case 0:
        // Three digits: scoring choice, reserve option and keep flag. For example 2, 1 and on give
        // '211'.
        return QString::number(o.WeeklyScoring) + QString::number(o.ReserveOption) +
               Flag(o.KeepWeeklyScoring);
    case 2:
        // Order 1 writes N and any other order F, followed by the YTD digit, the opponent flag and
        // the keep flag.
        return QString(o.TeamRosterOrder == 1 ? u'N' : u'F') + QString::number(o.Ytd) +
               Flag(o.RosterNflOpponent) + Flag(o.KeepRoster);
    case 3:
        return QString(o.LineupsGroupBy == 1 ? u'N' : u'F') + QString::number(o.LineupDisplay) +
               Flag(o.KeepLineups) + Flag(o.LineupOpponent) + Flag(o.LineupReserves);
    case 4: {
        // The range takes four characters. A week range is two right-aligned weeks (weeks 3 to 12
        // give ' 312'); otherwise it is Y or C padded with three spaces. One activity flag
        // follows.
        QString range = o.Transactions == 1 ? Right(s.Selections.FromWeek[PairTransactions], 2) +
                                                  Right(s.Selections.ToWeek[PairTransactions], 2)
                        : o.Transactions == 2 ? QStringLiteral("Y   ")
                                              : QStringLiteral("C   ");
        return range + Flag(o.TransactionActivity());
    }
    case 5: {
        // One include digit, then eleven characters per leader position: a flag, a five-wide
        // minimum and a five-wide maximum. For example on, 10 and 25 give '1   10   25'.
        QString text = QString::number(o.LeadersInclude);
        for (int i = 0; i < LeaderPositions; ++i) {
            const auto p = std::size_t(i);
            text += Flag(o.Leaders[p]) + Right(std::clamp(o.LeaderMinPoints[p], -9999, 99999), 5) +
                    Right(std::clamp(o.LeaderMaxPlayers[p], 0, 99999), 5);
        }
        return text;
    }
    case 10: {
        QString text;
        // Position flags come first, then a five-wide minimum, three sort letters and two-wide NFL
        // team numbers in ascending order.
        for (const bool on : s.Selections.FreeAgentPositions) {
            text += Flag(on);
        }
        text += Right(std::clamp(o.FreeAgentMinimum, -9999, 99999), 5);
        for (const int item : o.FreeAgentSort) {
            text += SortLetter(item);
        }
        QList<int> teams = s.Selections.FreeAgentTeams;
        std::ranges::sort(teams);
        // Teams are written only when fewer than all NFL teams are picked; a full list is left out
        // and reads back as every team.
        if (teams.size() < NflTeamCount) {
            for (const int t : teams) {
                text += Right(t, 2);
            }
        }
        return text;
    }
    case 12:
        return Flag(o.KeepAverages);
    case 13:
        return Flag(o.KeepCoaching);
    default:
        return QString();
    }
}

// Parses into a copy and assigns it to `settings` only after every field checks out, so a bad line
// leaves the caller's settings untouched. A streamable kind without options returns true with the
// settings unchanged.
bool ApplyStreamOptionText(int kind, const QString& text, StreamReportSettings& settings) {
    if (!IsStreamableKind(kind)) {
        return false;
    }
    StreamReportSettings s = settings;
    ReportOptions& o = s.Options;
    // F reads as 0, N as 1 and any other letter as -1, in either case.
    const auto letter = [&](int i) {
        const QChar c = text.at(i).toUpper();
        return c == u'F' ? 0 : c == u'N' ? 1 : -1;
    };
    switch (kind) {
    case 0: {
        // Each case checks the minimum length before DigitAt or letter reads a character.
        // Characters past the fixed layout are ignored, except in kind 10, where they are team
        // numbers.
        if (text.size() < 3) {
            return false;
        }
        // The scoring and reserve options allow 0 to 2 and the keep flag 0 to 1, so '311' fails on
        // its first digit.
        const int choice = DigitAt(text, 0, 2);
        const int reserves = DigitAt(text, 1, 2);
        const int keep = DigitAt(text, 2, 1);
        if (choice < 0 || reserves < 0 || keep < 0) {
            return false;
        }
        o.WeeklyScoring = choice;
        o.ReserveOption = reserves;
        o.KeepWeeklyScoring = keep == 1;
        break;
    }
    case 2: {
        if (text.size() < 4) {
            return false;
        }
        // YTD allows 0 to 3. For example 'F210' sets order 0, YTD 2, opponent on and keep off.
        const int order = letter(0);
        const int ytd = DigitAt(text, 1, 3);
        const int opponent = DigitAt(text, 2, 1);
        const int keep = DigitAt(text, 3, 1);
        if (order < 0 || ytd < 0 || opponent < 0 || keep < 0) {
            return false;
        }
        o.TeamRosterOrder = order;
        o.Ytd = ytd;
        o.RosterNflOpponent = opponent == 1;
        o.KeepRoster = keep == 1;
        break;
    }
    case 3: {
        if (text.size() < 5) {
            return false;
        }
        const int group = letter(0);
        // All four flags must be 0 or 1 before the group letter is checked; either failure rejects
        // the whole line.
        int flags[4];
        for (int i = 0; i < 4; ++i) {
            flags[i] = DigitAt(text, i + 1, 1);
            if (flags[i] < 0) {
                return false;
            }
        }
        if (group < 0) {
            return false;
        }
        o.LineupsGroupBy = group;
        o.LineupDisplay = flags[0];
        o.KeepLineups = flags[1] == 1;
        o.LineupOpponent = flags[2] == 1;
        o.LineupReserves = flags[3] == 1;
        break;
    }
    case 4: {
        if (text.size() < 5) {
            return false;
        }
        // The first four characters pick the range kind: C or Y in any case followed by three
        // spaces, or else two two-character weeks.
        const QString range = text.left(4);
        const int activity = DigitAt(text, 4, 1);
        if (activity < 0) {
            return false;
        }
        if (range.toUpper() == u"C   ") {
            o.Transactions = 0;
        } else if (range.toUpper() == u"Y   ") {
            o.Transactions = 2;
        } else {
            // Both weeks must lie in 1 to MaxWeeks and must not run backwards: ' 312' gives 3 to
            // 12, and '12 3' fails.
            const std::optional<int> from = NumberAt(text, 0, 2, 1, MaxWeeks);
            const std::optional<int> to = NumberAt(text, 2, 2, 1, MaxWeeks);
            if (!from || !to || *to < *from) {
                return false;
            }
            o.Transactions = 1;
            s.Selections.FromWeek[PairTransactions] = *from;
            s.Selections.ToWeek[PairTransactions] = *to;
        }
        o.LineupReserves = activity == 1;
        break;
    }
    case 5: {
        // Needs one include digit plus eleven characters for each leader position; a shorter text
        // is refused before any field is read.
        if (text.size() < 1 + 11 * LeaderPositions) {
            return false;
        }
        const int include = DigitAt(text, 0, 2);
        if (include < 0) {
            return false;
        }
        o.LeadersInclude = include;
        for (int i = 0; i < LeaderPositions; ++i) {
            // Position i starts at 1 + 11*i, so position 0 is at 1 and position 1 at 12.
            const int at = 1 + 11 * i;
            const int on = DigitAt(text, at, 1);
            // Within their five-character fields, the minimum must lie in -999 to 9999 and the
            // maximum in 0 to 99.
            const std::optional<int> minimum = NumberAt(text, at + 1, 5, -999, 9999);
            const std::optional<int> maximum = NumberAt(text, at + 6, 5, 0, 99);
            if (on < 0 || !minimum || !maximum) {
                return false;
            }
            const auto p = std::size_t(i);
            o.Leaders[p] = on == 1;
            o.LeaderMinPoints[p] = *minimum;
            o.LeaderMaxPlayers[p] = *maximum;
        }
        break;
    }
    case 10: {
        // The fixed part is one flag per position, five characters for the minimum and three sort
        // letters. What remains must split into whole two-character team numbers.
        constexpr int kFixed = LeaderPositions + 5 + 3;
        if (text.size() < kFixed || (text.size() - kFixed) % 2 != 0) {
            return false;
        }
        for (int i = 0; i < LeaderPositions; ++i) {
            const int on = DigitAt(text, i, 1);
            if (on < 0) {
                return false;
            }
            s.Selections.FreeAgentPositions[std::size_t(i)] = on == 1;
        }
        const std::optional<int> minimum = NumberAt(text, LeaderPositions, 5, -9999, 99999);
        if (!minimum) {
            return false;
        }
        o.FreeAgentMinimum = *minimum;
        std::array<int, 3> sort{};
        bool seen[4] = {};
        // P, F and N must each appear exactly once: 'PFN' gives 1, 2, 3, and 'PPN' fails on the
        // repeat.
        for (int i = 0; i < 3; ++i) {
            const QChar c = text.at(LeaderPositions + 5 + i).toUpper();
            const int item = c == u'P' ? 1 : c == u'F' ? 2 : c == u'N' ? 3 : 0;
            if (item == 0 || seen[item]) {
                return false;
            }
            seen[item] = true;
            sort[std::size_t(i)] = item;
        }
        o.FreeAgentSort = sort;
        s.Selections.FreeAgentTeams.clear();
        // Team numbers must lie in 0 to NflTeamCount-1; a repeated team is dropped and the
        // first-seen order is kept.
        for (int at = kFixed; at < text.size(); at += 2) {
            const std::optional<int> team = NumberAt(text, at, 2, 0, NflTeamCount - 1);
            if (!team) {
                return false;
            }
            if (!s.Selections.FreeAgentTeams.contains(*team)) {
                s.Selections.FreeAgentTeams << *team;
            }
        }
        if (s.Selections.FreeAgentTeams.isEmpty()) {
            s.Selections.FreeAgentTeams = AllNflTeams(); // none listed: every team
        }
        break;
    }
    case 12:
    case 13: {
        // Only the first character counts, and it must be 0 or 1.
        if (text.isEmpty() || DigitAt(text, 0, 1) < 0) {
            return false;
        }
        (kind == 12 ? o.KeepAverages : o.KeepCoaching) = text.at(0) == u'1';
        break;
    }
    default:
        break;
    }
    settings = s;
    return true;
}

// The kind is right-aligned in two characters and followed by the option text, so kind 3 with
// 'N1100' gives ' 3N1100'.
QString FormatStreamLine(int kind, const QString& optionText) {
    return Right(kind, 2) + optionText;
}

StreamLine ParseStreamLine(const QString& line) {
    StreamLine parsed;
    // The first two characters must be one or two digits, optionally after one space (' 3' or
    // '10'); otherwise Kind keeps its default. The option text is taken from the third character
    // on either way.
    static const QRegularExpression kindField(QStringLiteral("^ ?[0-9]{1,2}$"));
    const QString head = line.left(2);
    if (head.size() == 2 && kindField.match(head).hasMatch()) {
        parsed.Kind = head.trimmed().toInt();
    }
    parsed.OptionText = line.mid(2);
    return parsed;
}

// Each field becomes one CP1252 line ending in CR LF, in this order: description, export defaults,
// then the report lines.
QByteArray EncodeReportStream(const ReportStream& stream) {
    QByteArray bytes;
    const auto line = [&bytes](const QString& text) {
        // A line break inside a field would end the list early on reading.
        QString flat = text;
        flat.replace(u'\r', u' ').replace(u'\n', u' ');
        bytes += EncodeCp1252(flat) + "\r\n";
    };
    line(stream.Description);
    line(stream.ExportDefaults);
    for (const QString& item : stream.Items) {
        line(item);
    }
    return bytes;
}

ReportStream DecodeReportStream(QByteArrayView bytes) {
    // Dropping CR makes files with either line ending split the same way on LF.
    QString text = DecodeCp1252(bytes);
    text.remove(u'\r');
    const QStringList lines = text.split(u'\n');
    ReportStream stream;
    QString description = lines.value(0);
    // Only trailing whitespace is cut from the description. The export-defaults line is kept as
    // read, and a missing line reads as empty.
    while (!description.isEmpty() && description.back().isSpace()) {
        description.chop(1);
    }
    stream.Description = description;
    stream.ExportDefaults = lines.value(1);
    // Report lines run from the third line up to the first empty one, so the empty piece after a
    // final line break and anything after a blank line are not read.
    for (int i = 2; i < lines.size() && !lines.at(i).isEmpty(); ++i) {
        stream.Items << lines.at(i);
    }
    return stream;
}

std::optional<ReportStream> ReadReportStream(const QString& path, QString* error) {
    QFile file(path);
    // `error` may be null; when given, it gets the reason for an open failure or an oversized
    // file.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    if (file.size() > kMaxStreamFileBytes) {
        if (error) {
            *error = QStringLiteral("%1 is too large for a report stream").arg(path);
        }
        return std::nullopt;
    }
    return DecodeReportStream(file.readAll());
}

QString StreamFileName(int number) {
    // The number is clamped to 0 to MaxStreamNumber and zero-padded to three digits, so 7 gives
    // RPTSTRM.007.
    return QStringLiteral("RPTSTRM.%1")
        .arg(std::clamp(number, 0, MaxStreamNumber), 3, 10, QChar(u'0'));
}

bool IsStreamFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^RPTSTRM\\.[0-9]{3}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Any letter case matches. 'RPTSTRM.' is eight characters, so mid(8) is the number, and a
    // number below 1 is refused.
    return pattern.match(name).hasMatch() && name.mid(8).toInt() >= 1;
}

QString ProgramStreamFolder(const Session& session) {
    return session.ProgramPath(QString::fromLatin1(StreamFolderName));
}

QString LeagueStreamFolder(const QString& leagueFolderPath) {
    return leagueFolderPath + u'/' + QString::fromLatin1(StreamFolderName);
}

StreamPlace StreamLocation(const Session& session, const QString& path) {
    // By the path alone: the folders need not exist yet.
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (!IsStreamFileName(info.fileName())) {
        return StreamPlace::Elsewhere;
    }
    const QFileInfo folder(info.path());
    if (folder.fileName().compare(QString::fromLatin1(StreamFolderName), Qt::CaseInsensitive) !=
        0) {
        return StreamPlace::Elsewhere;
    }
    // The file's parent folder must be the stream folder. Its own parent decides the place: the
    // program folder itself means a multi-league stream, and a league-named folder directly inside
    // the program folder means a league stream.
    const QFileInfo parent(folder.path());
    if (SamePath(parent.filePath(), session.ProgramFolder)) {
        return StreamPlace::MultiLeague;
    }
    if (IsLeagueFolderName(parent.fileName()) && SamePath(parent.path(), session.ProgramFolder)) {
        return StreamPlace::League;
    }
    return StreamPlace::Elsewhere;
}

std::optional<StreamMember> ResolveStreamMember(const Session& session, const QString& memberPath) {
    QString path = memberPath.trimmed();
    // Backslashes become slashes, so paths written on Windows split the same way.
    path.replace(u'\\', u'/');
    const QString program = QDir::cleanPath(QFileInfo(session.ProgramFolder).absoluteFilePath());
    QStringList parts;
    // Inside this program folder the path is taken relative to it; this prefix match is
    // case-sensitive.
    if (path.startsWith(program + u'/')) {
        parts = path.mid(program.size() + 1).split(u'/', Qt::SkipEmptyParts);
    } else {
        // A path written on another machine: its league folder is the first
        // component that names one.
        parts = path.split(u'/', Qt::SkipEmptyParts);
        const auto league = std::ranges::find_if(
            parts, [](const QString& p) { return IsLeagueFolderName(p.toUpper()); });
        // When no component names a league, find_if gives end and mid leaves an empty list, which
        // the three-part check below rejects.
        parts = parts.mid(int(league - parts.begin()));
    }
    // Accepts exactly three parts: a league folder name, the stream folder name in any case, and a
    // stream file name.
    if (parts.size() != 3 || !IsLeagueFolderName(parts.at(0).toUpper()) ||
        parts.at(1).compare(QString::fromLatin1(StreamFolderName), Qt::CaseInsensitive) != 0 ||
        !IsStreamFileName(parts.at(2))) {
        return std::nullopt;
    }
    StreamMember member;
    member.LeagueFolder = parts.at(0).toUpper();
    const QString folder = LeagueStreamFolder(LeagueFolderPath(session, member.LeagueFolder));
    // The file is looked up in this machine's league folder regardless of case. When it is absent,
    // the upper-case name is used, so the caller's existence check reports it as gone.
    const QString found = FindFileNoCase(folder, parts.at(2));
    member.Path = found.isEmpty() ? folder + u'/' + parts.at(2).toUpper() : found;
    return member;
}

// Builds a new stream's export defaults: htm, vsd and rtf files in the stream folder, target 0,
// then pdf. This follows the html|vsd|rtf|target|pdf order of the defaults line.
QString NewStreamExportDefaults(const QString& baseFolder) {
    const QString reports = baseFolder + u'/' + QString::fromLatin1(StreamFolderName);
    return reports + QStringLiteral("/RptStream.htm|") + reports +
           QStringLiteral("/RptStream.vsd|") + reports + QStringLiteral("/RptStream.rtf|0|") +
           reports + QStringLiteral("/RptStream.pdf");
}

int FirstFreeStreamNumber(const QString& streamFolder) {
    // Returns the lowest number with no file of that name in any case, or 0 when every number from
    // 1 to MaxStreamNumber is taken.
    for (int n = 1; n <= MaxStreamNumber; ++n) {
        if (FindFileNoCase(streamFolder, StreamFileName(n)).isEmpty()) {
            return n;
        }
    }
    return 0;
}

namespace {

QList<StreamListEntry> StreamsIn(const QString& folder, bool multiLeague,
                                 const QString& leagueFolder) {
    QList<StreamListEntry> list;
    // Only stream file names are kept, sorted regardless of case. A stream that cannot be read is
    // still listed, with an empty description.
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) { return !IsStreamFileName(f); }),
                files.end());
    std::ranges::sort(files, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& file : files) {
        const QString path = folder + u'/' + file;
        const std::optional<ReportStream> stream = ReadReportStream(path);
        list << StreamListEntry{path, stream ? stream->Description : QString(), multiLeague,
                                leagueFolder};
    }
    return list;
}

} // namespace

// The league's own streams come first, tagged with the league folder's name, followed by the
// program's multi-league streams.
QList<StreamListEntry> ListReportStreams(const Session& session, const QString& leagueFolderPath) {
    QList<StreamListEntry> list;
    if (!leagueFolderPath.isEmpty()) {
        list << StreamsIn(LeagueStreamFolder(leagueFolderPath), false,
                          QFileInfo(leagueFolderPath).fileName());
    }
    list << StreamsIn(ProgramStreamFolder(session), true, QString());
    return list;
}

QList<StreamListEntry> AllLeagueStreams(const Session& session) {
    QList<StreamListEntry> list;
    // League-named folders under the program folder are visited in sorted name order, and each
    // one's streams are listed with its folder name.
    QStringList folders = QDir(session.ProgramFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::ranges::sort(folders);
    for (const QString& folder : folders) {
        if (IsLeagueFolderName(folder)) {
            list << StreamsIn(LeagueStreamFolder(LeagueFolderPath(session, folder)), false, folder);
        }
    }
    return list;
}

StreamSaveResult SaveReportStream(const Session& session, const QString& streamFolder,
                                  const QString& existingPath, const ReportStream& stream) {
    StreamSaveResult result;
    // Checks run in this order: a blank description (which also asks for focus on the name), no
    // reports, folder and number for a new file, then the place. Ok stays false when any of them
    // fails.
    if (stream.Description.trimmed().isEmpty()) {
        result.Message = QString::fromLatin1(BlankDescriptionText);
        result.FocusName = true;
        return result;
    }
    if (stream.Items.isEmpty()) {
        result.Message = QString::fromLatin1(NoReportsText);
        return result;
    }
    QString path = existingPath;
    if (path.isEmpty()) {
        // A new stream has its folder made first, then takes the first free number in it.
        if (!QDir().mkpath(streamFolder)) {
            result.Message = QStringLiteral("The folder %1 could not be made.").arg(streamFolder);
            return result;
        }
        const int number = FirstFreeStreamNumber(streamFolder);
        if (number == 0) {
            result.Message = QStringLiteral("There is no free report stream number left in %1.")
                                 .arg(streamFolder);
            return result;
        }
        path = streamFolder + u'/' + StreamFileName(number);
    }
    // Even a given existing path must be in a program or league stream folder, so this function
    // never writes anywhere else.
    if (StreamLocation(session, path) == StreamPlace::Elsewhere) {
        result.Message = QStringLiteral("%1 is not a place for a report stream.").arg(path);
        return result;
    }
    QString why;
    // A write failure is both logged and handed back as the message.
    if (!SaveFileAtomically(path, EncodeReportStream(stream), &why)) {
        ErrMsg(session.Errors(), Module(), ErrPathFileAccess, QStringLiteral("SaveStream: ") + why);
        result.Message = why;
        return result;
    }
    result.Ok = true;
    result.Path = path;
    return result;
}

bool DeleteReportStream(const Session& session, const QString& path, QString* error) {
    // Only files in a stream place are removed; any other path fails before the disk is touched.
    if (StreamLocation(session, path) == StreamPlace::Elsewhere) {
        if (error) {
            *error = QStringLiteral("%1 is not a report stream.").arg(path);
        }
        return false;
    }
    QFile file(path);
    if (!file.remove()) {
        if (error) {
            *error = QStringLiteral("cannot delete %1: %2").arg(path, file.errorString());
        }
        ErrMsg(session.Errors(), Module(), ErrPathFileAccess,
               QStringLiteral("DeleteStream: ") + file.errorString());
        return false;
    }
    return true;
}

int ProposedStreamWeek(const LeagueOptions& options, bool hasStandings) {
    // When the stream holds standings, the proposal is one week before the scroll week, so scroll
    // week 8 proposes 7.
    return ReportScrollWeek(options) - (hasStandings ? 1 : 0);
}

QString AboveCurrentWeekText(int currentWeek) {
    return QStringLiteral("Week to report can not be greater than the current week (") +
           QString::number(currentWeek) + u')';
}

// Checks run in this order: blank or 0 cancels, a non-number is out of range, and a week above the
// current one is caught before the 1 to MaxWeeks range. With current week 8, '9' is AboveCurrent
// and '-2' is OutOfRange. `week` is written only on acceptance.
StreamWeekCheck CheckStreamWeek(const QString& answer, int currentWeek, int* week) {
    const QString text = answer.trimmed();
    if (text.isEmpty()) {
        return StreamWeekCheck::Cancelled;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        return StreamWeekCheck::OutOfRange;
    }
    if (value == 0) {
        return StreamWeekCheck::Cancelled;
    }
    if (value > currentWeek) {
        return StreamWeekCheck::AboveCurrent;
    }
    if (value < 1 || value > MaxWeeks) {
        return StreamWeekCheck::OutOfRange;
    }
    if (week) {
        *week = value;
    }
    return StreamWeekCheck::Accepted;
}

std::optional<int> AskStreamWeek(Prompter& prompts, const QString& messageTitle,
                                 const LeagueOptions& options, bool hasStandings) {
    const int current = ReportScrollWeek(options);
    QString proposed = QString::number(ProposedStreamWeek(options, hasStandings));
    // Asks until a week is accepted or the user cancels; after a warning, the prompt reopens with
    // the user's last answer instead of the proposal.
    for (;;) {
        const std::optional<QString> answer =
            prompts.Input({QStringLiteral("Enter week number to report:"),
                           QStringLiteral("Week Number"), proposed});
        if (!answer) {
            return std::nullopt;
        }
        int week = 0;
        switch (CheckStreamWeek(*answer, current, &week)) {
        case StreamWeekCheck::Accepted:
            return week;
        case StreamWeekCheck::Cancelled:
            return std::nullopt;
        case StreamWeekCheck::AboveCurrent:
            prompts.Show(AboveCurrentWeekText(current), QStringLiteral("Invalid Week Number"),
                         MessageIcon::Warning);
            break;
        case StreamWeekCheck::OutOfRange:
            prompts.Show(QString::fromLatin1(WeekRangeText), messageTitle, MessageIcon::Warning);
            break;
        }
        proposed = *answer;
    }
}

// Start settings come from the league's stored report options. Every range runs from week 1 to the
// range end week, transactions run to their own end week, all NFL teams are chosen, and the
// positions the league uses are on.
StreamReportSettings DefaultStreamSettings(const LeagueOptions& options) {
    StreamReportSettings s;
    s.Options = ParseReportOptions(options.ReportOptions);
    s.Selections.FromWeek.fill(1);
    s.Selections.ToWeek.fill(RangeToWeek(options));
    s.Selections.ToWeek[PairTransactions] = TransactionsToWeek(options);
    s.Selections.FreeAgentTeams = AllNflTeams();
    for (int i = 0; i < LeaderPositions; ++i) {
        s.Selections.FreeAgentPositions[std::size_t(i)] = bUsingPosition(options, i);
    }
    return s;
}

namespace {

// A report kind paired with the settings its stream line produced.
struct StreamReport {
    int Kind = 0;
    StreamReportSettings Settings;
};

// The reports of a league stream that can run, in order; what cannot is
// named in `skipped`.
QList<StreamReport> RunnableReports(const ReportStream& stream, const StreamReportSettings& base,
                                    QStringList& skipped) {
    QList<StreamReport> reports;
    for (int i = 0; i < stream.Items.size(); ++i) {
        // Stream item i is file line i+3, after the description and export-defaults lines.
        const QString where =
            QStringLiteral("Line %1 of report stream \"%2\"").arg(i + 3).arg(stream.Description);
        const StreamLine line = ParseStreamLine(stream.Items.at(i));
        if (!IsStreamableKind(line.Kind)) {
            skipped << where + QStringLiteral(" names no report that can be put in a stream.");
            continue;
        }
        const QString name = QString::fromLatin1(CatalogueEntry(line.Kind)->StreamName);
        // Each report starts from the base settings, so one line's options never carry into the
        // next.
        StreamReport report{line.Kind, base};
        if (!ApplyStreamOptionText(line.Kind, line.OptionText, report.Settings)) {
            skipped << where + QStringLiteral(" holds options that do not fit the ") + name +
                           QStringLiteral(" report.");
            continue;
        }
        reports << report;
    }
    return reports;
}

class StreamRunner {
public:
    StreamRunner(Session& session, League& league, PlayerFile& players, ReportOutput& output,
                 ReportWriter& writer, const StreamRunHooks& hooks, StreamRunResult& result)
        : session_(session), league_(league), players_(players), output_(output), writer_(writer),
          hooks_(hooks), result_(result) {}

    // Runs the reports of one league stream in the open league; false when
    // the run was cancelled.
    bool RunLeagueStream(const ReportStream& stream, const StreamReportSettings& base) {
        // Lines that cannot run are added to the result's skipped list, and the rest still run.
        const QList<StreamReport> reports = RunnableReports(stream, base, result_.Skipped);
        if (reports.isEmpty()) {
            result_.Skipped << QStringLiteral("Report stream \"") + stream.Description +
                                   QStringLiteral("\" has no report to run.");
            // A stream with nothing runnable counts as skipped rather than cancelled, so a
            // multi-league run goes on to its next member.
            return true;
        }
        // Whether any report is kind 1 is passed to ChooseWeek. Without a ChooseWeek hook there is
        // no week, and the run ends as cancelled.
        const bool hasStandings =
            std::ranges::any_of(reports, [](const StreamReport& r) { return r.Kind == 1; });
        const std::optional<int> week =
            hooks_.ChooseWeek ? hooks_.ChooseWeek(league_, hasStandings) : std::nullopt;
        if (!week) {
            return false;
        }
        // A multi-league run asks each member for its week; the result keeps the last one, which
        // the subject line uses.
        result_.Week = *week;
        for (const StreamReport& report : reports) {
            if (!RunReport(report, *week)) {
                return false;
            }
        }
        return true;
    }

    // The contents use the same runnability check as the run, so their names match the reports
    // RunLeagueStream attempts.
    void SetContents(const ReportStream& stream, const StreamReportSettings& base) {
        QStringList ignored;
        const QList<StreamReport> reports = RunnableReports(stream, base, ignored);
        QStringList names;
        for (const StreamReport& r : reports) {
            names << QString::fromLatin1(CatalogueEntry(r.Kind)->StreamName);
        }
        // A stream of one report has no table of contents.
        output_.StreamReportNames = names.size() > 1 ? names : QStringList();
    }

private:
    bool RunReport(const StreamReport& report, int week) {
        const ReportCatalogueEntry* entry = CatalogueEntry(report.Kind);
        if (hooks_.CurrentReport) {
            hooks_.CurrentReport(entry->CurrentReportText());
        }
        // The flag is set only after a report that opened output, so the first report gets no
        // link.
        if (backToTopOwed_ && writer_.IsOpen()) {
            // The report before this one ends with its way back to the top.
            output_.HtmlBackToTop();
            backToTopOwed_ = false;
        }
        // Per-report output state is reset before each report: number, kind, cancel flag and
        // portrait orientation.
        output_.StreamReportNumber = nextNumber_;
        output_.Kind = report.Kind;
        output_.Cancel = false;
        output_.Landscape = false;
        QString notes;
        bool saveNotes = false;
        if (report.Kind == 1) {
            // Notes are loaded only for kind 1. When the EditNotes hook returns a text, that text
            // replaces the notes and is marked to be saved.
            notes = LoadCommissionerNotes(league_.FolderPath(), week, league_.Options.CurrentWeek);
            if (hooks_.EditNotes) {
                if (const std::optional<QString> edited = hooks_.EditNotes(league_, notes)) {
                    notes = *edited;
                    saveNotes = true;
                }
            }
        }
        ReportRun run{session_,  league_,
                      players_,  output_,
                      writer_,   report.Settings.Options,
                      week,      notes,
                      saveNotes, report.Settings.Selections,
                      {}};
        // The message title is switched to the report's own title while it prints and restored
        // afterwards.
        const QString savedTitle = session_.MessageTitle;
        session_.MessageTitle = QString::fromLatin1(entry->ProgramTitle);
        const bool opened = PrintCatalogueReport(run, report.Kind);
        session_.MessageTitle = savedTitle;
        // A report the user cancelled stops the whole stream; a report that just did not open does
        // not.
        if (output_.Cancel) {
            return false;
        }
        // The contents name every report of the stream, so each keeps its
        // number whether it printed or not.
        ++nextNumber_;
        if (opened) {
            ++result_.Reports;
            backToTopOwed_ = true;
        }
        return true;
    }

    Session& session_;
    League& league_;
    PlayerFile& players_;
    ReportOutput& output_;
    ReportWriter& writer_;
    const StreamRunHooks& hooks_;
    StreamRunResult& result_;
    // One runner serves every member of a multi-league run, so numbering continues across leagues.
    int nextNumber_ = 1;
    bool backToTopOwed_ = false;
};

QString MemberName(const QString& memberPath) {
    return QStringLiteral("\"") + memberPath + u'"';
}

} // namespace

StreamRunResult RunReportStream(Session& session, League& league, PlayerFile& players,
                                ReportOutput& output, ReportWriter& writer, const QString& path,
                                const StreamRunHooks& hooks) {
    StreamRunResult result;
    const StreamPlace place = StreamLocation(session, path);
    QString why;
    // A file outside any stream place is never read; its reason then falls back to the generic
    // message below.
    const std::optional<ReportStream> stream =
        place == StreamPlace::Elsewhere ? std::nullopt : ReadReportStream(path, &why);
    if (!stream) {
        result.Skipped << (why.isEmpty() ? path + QStringLiteral(" is not a report stream.") : why);
        return result;
    }
    const bool multi = place == StreamPlace::MultiLeague;
    if (!multi && !league.IsOpen()) {
        result.Skipped << QStringLiteral("A league must be opened before any reports can be "
                                         "generated!");
        return result;
    }
    // A league stream runs on its own league's data only.
    const QString owner = QFileInfo(QFileInfo(QFileInfo(path).absolutePath()).path()).fileName();
    if (!multi && !SamePath(LeagueFolderPath(session, owner), league.FolderPath())) {
        result.Skipped << QStringLiteral("Report stream \"") + stream->Description +
                              QStringLiteral("\" belongs to the league in ") + owner +
                              QStringLiteral("; open that league to run it.");
        return result;
    }
    // The members that can run, each with its league folder.
    QList<StreamMember> members;
    if (multi) {
        // Members are resolved and checked for existence before any league is switched. Each
        // failure is reported, and the others still run.
        for (const QString& item : stream->Items) {
            const std::optional<StreamMember> member = ResolveStreamMember(session, item);
            if (!member) {
                result.Skipped << MemberName(item) +
                                      QStringLiteral(" is not a league's report stream; it was "
                                                     "left out.");
            } else if (!QFileInfo::exists(member->Path)) {
                result.Skipped << MemberName(item) +
                                      QStringLiteral(" no longer exists; it was left out.");
            } else {
                members << *member;
            }
        }
        if (members.isEmpty()) {
            result.Skipped << QStringLiteral("Report stream \"") + stream->Description +
                                  QStringLiteral("\" has no league stream to run.");
            return result;
        }
    }

    StreamRunner runner(session, league, players, output, writer, hooks, result);
    // Stream state is set on the shared output before AskExport runs. On every exit after that
    // point, finish clears the stream flags and the current-report text.
    output.StreamRunning = true;
    output.StreamMultiLeague = multi;
    output.StreamPath = path;
    output.StreamReportNumber = 1;
    output.Kind = ReportKindStream;
    // Start settings come from the hook when it has them, or else from the open league's defaults.
    // With no league open, which by now means a multi-league stream, they are empty and each
    // member supplies its own.
    const StreamReportSettings startSettings =
        league.IsOpen() ? hooks.StartSettings.value_or(DefaultStreamSettings(league.Options))
                        : StreamReportSettings{};
    if (multi) {
        // A multi-league run gets no table of contents, while a league stream names its reports
        // before the first one prints.
        output.StreamReportNames.clear();
    } else {
        runner.SetContents(*stream, startSettings);
    }
    const auto finish = [&] {
        output.StreamRunning = false;
        output.StreamMultiLeague = false;
        if (hooks.CurrentReport) {
            hooks.CurrentReport(QString());
        }
    };
    if (!output.AskExport()) {
        result.Cancelled = true;
        finish();
        return result;
    }

    bool cancelled = false;
    if (!multi) {
        cancelled = !runner.RunLeagueStream(*stream, startSettings);
    } else {
        // A league is remembered only when one was open, so that it is reopened at the end. The
        // caller's start settings apply only to that league's member.
        const QString remembered = league.IsOpen() ? session.CurrentLeagueFolder : QString();
        for (const StreamMember& member : members) {
            // Each member closes the current team file, then opens its own league through
            // SelectedLeagueFolder before its stream is read.
            league.CloseTeamFile();
            session.SelectedLeagueFolder = member.LeagueFolder;
            if (!league.OpenTeamFile() || !league.MemoryRecordsRead()) {
                league.CloseTeamFile();
                result.Skipped << QStringLiteral("The league in ") + member.LeagueFolder +
                                      QStringLiteral(" could not be opened; its report stream ") +
                                      MemberName(member.Path) + QStringLiteral(" was left out.");
                continue;
            }
            QString readWhy;
            const std::optional<ReportStream> memberStream =
                ReadReportStream(member.Path, &readWhy);
            // A member stream that cannot be read is skipped with its reason; its league stays
            // open until the next member or the final close.
            if (!memberStream) {
                result.Skipped << readWhy;
                continue;
            }
            const StreamReportSettings base =
                member.LeagueFolder == remembered && hooks.StartSettings
                    ? *hooks.StartSettings
                    : DefaultStreamSettings(league.Options);
            if (!runner.RunLeagueStream(*memberStream, base)) {
                cancelled = true;
                break;
            }
        }
        // The last member's league is closed and the remembered one reopened; a failed reopen is
        // reported only as a skipped line.
        league.CloseTeamFile();
        if (!remembered.isEmpty()) {
            session.SelectedLeagueFolder = remembered;
            if (!league.OpenTeamFile()) {
                result.Skipped << QStringLiteral("The league in ") + remembered +
                                      QStringLiteral(" could not be opened again.");
            }
        }
    }

    // A cancelled run drops any open export. Otherwise an open writer is ended and its files and
    // subject are returned; week 5 of stream 'Weekly' gives the subject '5 Week Weekly'. When
    // nothing was written, the result is neither finished nor cancelled.
    if (cancelled) {
        result.Cancelled = true;
        if (writer.IsOpen()) {
            output.CancelRun();
        }
    } else if (writer.IsOpen()) {
        result.Finished = output.EndReport();
        result.OutputFiles = output.OutputFiles();
        result.Subject =
            QString::number(result.Week) + QStringLiteral(" Week ") + stream->Description;
    }
    finish();
    return result;
}

} // namespace kvl
