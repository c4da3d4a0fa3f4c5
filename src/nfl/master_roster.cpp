/*
 * Builds and maintains the NFL player file from the master roster text files found in the program
 * folder, and resets or exports the weekly stats of its records. FindMasterFile locates each file
 * whatever the spelling's case, ReadLines decodes it from CP1252, and ParseMasterLine cuts each
 * line into fixed columns. AskPosition turns the file's position code into a stored one, asking
 * the user while the code is unknown. PreloadNFLFile writes records one after another from
 * FirstPlayerRecord, then adds seven team unit records per team. RefreshPlayerFile updates, adds
 * and then removes records through PlayerAccess, sharing players.Buffer, Key, Column and
 * SuspendIndex with it. Both the load and the refresh run inside a PlayerFileOperation that is
 * rolled back when a write fails.
 */
#include "nfl/master_roster.h"

#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"
#include "program/session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace kvl {
namespace {

// Module name passed to ErrMsg when a write to the player file fails.
const QString kModule = QStringLiteral("KVLBAS");
const QString kRefreshTitle = QStringLiteral("Refreshing NFL Player File");
// Highest stats number a master line can carry. It sizes the refresh's two lookup tables at 100000
// entries, and FiveDigits clamps to it.
constexpr int kMaxStatsNumber = 99999;

// Shared by the load and the refresh, which show them when a master file cannot be found or yields
// no player lines.
const QString kPlayersMissing = QStringLiteral(
    "PLAYERS.NFL file not found. This file is needed to be able to load the offensive players. "
    "Players must be manually added.");
const QString kDefenseMissing = QStringLiteral(
    "DEFENSE.NFL file not found. This file is needed to be able to load the defensive players. "
    "Players must be manually added.");
const QString kNoPlayers = QStringLiteral("No players found to load!");

// A master file in the program folder without regard to case. Downloads
// save it in lower case beside an older upper-case copy, so the most
// recently written spelling wins.
QString FindMasterFile(const QString& folder, const char* name) {
    // Stays empty when no entry matches, and callers treat an empty path as a missing file.
    QString best;
    QDateTime bestTime;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& info : entries) {
        if (info.fileName().compare(QLatin1String(name), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The comparison is strict, so of two spellings with equal times the one listed first is
        // kept. With an older PLAYERS.NFL and a newer players.nfl, the lower-case path is
        // returned.
        if (best.isEmpty() || info.lastModified() > bestTime) {
            best = info.filePath();
            bestTime = info.lastModified();
        }
    }
    return best;
}

// One line of a master roster file, padded to 45 characters.
struct MasterLine {
    QString Name;     // 20 characters as in the file
    QString Number;   // columns 27-31
    QString Team;     // 3 characters, upper-cased
    QString Position; // 2 characters as in the file
    // The stats number: 0 when the columns are blank or zero, -1 when they
    // hold anything but one to five digits (a sign, a decimal point, an
    // exponent), which would otherwise read as some other number.
    int NumberValue() const {
        // Trimming accepts right-aligned numbers: "  812" gives 812, while " 8.1 " trims to "8.1"
        // and gives -1 at the point.
        const QString digits = Number.trimmed();
        if (digits.isEmpty()) {
            return 0;
        }
        int value = 0;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9') {
                return -1;
            }
            // Number holds five columns at most, so the value is at most 99999 and cannot overflow
            // an int.
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    }
};

MasterLine ParseMasterLine(const QString& raw) {
    // Short lines are padded to 45 characters so that every mid() below gets its full width, and
    // longer lines are kept whole. Zero-based, the name is 0-19, the number 26-30, the team 32-34
    // and the position 41-42.
    const QString line = PadRight(raw, std::max<qsizetype>(45, raw.size()));
    return {line.mid(0, 20), line.mid(26, 5), line.mid(32, 3).toUpper(), line.mid(41, 2)};
}

// The lines of a master file; empty when it cannot be read.
QStringList ReadLines(const QString& path) {
    QStringList lines;
    QFile file(path);
    // An unreadable file gives no lines, which the load and the refresh then report as having no
    // players.
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Strips both LF and CR, so files with CRLF endings parse the same as LF files.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        lines << DecodeCp1252(line);
    }
    return lines;
}

// A player line of the load: not markup, not a comment and not blank.
bool IsLoadLine(const QString& line) {
    return !line.startsWith(u'<') && !line.startsWith(u';') && !line.trimmed().isEmpty();
}

// A player line of the refresh, which also passes over the service's
// "Updated:" line and anything without a stats number. Comments are passed
// over as the load does, so that a comment can never add or keep a player.
bool IsRefreshLine(const QString& line) {
    // Lines with a blank or zero number are dropped here. Malformed numbers (-1) pass, so that
    // RefreshLines can count them as skipped.
    return !line.startsWith(u'<') && !line.startsWith(u';') &&
           !line.startsWith(QStringLiteral("Updated:")) && ParseMasterLine(line).NumberValue() != 0;
}

// The refresh's lines of a file: those before a "</pre>" line. A line whose
// stats number is malformed is counted in `skipped` and left out.
QStringList RefreshLines(const QStringList& lines, int& skipped) {
    QStringList kept;
    for (const QString& line : lines) {
        // Nothing after the first "</pre>" line is read, so anything that follows the roster in a
        // saved page is ignored.
        if (line.startsWith(QStringLiteral("</pre>"))) {
            break;
        }
        if (!IsRefreshLine(line)) {
            continue;
        }
        // The caller passes one counter for both files, so `skipped` totals the malformed lines of
        // the offensive and defensive files.
        if (ParseMasterLine(line).NumberValue() < 0) {
            ++skipped;
            continue;
        }
        kept << line;
    }
    return kept;
}

// Says how many master file lines were left out for a malformed stats number.
void ShowSkippedLines(Prompter& prompts, int skipped, const QString& title) {
    if (skipped > 0) {
        // Picks the singular or plural wording: 1 gives "1 line ... was", 3 gives "3 lines ...
        // were".
        prompts.Show(QString::number(skipped) +
                         (skipped == 1 ? QStringLiteral(" line of the master file was")
                                       : QStringLiteral(" lines of the master file were")) +
                         QStringLiteral(" skipped: the player number must be 1 to 99999."),
                     title, MessageIcon::Warning);
    }
}

QString FiveDigits(int value) {
    // Clamps, then zero-pads to width 5: 812 gives "00812", 123456 gives "99999" and -4 gives
    // "00000".
    return QStringLiteral("%1").arg(std::clamp(value, 0, kMaxStatsNumber), 5, 10, QLatin1Char('0'));
}

bool IsStoredPosition(const QString& position) {
    // Position codes the refresh accepts for a record. Kickers are stored as "K " with a trailing
    // space.
    static const QStringList codes = {"QB", "RB", "WR", "TE", "K ", "DT",
                                      "TO", "ST", "DL", "LB", "DB"};
    return codes.contains(position);
}

// Mapped means the position was set; Skip means the code is known but not stored; Cancel means the
// user ended the whole process.
enum class PositionOutcome { Mapped, Skip, Cancel };

// Maps a position, asking for a code while it is unknown. `process` is
// "load" or "refresh".
PositionOutcome AskPosition(Session& session, const MasterLine& line, const QString& process,
                            const QString& abortText, const QString& abortTitle,
                            QString& position) {
    // Starts from the file's code, and each answer typed by the user replaces it for the next pass
    // of the loop.
    QString code = line.Position;
    while (true) {
        const std::optional<QString> mapped = MapMasterPosition(code);
        if (mapped) {
            // An empty mapping is a known position that is not kept, such as an offensive lineman.
            // The line is skipped without asking.
            if (mapped->isEmpty()) {
                return PositionOutcome::Skip;
            }
            position = *mapped;
            return PositionOutcome::Mapped;
        }
        // A code MapMasterPosition does not know leads to this prompt, and the loop repeats until
        // a known code, a skip or a cancel.
        const std::optional<QString> answer = session.Prompts().Input(
            {QStringLiteral("Invalid position code for ") + line.Name.trimmed() +
                 QStringLiteral(". Please enter a valid position code (QB, RB, WR, TE, K, DB, DL, "
                                "LB)"),
             QStringLiteral("Invalid Position"),
             {}});
        // An empty or absent answer asks whether to cancel. Answering No returns to the input
        // prompt.
        if (!answer || answer->trimmed().isEmpty()) {
            if (session.Prompts().Confirm(
                    QStringLiteral("No position entered - do you wish to cancel the ") + process +
                        QStringLiteral(" process?"),
                    QStringLiteral("Invalid Position"))) {
                session.Prompts().Show(abortText, abortTitle);
                return PositionOutcome::Cancel;
            }
            continue;
        }
        // Padding to two characters makes a typed "K" read as "K ". Because the answer is mapped
        // again on the next pass, "fb" is stored as "RB".
        code = PadRight(answer->trimmed(), 2);
    }
}

// A blank record for a new player or unit: the stats are cleared, and the salary and the injured
// reserve flag are set to zero.
PlayerRecord FreshPlayer() {
    PlayerRecord record;
    ClearNFLORecord(record);
    record.Salary = 0;
    record.InjuredReserve = 0;
    return record;
}

// One kind of team unit record. The ID is Prefix + team code + IdSuffix cut to five characters,
// the name is NamePrefix + team code, and the position is Position.
struct UnitKind {
    const char* Prefix;
    const char* NamePrefix;
    const char* Position;
    const char* IdSuffix;
};

} // namespace

int RemovalRosterWeek(int currentWeek) {
    return currentWeek == 99 ? 21 : currentWeek;
}

// Upper-cases and pads to two characters first, so "k", "p" and "pk" all give "K ". Returns the
// code to store, an empty string for positions that are not kept, or nullopt for a code
// AskPosition must ask about.
std::optional<QString> MapMasterPosition(const QString& code) {
    const QString c = PadRight(code.toUpper(), 2);
    static const QStringList kept = {"QB", "RB", "WR", "TE", "K ", "DL", "LB", "DB"};
    if (kept.contains(c)) {
        return c;
    }
    if (c == u"PK" || c == u"P ") {
        return QStringLiteral("K ");
    }
    if (c == u"FB" || c == u"HB") {
        return QStringLiteral("RB");
    }
    if (c == u"S " || c == u"CB") {
        return QStringLiteral("DB");
    }
    if (c == u"DE" || c == u"DT" || c == u"NT") {
        return QStringLiteral("DL");
    }
    if (c == u"OG" || c == u"OC" || c == u"OT" || c == u"OL") {
        return QString();
    }
    return std::nullopt;
}

// Writes the file from FirstPlayerRecord after resetting its index. The offensive lines come
// first, then the defensive lines, then the team units. Returns counts in the result, and Loaded
// only when every line and unit was processed.
LoadResult PreloadNFLFile(Session& session, PlayerFile& players, MasterRosterOptions& options,
                          Progress& progress) {
    LoadResult result;
    Prompter& prompts = session.Prompts();
    const QString playersPath = FindMasterFile(session.ProgramFolder, MasterPlayersFileName);
    if (playersPath.isEmpty()) {
        prompts.Show(kPlayersMissing, session.MessageTitle, MessageIcon::Error);
        return result;
    }
    // Only a file with no records yet gets the question. A preset options.InitialLoadAnswer
    // answers it without prompting.
    if (players.NextRecord() == FirstPlayerRecord) {
        Message question{
            QStringLiteral("Initial load of NFL player file. Should individual defensive players "
                           "be included?\n\nDo not include defensive players if you don't need "
                           "them. Answer No if you do not use defensive players or only use team "
                           "defenses."),
            QStringLiteral("Initial Load"),
            MessageIcon::Question,
            MessageButtons::YesNo,
            Answer::No,
            QStringLiteral("Initial Load")};
        const bool include = options.InitialLoadAnswer ? *options.InitialLoadAnswer
                                                       : prompts.Ask(question) == Answer::Yes;
        if (include) {
            options.IncludeDefensivePlayers = true;
            // Lets the caller learn that defensive players were switched on by the answer.
            if (options.IncludeDefensivePlayersChosen) {
                options.IncludeDefensivePlayersChosen();
            }
        }
    }
    QString defensePath;
    if (options.IncludeDefensivePlayers) {
        defensePath = FindMasterFile(session.ProgramFolder, MasterDefenseFileName);
        if (defensePath.isEmpty()) {
            prompts.Show(kDefenseMissing, session.MessageTitle, MessageIcon::Error);
            return result;
        }
    }
    // Record order follows this order: offensive lines first, then defensive ones, each in file
    // order.
    QStringList lines;
    for (const QString& line : ReadLines(playersPath)) {
        if (IsLoadLine(line)) {
            lines << line;
        }
    }
    if (!defensePath.isEmpty()) {
        for (const QString& line : ReadLines(defensePath)) {
            if (IsLoadLine(line)) {
                lines << line;
            }
        }
    }
    if (lines.isEmpty()) {
        prompts.Show(kNoPlayers, session.MessageTitle, MessageIcon::Error);
        return result;
    }

    // One progress step per line plus seven unit records per team. For example, 1500 lines and 30
    // teams give 1710 steps.
    const qint64 total = lines.size() + 7 * NflTeamCount;
    qint64 done = 0;
    session.DataChanged = true;
    // A load stopped by a kill or a crash leaves the file as it was.
    PlayerFileOperation load(players);
    // Nothing has been written yet when preparation fails, so the file is left as it was.
    if (!load.Started()) {
        prompts.Show(QStringLiteral("The NFL player file could not be prepared for the load. "
                                    "Nothing was loaded."),
                     session.MessageTitle, MessageIcon::Error);
        return result;
    }
    players.ResetIndex();
    int next = FirstPlayerRecord;
    bool stopped = false;
    bool failed = false;

    // Writes the record at the next number; false when the file is full or
    // the write failed, and the load stops.
    const auto store = [&](PlayerRecord& record) {
        // A full file stops the load without setting `failed`, so the records written so far are
        // kept and the header is written below.
        if (next > LastPlayerRecord) {
            prompts.Show(QString::fromLatin1(NoUniqueKeysMessage), session.MessageTitle);
            return false;
        }
        // A failed write sets `failed`, so the header is not written and the whole load is rolled
        // back below.
        if (!players.StoreNewRecord(next, record)) {
            ErrMsg(session.Errors(), kModule, ErrDeviceIo,
                   QStringLiteral("Writing record %1 of %2 failed").arg(next).arg(players.Path()));
            failed = true;
            return false;
        }
        ++next;
        progress.Report(++done, total);
        return true;
    };

    for (const QString& raw : lines) {
        const MasterLine line = ParseMasterLine(raw);
        // Malformed lines are counted and still advance the progress, so the bar can reach its
        // total.
        if (line.NumberValue() < 0) {
            ++result.Skipped;
            progress.Report(++done, total);
            continue;
        }
        QString position;
        const PositionOutcome outcome = AskPosition(
            session, line, QStringLiteral("load"), QStringLiteral("Load process has been aborted."),
            QStringLiteral("Load NFL File"), position);
        if (outcome == PositionOutcome::Cancel) {
            stopped = true;
            break;
        }
        if (outcome == PositionOutcome::Skip) {
            progress.Report(++done, total);
            continue;
        }
        // FindNflTeam gives a negative index for a team code it does not know, and the player is
        // left out with a warning.
        if (FindNflTeam(line.Team) < 0) {
            prompts.Show(QStringLiteral("Warning! Player ") + line.Name.trimmed() +
                             QStringLiteral(" has an invalid NFL team code! (") + line.Team +
                             QStringLiteral(") Player not added."),
                         session.MessageTitle, MessageIcon::Warning);
            progress.Report(++done, total);
            continue;
        }
        PlayerRecord record = FreshPlayer();
        // The ID is the stats number as five digits: 812 gives "00812".
        record.PlayerId = FiveDigits(line.NumberValue());
        record.PlayerName = Fixed(line.Name, 20);
        record.NflTeam = Fixed(line.Team, 3);
        record.Position = position;
        if (!store(record)) {
            stopped = true;
            break;
        }
        ++result.Players;
    }

    if (!stopped) {
        // For a team code ABC, the IDs are "TOABC", "QBABC", "KABC " (the suffix fills the fifth
        // place), "RBABC", "WRABC", "STABC" and "DTABC".
        const UnitKind kinds[] = {
            {"TO", "Team Offense - ", "TO", ""}, {"QB", "QB Team - ", "QB", ""},
            {"K", "Kicker Team - ", "K ", " "},  {"RB", "RB Team - ", "RB", ""},
            {"WR", "WR Team - ", "WR", ""},      {"ST", "Special Teams - ", "ST", ""},
            {"DT", "Defense - ", "DT", ""},
        };
        // Offenses first, then the four offensive units team by team, then
        // special teams, then defenses.
        const std::vector<std::vector<int>> passes = {{0}, {1, 2, 3, 4}, {5}, {6}};
        // Each pass walks all teams. The second pass writes QB, K, RB and WR for team 0, then for
        // team 1, and so on.
        for (const std::vector<int>& pass : passes) {
            // Once a write stops the load, every later team loop ends at once, so no further units
            // are written.
            for (int team = 0; team < NflTeamCount && !stopped; ++team) {
                const QString code = NflTeamCode(team);
                for (int k : pass) {
                    const UnitKind& kind = kinds[k];
                    PlayerRecord record = FreshPlayer();
                    record.Position = QString::fromLatin1(kind.Position);
                    for (int week = 1; week <= PlayerWeeks; ++week) {
                        ClearNFLWeek(record, week);
                    }
                    record.PlayerId = (QString::fromLatin1(kind.Prefix) + code +
                                       QString::fromLatin1(kind.IdSuffix))
                                          .left(5);
                    record.PlayerName = Fixed(QString::fromLatin1(kind.NamePrefix) + code, 20);
                    record.NflTeam = code;
                    if (!store(record)) {
                        stopped = true;
                        break;
                    }
                    ++result.Units;
                }
            }
        }
    }

    // Also after a stop, so that the header matches what was written. A
    // failed write undoes the whole load: the file is as it was before.
    if (failed || !players.WriteNextRecord(next)) {
        // A failed record write was already logged by `store`. Only a failed header write is
        // logged here.
        if (!failed) {
            ErrMsg(session.Errors(), kModule, ErrDeviceIo,
                   QStringLiteral("Writing the header failed"));
        }
        load.RollBack();
        return result;
    }
    // Skipped lines and a stop can leave `done` short of `total`, so the bar is set to full here.
    progress.Report(total, total);
    ShowSkippedLines(prompts, result.Skipped, session.MessageTitle);
    // After a stop, the records written so far stay and the header matches them, but Loaded stays
    // false.
    if (!stopped) {
        prompts.Show(QStringLiteral("NFL player data file has been loaded."), session.MessageTitle,
                     MessageIcon::Warning);
        result.Loaded = true;
    }
    return result;
}

// Matches master lines to records by stats number. It updates name, team and position, adds
// players not yet on file (free agents excepted), then removes records that are not listed, out of
// range or free agents. Any failed write rolls back everything.
RefreshResult RefreshPlayerFile(Session& session, PlayerFile& players,
                                const MasterRosterOptions& options, Progress& progress) {
    RefreshResult result;
    Prompter& prompts = session.Prompts();
    // The message title is switched for the refresh, and `finish` restores it on every return.
    const QString previousTitle = session.MessageTitle;
    session.DataChanged = true;
    session.MessageTitle = kRefreshTitle;
    const auto finish = [&] { session.MessageTitle = previousTitle; };

    const QString playersPath = FindMasterFile(session.ProgramFolder, MasterPlayersFileName);
    if (playersPath.isEmpty()) {
        prompts.Show(kPlayersMissing, kRefreshTitle, MessageIcon::Error);
        finish();
        return result;
    }
    QString defensePath;
    if (options.IncludeDefensivePlayers) {
        defensePath = FindMasterFile(session.ProgramFolder, MasterDefenseFileName);
        if (defensePath.isEmpty()) {
            prompts.Show(kDefenseMissing, kRefreshTitle, MessageIcon::Error);
            finish();
            return result;
        }
    }
    // A file without a single player line (an error page saved in its place)
    // would make every player look gone; nothing is changed then.
    struct Source {
        QStringList Lines;
        QString Status;
    };
    std::vector<Source> sources;
    // Both sources add their malformed lines to the same result.Skipped.
    sources.push_back({RefreshLines(ReadLines(playersPath), result.Skipped),
                       QStringLiteral("Updating offensive players....")});
    if (!defensePath.isEmpty()) {
        sources.push_back({RefreshLines(ReadLines(defensePath), result.Skipped),
                           QStringLiteral("Updating defensive players....")});
    }
    // Each file is checked on its own, so an empty defensive file also stops the refresh before
    // anything changes.
    for (const Source& source : sources) {
        if (source.Lines.isEmpty()) {
            prompts.Show(kNoPlayers, kRefreshTitle, MessageIcon::Error);
            finish();
            return result;
        }
    }

    // Maps a stats number to its record number, with 0 for none. Index IDs outside 1 to 99999 are
    // left out, and a later index entry with the same ID replaces an earlier one.
    std::vector<int> recordOf(kMaxStatsNumber + 1, 0);
    for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
        const int number = ValInt(entry.PlayerId);
        if (number >= 1 && number <= kMaxStatsNumber) {
            recordOf[number] = entry.RecordNumber;
        }
    }
    // Marks the numbers listed in the master files. The removal pass below keeps these records
    // unless they are free agents.
    std::vector<bool> seen(kMaxStatsNumber + 1, false);
    // A refresh stopped by a kill or a crash leaves the file as it was.
    PlayerFileOperation refresh(players);
    if (!refresh.Started()) {
        prompts.Show(QStringLiteral("The NFL player file could not be prepared for the refresh. "
                                    "Nothing was refreshed."),
                     kRefreshTitle, MessageIcon::Error);
        finish();
        return result;
    }
    // The index is suspended while records change. `close` lifts the suspension and reopens the
    // file.
    players.SuspendIndex = true;

    // Every return after the operation started goes through here: it ends the operation, restores
    // the index, reopens the file and restores the title.
    const auto close = [&] {
        refresh.End();
        players.SuspendIndex = false;
        players.OpenNFLFile();
        finish();
    };

    for (const Source& source : sources) {
        const qint64 total = source.Lines.size();
        qint64 done = 0;
        for (const QString& raw : source.Lines) {
            // Reports before counting the line, so the bar shows the lines already finished.
            progress.Report(done++, total, source.Status);
            const MasterLine line = ParseMasterLine(raw);
            const int number = line.NumberValue();
            // RefreshLines dropped zero and malformed numbers, so `number` is 1 to 99999 here. It
            // is marked before the team and position checks, so a listed player whose line is
            // refused is still not removed.
            seen[number] = true;
            bool existing = false;
            QString oldName, oldTeam, oldPosition;
            // The old values are kept so that Updated counts only records whose name, team or
            // position actually changed.
            if (recordOf[number] != 0) {
                players.Column = ColumnRecordKey;
                players.Key = RecordKeyText(recordOf[number]);
                if (players.PlayerAccess(ReadPlayer) == StatusDone) {
                    existing = true;
                    oldName = players.Buffer.PlayerName;
                    oldTeam = players.Buffer.NflTeam;
                    oldPosition = players.Buffer.Position;
                }
            }
            QString position;
            const PositionOutcome outcome =
                AskPosition(session, line, QStringLiteral("refresh"),
                            QStringLiteral("Refresh process has been aborted."),
                            QStringLiteral("Refresh NFL File"), position);
            if (outcome == PositionOutcome::Cancel) {
                close();
                return result;
            }
            if (outcome == PositionOutcome::Skip) {
                continue;
            }
            if (FindNflTeam(line.Team) < 0) {
                prompts.Show(QStringLiteral("Waring! Player ") + line.Name.trimmed() +
                                 QStringLiteral(" has an invalid NFL team code! (") + line.Team +
                                 QStringLiteral(")  Player not updated."),
                             kRefreshTitle, MessageIcon::Warning);
                continue;
            }
            if (!IsStoredPosition(position)) {
                prompts.Show(QStringLiteral("Warning! Player ") + line.Name.trimmed() +
                                 QStringLiteral(" for ") + line.Team +
                                 QStringLiteral(" has an invalid position! Player not added."),
                             kRefreshTitle, MessageIcon::Warning);
                continue;
            }
            int status = StatusDone;
            // Nothing since the read has touched the player file, so Buffer still holds the
            // existing record and only three fields are replaced.
            if (existing) {
                players.Buffer.PlayerName = Fixed(line.Name, 20);
                players.Buffer.NflTeam = Fixed(line.Team, 3);
                players.Buffer.Position = position;
                status = players.PlayerAccess(UpdatePlayer);
                if (status == StatusDone &&
                    (players.Buffer.PlayerName != oldName || players.Buffer.NflTeam != oldTeam ||
                     players.Buffer.Position != oldPosition)) {
                    ++result.Updated;
                }
            } else if (line.Team == u"FA ") {
                // The removal below would take a new free agent out again,
                // but only on the following refresh (he has no index entry
                // yet), so the file would flip between refreshes.
                continue;
            } else {
                PlayerRecord record = FreshPlayer();
                record.PlayerId = FiveDigits(number);
                record.PlayerName = Fixed(line.Name, 20);
                record.NflTeam = Fixed(line.Team, 3);
                record.Position = position;
                players.Buffer = record;
                status = players.PlayerAccess(AddPlayer);
                if (status == StatusDone) {
                    // A number listed twice updates the player added first.
                    recordOf[number] = players.Buffer.RecordKey.toInt();
                    ++result.Added;
                }
            }
            // The status number comes first in the message, followed by the text.
            if (status != StatusDone) {
                prompts.Show(Str(static_cast<int64_t>(status)) +
                                 QStringLiteral("Error on Insert/Update. "),
                             kRefreshTitle, MessageIcon::Warning);
                // Nothing of the refresh is kept: the file is as it was.
                refresh.RollBack();
                close();
                return result;
            }
        }
    }

    // Read after the adds, so new records are scanned too. They are seen and not free agents, so
    // they stay.
    const int last = players.NextRecord();
    for (int n = FirstPlayerRecord; n < last; ++n) {
        progress.Report(n, last, QStringLiteral("Removing players...."));
        const std::optional<PlayerIndexEntry> record = players.ReadColumnsAt(n);
        // A blank record key marks an empty slot, which is passed over.
        if (!record || IsBlankKey(record->RecordKey)) {
            continue;
        }
        const int number = ValInt(record->PlayerId);
        if (number < 1) {
            continue;
        }
        // For example, a record with ID "00812" is removed when no master line has 812, and also
        // when it is listed on team "FA ".
        const bool candidate =
            number > kMaxStatsNumber || !seen[number] || record->NflTeam == u"FA ";
        // Records that the open league keeps, and records without an index entry, are never
        // removed.
        if (!candidate || (options.KeptByOpenLeague && options.KeptByOpenLeague(n)) ||
            players.EntryOfRecord(n) < 0) {
            continue;
        }
        players.Buffer.RecordKey = record->RecordKey;
        if (players.PlayerAccess(DeletePlayer) == StatusDone) {
            ++result.Deleted;
        } else {
            // Status minus StatusFailure gives the error number that is logged.
            ErrMsg(session.Errors(), kModule, players.Status - StatusFailure,
                   QStringLiteral("Removing record %1 failed").arg(n));
            refresh.RollBack();
            close();
            return result;
        }
    }

    ShowSkippedLines(prompts, result.Skipped, kRefreshTitle);
    prompts.Show(QStringLiteral("NFL player data file has been refreshed. Players added =") +
                     Str(static_cast<int64_t>(result.Added)) + QStringLiteral("  deleted =") +
                     Str(static_cast<int64_t>(result.Deleted)) + QStringLiteral("  updated =") +
                     Str(static_cast<int64_t>(result.Updated)),
                 kRefreshTitle, MessageIcon::Warning);
    result.Refreshed = true;
    close();
    return result;
}

namespace {

// Statuses above StatusFailure carry an offset, which is removed before the standard description
// is looked up.
QString StatusText(int status) {
    const int number = status > StatusFailure ? status - StatusFailure : status;
    return QString::number(number) + QStringLiteral(" - ") + StandardErrorDescription(number);
}

} // namespace

// With a week, only that week is cleared. With none, all weeks and the injured reserve flag are
// cleared. Returns false for a week out of range, a failed write or a read that ends with anything
// but StatusNotFound. An empty index returns true without a message.
bool ResetPlayerStats(Session& session, PlayerFile& players, std::optional<int> week,
                      Progress& progress) {
    if (week && (*week < 1 || *week > PlayerWeeks)) {
        return false;
    }
    if (players.PlayerIndex().empty()) {
        return true;
    }
    const QString title = QStringLiteral("Reset NFL Player Stats");
    const qint64 total = static_cast<qint64>(players.PlayerIndex().size());
    qint64 done = 0;
    players.SuspendIndex = true;
    // The key is cleared before each read, so records are read in file order rather than by key.
    players.Key.clear();
    int status = players.PlayerAccess(ReadFirstPlayer);
    bool failed = false;
    while (status == StatusDone) {
        if (!IsBlankKey(players.Buffer.RecordKey)) {
            // Week 3 gives the range 3 to 3; no week gives 1 to PlayerWeeks.
            for (int w = week.value_or(1); w <= week.value_or(PlayerWeeks); ++w) {
                ClearNFLWeek(players.Buffer, w);
            }
            if (!week) {
                players.Buffer.InjuredReserve = 0;
            }
            // DataChanged is set only when a record is actually rewritten.
            session.DataChanged = true;
            const int written = players.PlayerAccess(UpdatePlayer);
            if (written != StatusDone) {
                session.Prompts().Show(QStringLiteral("Error Resetting NFL Player File. ") +
                                           StatusText(written),
                                       title, MessageIcon::Error);
                failed = true;
                break;
            }
        }
        progress.Report(++done, total);
        players.Key.clear();
        status = players.PlayerAccess(ReadNextPlayer);
    }
    // A normal walk ends with StatusNotFound past the last record. Any other status is reported as
    // a read error.
    if (!failed && status != StatusNotFound) {
        session.Prompts().Show(QStringLiteral("Error Reading NFL Player File. ") +
                                   StatusText(status),
                               title, MessageIcon::Error);
        failed = true;
    }
    // The index is restored on every path after it was suspended, including a failed write.
    players.SuspendIndex = false;
    if (failed) {
        return false;
    }
    session.Prompts().Show(
        week ? QStringLiteral("Stats for week ") + QString::number(*week) +
                   QStringLiteral(" has been successfully reset.")
             : QStringLiteral("Stats for all weeks have been successfully reset."),
        title, MessageIcon::Information);
    return true;
}

// One CSV line: ID, trimmed name, position and team in quotes, stats 1 to 10, True or False for
// Played, the quoted scoring plays and Misc. For DL, LB and DB, stat 5 is written in tenths: 25
// becomes " 2.5".
QString PlayerExportLine(const PlayerRecord& record, int week) {
    const WeekStats& stats = record.Week(week);
    const auto quoted = [](const QString& text) { return u'"' + text + u'"'; };
    const auto number = [](int value) { return Str(static_cast<int64_t>(value)); };
    QStringList fields;
    fields << quoted(record.PlayerId) << quoted(record.PlayerName.trimmed())
           << quoted(record.Position) << quoted(record.NflTeam);
    for (int n = 1; n <= 4; ++n) {
        fields << number(stats.Stat(n));
    }
    const bool tenths =
        record.Position == u"DL" || record.Position == u"LB" || record.Position == u"DB";
    fields << (tenths ? u' ' + QString::number(stats.Stat(5) / 10.0, 'f', 1)
                      : number(stats.Stat(5)));
    for (int n = 6; n <= 10; ++n) {
        fields << number(stats.Stat(n));
    }
    fields << (stats.Played != 0 ? QStringLiteral("True") : QStringLiteral("False"));
    fields << quoted(stats.ScoringPlays);
    fields << number(stats.Misc);
    return fields.join(u',');
}

// An empty choice uses the default file name. A name containing '/' is taken as a path, anything
// else is placed in the program folder.
QString ExportPathFor(const Session& session, const QString& chosen) {
    const QString name = chosen.isEmpty() ? QString::fromLatin1(PlayerExportFileName) : chosen;
    return name.contains(u'/') ? name : session.ProgramPath(name);
}

// Builds the whole text in memory as CP1252 lines ending in CRLF, then saves it in one step, so a
// read error leaves the target untouched. An empty index writes an empty file.
bool ExportPlayerStats(Session& session, PlayerFile& players, int week, const QString& path,
                       Progress& progress) {
    if (week < 1 || week > PlayerWeeks) {
        return false;
    }
    const QString title = QStringLiteral("Export NFL Player Stats");
    QByteArray text;
    const qint64 total = static_cast<qint64>(players.PlayerIndex().size());
    qint64 done = 0;
    if (!players.PlayerIndex().empty()) {
        players.Key.clear();
        int status = players.PlayerAccess(ReadFirstPlayer);
        while (status == StatusDone) {
            if (!IsBlankKey(players.Buffer.RecordKey)) {
                text += EncodeCp1252(PlayerExportLine(players.Buffer, week)) + "\r\n";
            }
            progress.Report(++done, total);
            players.Key.clear();
            status = players.PlayerAccess(ReadNextPlayer);
        }
        // StatusNotFound ends the walk normally. Any other status aborts the export before
        // anything is saved.
        if (status != StatusNotFound) {
            session.Prompts().Show(QStringLiteral("Error Reading NFL Player File. ") +
                                       StatusText(status),
                                   title, MessageIcon::Error);
            return false;
        }
    }
    QString why;
    if (!SaveFileAtomically(path, text, &why)) {
        ErrMsg(session.Errors(), QStringLiteral("Export"), ErrPathFileAccess, why);
        return false;
    }
    session.Prompts().Show(QStringLiteral("NFL player stats have been successfully exported."),
                           title, MessageIcon::Information);
    return true;
}

} // namespace kvl
