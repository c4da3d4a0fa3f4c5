/*
 * Imports one week's statistics text files into the NFL player file, and gives the screens their
 * file choice and checks. ImportStats builds an Importer whose Run suspends index upkeep and calls
 * Prepare, which checks sizes, missing identifiers, the season line, builds the identifier maps
 * and may clear the week. Run then makes the passes inside one PlayerFileOperation: unit plays
 * blanked, offense, team defenses and special teams, optional defensive players, return yards,
 * team offenses. After the index is restored, a second operation totals the QB, K, RB and WR
 * units. The passes share the identifier maps, the claimed set and the flags that mark the index
 * stale, a write made or an abort.
 */
#include "scoring/stats_import.h"

#include "league/league.h"
#include "league/team_rosters.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"
#include "program/program_settings.h"
#include "program/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace kvl {
namespace {

// Five identifier columns hold at most 99999, so recordOf_ has one slot per possible numeric
// identifier; slot 0 stays unused because ReadIdentifier rejects zero.
constexpr int kMaxIdentifier = 99999;
// Ten plays of four characters each, so a play string is 40 characters long.
constexpr int kPlayCount = 10;
// At most this many team lines and this many special-teams lines are kept from the team file;
// further ones are dropped without a message.
constexpr int kMaxTeamLines = 32;
// The widths the lines of each file are brought to with Fixed before their columns are read.
constexpr int kCoWidth = 200;
constexpr int kTeamLineWidth = 320;
constexpr int kCdWidth = 150;
constexpr int kCsWidth = 160;
constexpr int kSpecialWidth = 80;

// The kicker code carries a trailing blank so it compares equal to the two-column field that
// OffensePosition returns.
const QString kOffensePositions[] = {QStringLiteral("QB"), QStringLiteral("RB"),
                                     QStringLiteral("WR"), QStringLiteral("TE"),
                                     QStringLiteral("K ")};
// Codes a defensive-player line may hold once DefensePosition has mapped it; any other code is
// skipped.
const QString kDefensePositions[] = {QStringLiteral("DL"), QStringLiteral("LB"),
                                     QStringLiteral("DB")};
// The codes a found player's position may change to.
const QString kChangeablePositions = QStringLiteral("QB RB TE WR K  DL LB DB");

// ---- Reading fixed columns -------------------------------------------------

QString Columns(const QString& line, int from, int to) {
    // Columns are 1-based and inclusive: Columns(line, 27, 31) takes line.mid(26, 5).
    return Fixed(line.mid(from - 1, to - from + 1), to - from + 1);
}

// Pins a value to the int16_t range, so 40000 stores 32767 and -40000 stores -32768.
int16_t ClampShort(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Most columns hold a plain whole number among blanks, which is read here
// without building a text; anything else (a sign after the digits, a point,
// an exponent) goes through ValInt. Blanks past the line's end read as such.
int16_t Number(const QString& line, int from, int to) {
    // mid() on a view past the line's end gives a shorter or empty view, so missing columns add
    // nothing and the field reads 0.
    const QStringView field = QStringView(line).mid(from - 1, to - from + 1);
    int64_t value = 0;
    int digits = 0;
    bool negative = false;
    for (const QChar c : field) {
        if (c == u' ') {
            continue;
        }
        // At most nine digits are gathered here, which keeps value far from int64 overflow; a
        // tenth digit falls through to ValInt. For example " 12" gives 12 and "-5" gives -5.
        if (c >= u'0' && c <= u'9' && digits < 9) {
            value = value * 10 + (c.unicode() - u'0');
            ++digits;
        } else if (c == u'-' && digits == 0 && !negative) {
            negative = true;
        } else {
            // The whole field, not the part read so far, goes to ValInt.
            return ClampShort(ValInt(field));
        }
    }
    return ClampShort(negative ? -value : value);
}

// The file's lines, without line ends; empty when it cannot be read.
std::optional<QStringList> ReadLines(const QString& path) {
    // The empty check comes first, so an unset path is never opened.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // A read refused by ReadWholeFile, including one over DataTextFileLimit, counts as an
    // unreadable file.
    const std::optional<QByteArray> bytes = ReadWholeFile(file, DataTextFileLimit);
    if (!bytes) {
        return std::nullopt;
    }
    // Carriage returns are stripped after the split on line feeds, so CRLF and LF files give the
    // same lines; a final line feed leaves an empty last line, which IsDataLine passes over.
    QStringList lines = DecodeCp1252(*bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

// Blank lines and lines starting with ';' carry no data.
bool IsDataLine(const QString& line) {
    return !line.trimmed().isEmpty() && !line.startsWith(u';');
}

// ---- Plays -------------------------------------------------------------------

QString PlayAt(const QString& plays, int i) {
    // Play i takes characters 4i to 4i+3; play 2 is characters 8 to 11.
    return plays.mid(4 * i, 4);
}
bool IsBlankPlay(const QString& play) {
    return play.trimmed().isEmpty();
}
// Replaces exactly four characters, so the string stays 40 long.
void SetPlay(QString& plays, int i, const QString& play) {
    plays.replace(4 * i, 4, Fixed(play, 4));
}
// Returns -1 when all ten slots hold a play; callers then drop the play they meant to add.
int FirstBlankPlay(const QString& plays) {
    for (int i = 0; i < kPlayCount; ++i) {
        if (IsBlankPlay(PlayAt(plays, i))) {
            return i;
        }
    }
    return -1;
}
// Counts in plays have two digits; a larger one would spill into the next play.
QString TwoDigits(int n) {
    // 7 gives "07", 120 gives "99" and -3 gives "00".
    return QStringLiteral("%1").arg(std::clamp(n, 0, 99), 2, 10, QLatin1Char('0'));
}
// The count of an "XR02" play; what a play without one counts as.
int PlayCount(const QString& play) {
    return ValInt(play.mid(2, 2));
}

// Ten plays from the columns starting at `from`, with the service's codes
// read as the program's.
QString ReadPlays(const QString& line, int from, bool offensiveCodes) {
    // Reads 40 columns, from..from+39.
    QString plays = Columns(line, from, from + 4 * kPlayCount - 1);
    for (int i = 0; i < kPlayCount; ++i) {
        // The reference changes the first character of each play in place: 'O' becomes 'R' only
        // for offensive files, and 'M' becomes 'P' for every file.
        QChar& code = plays[4 * i];
        if (offensiveCodes && code == u'O') {
            code = u'R';
        } else if (code == u'M') {
            code = u'P';
        }
    }
    return plays;
}

// Counts the plays whose text begins with kind, such as "XR".
int CountPlays(const QString& plays, const QString& kind) {
    int n = 0;
    for (int i = 0; i < kPlayCount; ++i) {
        n += PlayAt(plays, i).startsWith(kind) ? 1 : 0;
    }
    return n;
}

// Raises the unit's first play of `kind` by n, or puts one in the first blank
// slot when it has none.
void AddTwoPointPlays(QString& plays, const QString& kind, int n) {
    if (n <= 0) {
        return;
    }
    for (int i = 0; i < kPlayCount; ++i) {
        const QString play = PlayAt(plays, i);
        // Takes the first slot that holds a play of this kind or is blank. With n = 2, an "XR03"
        // becomes "XR05"; with no such play the first blank slot becomes "XR02"; when all ten hold
        // other plays nothing is added.
        if (play.startsWith(kind) || IsBlankPlay(play)) {
            const int existing = IsBlankPlay(play) ? 0 : PlayCount(play);
            SetPlay(plays, i, kind + TwoDigits(existing + n));
            return;
        }
    }
}

// ---- Positions, teams, identifiers --------------------------------------------

QString OffensePosition(const QString& code) {
    // "PK" and "P " both become the kicker code "K "; every other code passes through and
    // IsOffensePosition decides whether it is used.
    if (code == u"PK" || code == u"P ") {
        return QStringLiteral("K ");
    }
    return code;
}

// S and CB map to DB, and DE, DT and NT map to DL; anything else is left as read.
QString DefensePosition(const QString& code) {
    if (code == u"S " || code == u"CB") {
        return QStringLiteral("DB");
    }
    if (code == u"DE" || code == u"DT" || code == u"NT") {
        return QStringLiteral("DL");
    }
    return code;
}

bool IsOffensePosition(const QString& position) {
    return std::find(std::begin(kOffensePositions), std::end(kOffensePositions), position) !=
           std::end(kOffensePositions);
}
bool IsDefensePosition(const QString& position) {
    return std::find(std::begin(kDefensePositions), std::end(kDefensePositions), position) !=
           std::end(kDefensePositions);
}

// One of the 32 team codes, as the table writes it; empty otherwise.
QString TeamCodeOf(const QString& text) {
    // Maps text to the table's index and back, so only a recognised code comes out; an unknown one
    // gives an empty string.
    const int index = FindNflTeam(text);
    return index >= 0 && index < NflTeamCount ? NflTeamCode(index) : QString();
}

// An identifier as read from columns 27-31, with its numeric value when all five characters are
// digits.
struct Identifier {
    QString Text; // five characters
    int Number = 0;
    bool Numeric = false;
};

// A blank or zero identifier names nobody: such lines are skipped rather than
// all written into one "00000" record.
std::optional<Identifier> ReadIdentifier(const QString& line) {
    // Surrounding blanks are dropped before padding.
    const QString raw = Columns(line, 27, 31).trimmed();
    if (raw.isEmpty()) {
        return std::nullopt;
    }
    Identifier id;
    // "123" becomes "00123" with Number 123; a non-numeric "AB" becomes "000AB" with Numeric false
    // and Number left at 0.
    id.Text = raw.rightJustified(5, u'0');
    id.Numeric = std::all_of(id.Text.begin(), id.Text.end(), [](QChar c) { return c.isDigit(); });
    if (id.Numeric) {
        id.Number = id.Text.toInt();
        if (id.Number == 0) {
            return std::nullopt;
        }
    }
    return id;
}

// True only for a non-empty identifier of digits alone; unit records have non-numeric identifiers,
// so this separates real players from units.
bool IsNumericId(const QString& playerId) {
    const QString t = playerId.trimmed();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// Trimmed to match the trimmed keys that BuildIdentifierMap puts in unitOf_.
QString UnitId(const QString& prefix, const QString& teamCode) {
    return (prefix + teamCode).trimmed();
}

// ---- Team statistics file -------------------------------------------------------

struct TeamStatsFile {
    QStringList Teams;    // team lines that played, at most 32
    QStringList Specials; // special-teams lines with return yards, at most 32
};

// Sections are counted by ";Team " header lines and nothing before the first counts. In section 1,
// team lines are taken until a comment line holding "|SPT"; from section 2 on, the lines are
// special-teams lines. A team line is kept only when columns 63-65 read above 0, a special line
// only when columns 52-54 do.
TeamStatsFile ParseTeamStats(const QStringList& lines) {
    TeamStatsFile parsed;
    int section = 0;
    bool teamSectionEnded = false;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral(";Team "))) {
            ++section;
            continue;
        }
        if (section == 0) {
            continue;
        }
        if (line.startsWith(u';')) {
            // After this comment line, the rest of section 1 is ignored.
            if (section == 1 && line.contains(QStringLiteral("|SPT"))) {
                teamSectionEnded = true;
            }
            continue;
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        if (section == 1 && !teamSectionEnded) {
            const QString padded = Fixed(line, kTeamLineWidth);
            if (Number(padded, 63, 65) > 0 && parsed.Teams.size() < kMaxTeamLines) {
                parsed.Teams << padded;
            }
        } else if (section >= 2) {
            const QString padded = Fixed(line, kSpecialWidth);
            if (Number(padded, 52, 54) > 0 && parsed.Specials.size() < kMaxTeamLines) {
                parsed.Specials << padded;
            }
        }
    }
    return parsed;
}

// Special-teams keys match whatever their second character says.
QString SpecialKey(const QString& key) {
    // Forces the second character to '1', so "X2YZ" and "X1YZ" match each other.
    QString k = Fixed(key, 4);
    k[1] = u'1';
    return k;
}

// Sums three two-column fields of a special-teams line.
int BlockedKicks(const QString& special) {
    return Number(special, 56, 57) + Number(special, 59, 60) + Number(special, 62, 63);
}

// Returns the first special line whose key in columns 21-24 matches; the pointer stays valid only
// while the TeamStatsFile lives.
const QString* SpecialOfKey(const TeamStatsFile& file, const QString& key) {
    const QString wanted = SpecialKey(key);
    for (const QString& s : file.Specials) {
        if (SpecialKey(Columns(s, 21, 24)) == wanted) {
            return &s;
        }
    }
    return nullptr;
}

// Compares the team code in columns 17-19 exactly, without changing case.
const QString* SpecialOfTeam(const TeamStatsFile& file, const QString& teamCode) {
    for (const QString& s : file.Specials) {
        if (Columns(s, 17, 19) == teamCode) {
            return &s;
        }
    }
    return nullptr;
}

// ---- Messages ---------------------------------------------------------------------

int ErrorCode(int status) {
    // Statuses at or above StatusFailure carry it as an offset, so StatusFailure + ErrDeviceIo
    // reports ErrDeviceIo; smaller statuses are shown as they are.
    return status >= StatusFailure ? status - StatusFailure : status;
}
QString ErrorText(int status) {
    return StandardErrorDescription(ErrorCode(status));
}

// ---- The import run ---------------------------------------------------------------

enum class Lookup { Found, NotFound, ReadError };

// IsNew tells Commit to add the record; false means an existing nameless record claimed for the
// identifier, which is updated instead.
struct PendingPlayer {
    PlayerRecord Record;
    bool IsNew = false;
};

// One object per run: ImportStats builds it, calls Run once, and the destructor restores the index
// and the message title however Run returned.
class Importer {
public:
    // The current message title is kept so the destructor can put it back after Run replaces it.
    Importer(Session& session, PlayerFile& players, League* league, const StatsFileSet& files,
             const StatsImportOptions& options, Progress& progress)
        : session_(session), prompts_(session.Prompts()), players_(players), league_(league),
          files_(files), options_(options), progress_(progress),
          previousTitle_(session.MessageTitle), yy_(StatsSeasonPrefix(session)), week_(files.Week) {
    }

    // Whatever way the run ends (a No, an abort, a cancel, an unanswered
    // question on the command line), index maintenance resumes and an index
    // that no longer matches the file is rebuilt.
    ~Importer() {
        RestoreIndex();
        // A run that stopped part of the way has still changed the player file.
        if (wrote_) {
            session_.DataChanged = true;
        }
        // Runs last, so a message shown while the index is rebuilt still carries the import's
        // title.
        session_.MessageTitle = previousTitle_;
    }

    StatsImportResult Run();

private:
    bool Prepare();
    void BuildIdentifierMap();
    void ClearWeek();
    void BlankUnitPlays();
    void ImportOffense();
    void ImportTeamDefenses(const TeamStatsFile& teams);
    void ImportDefensivePlayers();
    void ImportReturnYards();
    void ImportTeamOffenses(const TeamStatsFile& teams);
    void RollUpUnits();

    // Sets status only when the record cannot be read; a missing identifier leaves it alone.
    Lookup Find(const Identifier& id, PlayerRecord& record, int& status);
    std::optional<PendingPlayer> AddOrClaim(const Identifier& id, const QString& line,
                                            const QString& position);
    // A record found or made for one line, carried from Locate to Commit.
    struct Target {
        PlayerRecord Record;
        bool Added = false; // new, or a nameless match that takes the identifier
        bool IsNew = false;
    };
    // The record a line is for; empty when the line is skipped.
    std::optional<Target> Locate(const Identifier& id, const QString& line, const QString& position,
                                 bool mayAdd, bool askOnReadError);
    // Writes what Locate found, or adds it; false when it was not stored.
    bool Commit(Target& target, const Identifier& id);
    // True when stored, or when the user chose not to abort after a failed write; false only once
    // the run is aborted.
    bool Write(PlayerRecord& record);
    bool AskAbort(const QString& name, int status);
    void TakeTeam(PlayerRecord& record, const QString& line);
    void AddTwoPoints(const QString& teamCode, const QString& plays);
    std::optional<PlayerRecord> ReadUnit(const QString& prefix, const QString& teamCode);
    // Reports no count, only the text.
    void Status(const QString& text) { progress_.Report(0, 0, text); }
    // Every pass loop checks this, so an abort answer or a cancel ends the current pass and Run
    // returns before the next one.
    bool Stopped() const { return aborted_ || progress_.Cancelled(); }
    void RestoreIndex();
    WeekStats& W(PlayerRecord& record) { return record.Week(week_); }

    Session& session_;
    Prompter& prompts_;
    PlayerFile& players_;
    League* league_;
    const StatsFileSet& files_;
    // A copy of the options, so the caller's object need not outlive the constructor.
    StatsImportOptions options_;
    Progress& progress_;
    QString previousTitle_;
    QString yy_;
    int week_;

    StatsImportResult result_;
    // True between Run's suspension of index upkeep and RestoreIndex; it keeps the destructor from
    // restoring twice.
    bool suspended_ = false;
    // Set when a player is added or a team or position changes, so the suspended index no longer
    // matches the file.
    bool indexStale_ = false;
    bool aborted_ = false;
    bool wrote_ = false;
    // Set after a failed add; from then on AddOrClaim neither adds nor claims.
    bool addingStopped_ = false;
    // True only for a current-season file; only then are players added or their team and position
    // changed.
    bool liveRun_ = false;
    // Record number by numeric identifier; 0 means none.
    std::vector<int> recordOf_ = std::vector<int>(kMaxIdentifier + 1, 0);
    // Record number by non-numeric identifier, which is how unit records are found.
    QHash<QString, int> unitOf_;
    // Records given an identifier or added in this run, so two lines cannot claim the same
    // nameless record.
    QSet<int> claimed_;
};

// Safe to call twice: Run calls it before the totals and the destructor calls it again.
void Importer::RestoreIndex() {
    if (!suspended_) {
        return;
    }
    suspended_ = false;
    players_.SuspendIndex = false;
    if (indexStale_) {
        indexStale_ = false;
        // Reopening the file rebuilds the index; Run checks IsOpen afterwards, since a failed
        // reopen ends the run.
        players_.OpenNFLFile();
    }
}

StatsImportResult Importer::Run() {
    session_.MessageTitle = QString::fromLatin1(ImportStatsScreenTitle);
    // These checks come before index upkeep is suspended, so a bad week or a closed file leaves
    // nothing for the destructor to restore.
    if (week_ < 1 || week_ > PlayerWeeks || !players_.IsOpen()) {
        return result_;
    }
    // Suspended before Prepare, because ClearWeek already writes records.
    suspended_ = true;
    players_.SuspendIndex = true;
    if (!Prepare()) {
        return result_;
    }
    // The week's writes are one operation, so a kill or a crash leaves the
    // file as it was before the import rather than half a week in it. A run
    // that stops on its own keeps what it wrote, as it always has.
    PlayerFileOperation week(players_);
    if (!week.Started()) {
        prompts_.Show(QStringLiteral("The NFL player file could not be prepared for the import. "
                                     "No statistics were imported."),
                      session_.MessageTitle, MessageIcon::Error);
        return result_;
    }
    // Unit plays are blanked before the offense pass, because AddTwoPoints adds into them while
    // offensive lines are read.
    BlankUnitPlays();
    ImportOffense();
    if (Stopped()) {
        return result_;
    }

    const QString missingTeams =
        QStringLiteral("Team stats file (") + yy_ +
        QStringLiteral("WK##CT.TXT) not found! Download this file for the current week and then "
                       "import the stats again.");
    // Without the team file, teams stays empty: the warning is shown, both team passes do nothing,
    // and the rest of the import goes on.
    TeamStatsFile teams;
    Status(QStringLiteral("Now updating Team Defense position..."));
    if (const std::optional<QStringList> lines = ReadLines(files_.Ct)) {
        teams = ParseTeamStats(*lines);
    } else {
        prompts_.Show(missingTeams, session_.MessageTitle, MessageIcon::Warning);
    }
    ImportTeamDefenses(teams);
    if (Stopped()) {
        return result_;
    }
    if (options_.IncludeDefensivePlayers) {
        ImportDefensivePlayers();
        if (Stopped()) {
            return result_;
        }
    }
    ImportReturnYards();
    if (Stopped()) {
        return result_;
    }
    ImportTeamOffenses(teams);
    if (Stopped()) {
        return result_;
    }

    // The index is restored before the totals so that RollUpUnits, which walks PlayerIndex, sees
    // players added and teams or positions changed in this run.
    week.End();
    RestoreIndex();
    // Reopening reports its own failure; nothing after it may claim success.
    if (!players_.IsOpen()) {
        return result_;
    }
    // The units' totals are a second operation: a crash in it leaves the
    // week imported and the units as they were, which the next import mends.
    PlayerFileOperation units(players_);
    RollUpUnits();
    units.End();
    Status(QStringLiteral("Import process completed."));
    // Only a completed run marks the leagues as having stats.
    result_.LeaguesMarked = MarkEveryLeagueHasStats(session_, league_);
    session_.DataChanged = true;
    result_.Completed = true;
    return result_;
}

bool Importer::Prepare() {
    // All four sizes are checked before anything is written; a path left empty is not checked.
    for (const QString& path : {files_.Co, files_.Ct, files_.Cd, files_.Cs}) {
        if (!path.isEmpty() && QFileInfo(path).size() > DataTextFileLimit) {
            prompts_.Show(QDir::toNativeSeparators(path) +
                              QStringLiteral(" is larger than any statistics file can be. No "
                                             "statistics were imported."),
                          session_.MessageTitle, MessageIcon::Warning);
            return false;
        }
    }
    if (league_ && league_->IsOpen()) {
        // The league's current week is pinned to 1..LeagueWeeks before the rosters are loaded.
        const int week = std::clamp<int>(league_->Options.CurrentWeek, 1, LeagueWeeks);
        const std::optional<RosterLines> rosters =
            LoadTeamRosters(*league_, players_, week, {.CollectPlayersWithoutId = true});
        // When the rosters cannot be loaded there is no question; answering No ends the run before
        // any write.
        if (rosters && !rosters->PlayersWithoutId.isEmpty() &&
            !prompts_.Confirm(QStringLiteral("Warning! The following players don't have an ID: ") +
                                  rosters->PlayersWithoutIdText() +
                                  QStringLiteral("  These players will not be updated by the "
                                                 "import process. Continue?"),
                              QStringLiteral("Missing IDs"), false, MessageIcon::Warning)) {
            return false;
        }
    }
    // The offense file is read here only for its first line; ImportOffense reads it again.
    const std::optional<QStringList> co = ReadLines(files_.Co);
    const QString firstLine = co && !co->isEmpty() ? co->front() : QString();
    // The previous-season marker is tested first, so a first line holding both markers counts as a
    // sample run; a line with neither is rejected.
    if (firstLine.contains(QString::fromLatin1(PreviousSeason))) {
        if (!prompts_.Confirm(
                QStringLiteral("These are sample stats from a prior season. Import anyway?"),
                session_.MessageTitle)) {
            return false;
        }
        prompts_.Show(QStringLiteral("Please remember to Reset NFL Player Stats AND Refresh NFL "
                                     "Player File before you start your 'live' season."),
                      session_.MessageTitle, MessageIcon::Information);
        liveRun_ = false;
    } else if (firstLine.contains(QString::fromLatin1(CurrentSeason))) {
        liveRun_ = true;
    } else {
        prompts_.Show(QStringLiteral("This file is not in the correct format and can not be "
                                     "imported."),
                      QStringLiteral("Import Problem"), MessageIcon::Error);
        return false;
    }
    result_.SampleRun = !liveRun_;
    // Built after the season check, so a rejected file never has its index walked.
    BuildIdentifierMap();
    if (options_.ClearWeek) {
        ClearWeek();
    }
    return true;
}

// Numeric identifiers from 1 to 99999 go into recordOf_ and any other non-blank identifier into
// unitOf_. With duplicate identifiers the later index entry wins, because both maps overwrite.
void Importer::BuildIdentifierMap() {
    for (const PlayerIndexEntry& entry : players_.PlayerIndex()) {
        if (IsNumericId(entry.PlayerId)) {
            const int number = entry.PlayerId.trimmed().toInt();
            if (number >= 1 && number <= kMaxIdentifier) {
                recordOf_[std::size_t(number)] = entry.RecordNumber;
            }
        } else if (!entry.PlayerId.trimmed().isEmpty()) {
            unitOf_.insert(entry.PlayerId.trimmed(), entry.RecordNumber);
        }
    }
}

// A record that fails ends the clearing at that record, after the message, but Prepare still
// returns true and the import goes on.
void Importer::ClearWeek() {
    Status(QStringLiteral("Now resetting weekly stats for all players to 0..."));
    const std::vector<PlayerIndexEntry> entries = players_.PlayerIndex();
    qint64 done = 0;
    for (const PlayerIndexEntry& entry : entries) {
        progress_.Report(++done, qint64(entries.size()),
                         QStringLiteral("Now resetting weekly stats for all players to 0..."));
        std::optional<PlayerRecord> record = players_.ReadRecordAt(entry.RecordNumber);
        // Starts as a device I/O failure, so a record that cannot be read is reported with that
        // code.
        int status = StatusFailure + ErrDeviceIo;
        if (record) {
            ClearNFLWeek(*record, week_);
            players_.Buffer = *record;
            status = players_.PlayerAccess(UpdatePlayer);
            // wrote_ stays set once any record has been updated.
            wrote_ = wrote_ || status == StatusDone;
        }
        if (status != StatusDone) {
            prompts_.Show(QStringLiteral("Error resetting stats for ") +
                              entry.PlayerName.trimmed() + QStringLiteral("  Code =") +
                              Str(int64_t(ErrorCode(status))),
                          QStringLiteral("Resetting Weekly Stats"), MessageIcon::Error);
            return;
        }
    }
}

// Pass 1 and 2 add two-point and special-teams plays to what the units hold;
// starting from blank plays makes a second import of the same week give the
// same plays instead of twice as many.
void Importer::BlankUnitPlays() {
    // Only the DT, TO and ST units take plays added by the passes; a unit whose plays are already
    // blank is not rewritten.
    for (const PlayerIndexEntry& entry : players_.PlayerIndex()) {
        if (entry.Position != u"DT" && entry.Position != u"TO" && entry.Position != u"ST") {
            continue;
        }
        std::optional<PlayerRecord> record = players_.ReadRecordAt(entry.RecordNumber);
        if (!record || IsBlankPlay(record->Week(week_).ScoringPlays)) {
            continue;
        }
        record->Week(week_).ScoringPlays = QString(4 * kPlayCount, u' ');
        // Stops only when the write failed and the user chose to abort.
        if (!Write(*record)) {
            return;
        }
    }
}

Lookup Importer::Find(const Identifier& id, PlayerRecord& record, int& status) {
    int recordNumber = 0;
    // Numeric identifiers are looked up in recordOf_ directly; others go through the index search,
    // with entry -1 treated as not found.
    if (id.Numeric) {
        recordNumber = recordOf_[std::size_t(id.Number)];
    } else {
        const int entry = players_.FindEntry(ColumnPlayerId, id.Text);
        recordNumber = entry >= 0 ? players_.PlayerIndex()[std::size_t(entry)].RecordNumber : 0;
    }
    if (recordNumber == 0) {
        return Lookup::NotFound;
    }
    std::optional<PlayerRecord> read = players_.ReadRecordAt(recordNumber);
    if (!read) {
        status = StatusFailure + ErrDeviceIo;
        return Lookup::ReadError;
    }
    record = *read;
    return Lookup::Found;
}

// First tries to give the identifier to an existing record with no identifier, the same trimmed
// name, team and position, and not yet claimed. Failing that, it builds a new record with every
// week cleared.
std::optional<PendingPlayer> Importer::AddOrClaim(const Identifier& id, const QString& line,
                                                  const QString& position) {
    const QString name = Columns(line, 1, 20);
    // The team is taken as it stands in columns 33-35, uppercased, without the check that TakeTeam
    // makes.
    const QString team = Columns(line, 33, 35).toUpper();
    if (addingStopped_ || name.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Every player of that name is looked at, not just the first: a
    // namesake on another team must not hide the one that fits.
    for (const PlayerIndexEntry& entry : players_.PlayerIndex()) {
        if (entry.PlayerName.trimmed() != name.trimmed() || !entry.PlayerId.trimmed().isEmpty() ||
            entry.NflTeam != team || entry.Position != position ||
            claimed_.contains(entry.RecordNumber)) {
            continue;
        }
        std::optional<PlayerRecord> record = players_.ReadRecordAt(entry.RecordNumber);
        // The record itself must also be without an identifier, not just its index entry.
        if (!record || !record->PlayerId.trimmed().isEmpty()) {
            continue;
        }
        record->PlayerId = id.Text;
        return PendingPlayer{*record, false};
    }
    PlayerRecord record;
    ClearNFLORecord(record);
    record.PlayerId = id.Text;
    record.PlayerName = name;
    record.NflTeam = team;
    record.Position = position;
    for (int w = 1; w <= PlayerWeeks; ++w) {
        ClearNFLWeek(record, w);
    }
    return PendingPlayer{record, true};
}

// The question defaults to No; a Yes sets aborted_, which Stopped then reports to every loop.
bool Importer::AskAbort(const QString& name, int status) {
    const bool abort = prompts_.Confirm(
        QStringLiteral("Error updating NFL Player file ( ") + name.trimmed() +
            QStringLiteral("). Code =") + Str(int64_t(ErrorCode(status))) + QStringLiteral(" - ") +
            ErrorText(status) + QStringLiteral("  Abort the import process? "),
        session_.MessageTitle, false, MessageIcon::Error);
    if (abort) {
        aborted_ = true;
    }
    return abort;
}

// On success the buffer is copied back, so the caller's record holds whatever PlayerAccess left in
// it.
bool Importer::Write(PlayerRecord& record) {
    players_.Buffer = record;
    const int status = players_.PlayerAccess(UpdatePlayer);
    if (status == StatusDone) {
        record = players_.Buffer;
        wrote_ = true;
        return true;
    }
    AskAbort(record.PlayerName, status);
    return !aborted_;
}

std::optional<Importer::Target> Importer::Locate(const Identifier& id, const QString& line,
                                                 const QString& position, bool mayAdd,
                                                 bool askOnReadError) {
    // A line must not be able to name a team unit: its statistics are the
    // import's own work, and a player line would overwrite them.
    if (!id.Numeric && unitOf_.contains(id.Text.trimmed())) {
        return std::nullopt;
    }
    Target target;
    int status = StatusDone;
    switch (Find(id, target.Record, status)) {
    case Lookup::Found:
        return target;
    case Lookup::ReadError:
        // Only the defensive-player pass asks. Declining to continue leads to the abort question,
        // and answering No there keeps the import going; the line is skipped either way.
        if (askOnReadError) {
            if (!prompts_.Confirm(QStringLiteral("Error reading NFL Player file.  Code -") +
                                      Str(int64_t(ErrorCode(status))) +
                                      QStringLiteral("\n\nContinue with import?"),
                                  session_.MessageTitle, true, MessageIcon::Error)) {
                AskAbort(Columns(line, 1, 20), status);
            }
        } else {
            prompts_.Show(QStringLiteral("Error reading NFL Player file.  Code -") +
                              Str(int64_t(ErrorCode(status))),
                          session_.MessageTitle, MessageIcon::Error);
        }
        return std::nullopt;
    case Lookup::NotFound:
        break;
    }
    // A sample run never adds players; neither does a defensive line that mayAdd rules out.
    if (!liveRun_ || !mayAdd) {
        return std::nullopt;
    }
    std::optional<PendingPlayer> pending = AddOrClaim(id, line, position);
    if (!pending) {
        return std::nullopt;
    }
    target.Record = pending->Record;
    target.Added = true;
    target.IsNew = pending->IsNew;
    return target;
}

bool Importer::Commit(Target& target, const Identifier& id) {
    PlayerRecord& record = target.Record;
    // Records found or claimed already exist and are updated; only new ones are inserted.
    if (!target.IsNew) {
        if (!Write(record)) {
            return false;
        }
    } else {
        players_.Buffer = record;
        const int status = players_.PlayerAccess(AddPlayer);
        if (status != StatusDone) {
            prompts_.Show(
                QStringLiteral("Error inserting new NFL Player file. Code =") +
                    Str(int64_t(ErrorCode(status))) + QStringLiteral(" - ") + ErrorText(status) +
                    QStringLiteral(".  Any more new players will NOT be added at this time."),
                session_.MessageTitle, MessageIcon::Error);
            // After one failed insert no later line adds or claims a player, since AddOrClaim
            // checks this flag first.
            addingStopped_ = true;
            return false;
        }
        record = players_.Buffer;
        wrote_ = true;
    }
    if (target.Added) {
        // RecordKey holds the new record's number after PlayerAccess. Numeric identifiers go into
        // recordOf_, so a later line for the same player in another file finds this record instead
        // of adding him again.
        const int recordNumber = ValInt(record.RecordKey);
        if (id.Numeric) {
            recordOf_[std::size_t(id.Number)] = recordNumber;
        }
        // Counting and listing happen only for added or claimed records; updates are counted by
        // the passes.
        claimed_.insert(recordNumber);
        indexStale_ = true;
        ++result_.Added;
        result_.AddedPlayers.push_back(
            {record.PlayerId, record.Position, record.NflTeam, record.PlayerName, recordNumber});
    }
    return true;
}

// Changes the team only in a live run, only to a recognised team code, and only when it differs;
// the index is then marked stale.
void Importer::TakeTeam(PlayerRecord& record, const QString& line) {
    const QString team = TeamCodeOf(Columns(line, 33, 35).toUpper());
    if (liveRun_ && !team.isEmpty() && team != record.NflTeam) {
        record.NflTeam = team;
        indexStale_ = true;
    }
}

// Empty when the team has no unit with that prefix or its record cannot be read.
std::optional<PlayerRecord> Importer::ReadUnit(const QString& prefix, const QString& teamCode) {
    const auto it = unitOf_.constFind(UnitId(prefix, teamCode));
    if (it == unitOf_.constEnd()) {
        return std::nullopt;
    }
    return players_.ReadRecordAt(it.value());
}

// Adds the line's two-point plays to the DT, TO and ST units of the team. A line with two XR plays
// and one XC play raises each unit's XR count by 2 and its XC count by 1. Each unit is read from
// the file and written back, so lines add up over the pass.
void Importer::AddTwoPoints(const QString& teamCode, const QString& plays) {
    const int rushing = CountPlays(plays, QStringLiteral("XR"));
    const int catching = CountPlays(plays, QStringLiteral("XC"));
    if (rushing + catching < 1) {
        return;
    }
    for (const char* prefix : {"DT", "TO", "ST"}) {
        std::optional<PlayerRecord> unit = ReadUnit(QString::fromLatin1(prefix), teamCode);
        if (!unit) {
            continue;
        }
        QString& unitPlays = W(*unit).ScoringPlays;
        AddTwoPointPlays(unitPlays, QStringLiteral("XR"), rushing);
        AddTwoPointPlays(unitPlays, QStringLiteral("XC"), catching);
        if (!Write(*unit)) {
            return;
        }
    }
}

// Offensive player lines: finds or adds the player, sets his week's numbers and plays, stores him,
// then credits his two-point plays to his team's units.
void Importer::ImportOffense() {
    const QString status = QStringLiteral("Now importing offensive player stats - please wait...");
    Status(status);
    const QStringList lines = ReadLines(files_.Co).value_or(QStringList());
    // The first line names the season.
    for (qsizetype n = 1; n < lines.size() && !Stopped(); ++n) {
        progress_.Report(n, lines.size() - 1, status);
        if (!IsDataLine(lines[n])) {
            continue;
        }
        const QString line = Fixed(lines[n], kCoWidth);
        const QString position = OffensePosition(Columns(line, 42, 43).toUpper());
        const std::optional<Identifier> id = ReadIdentifier(line);
        if (!IsOffensePosition(position) || !id) {
            continue;
        }
        std::optional<Target> target = Locate(*id, line, position, true, false);
        if (!target) {
            continue;
        }
        PlayerRecord& record = target->Record;
        // Updated counts only existing records; added and claimed ones are counted in Commit.
        if (!target->Added) {
            ++result_.Updated;
            TakeTeam(record, line);
            // In a live run a found player may move to another position, but only to one of
            // kChangeablePositions.
            if (liveRun_ && position != record.Position &&
                kChangeablePositions.contains(position)) {
                record.Position = position;
                indexStale_ = true;
            }
        }
        WeekStats& week = W(record);
        // Stat slots 1 to 9 come from fixed columns; slot 10 is cleared here and filled by
        // ImportReturnYards.
        week.Stat(2) = Number(line, 53, 55);
        week.Stat(1) = Number(line, 57, 59);
        week.Stat(3) = Number(line, 61, 63);
        week.Stat(4) = Number(line, 65, 66);
        week.Stat(5) = Number(line, 82, 84);
        week.Stat(6) = Number(line, 86, 88);
        week.Stat(7) = Number(line, 100, 102);
        week.Stat(8) = Number(line, 104, 106);
        week.Stat(9) = Number(line, 152, 153);
        week.Stat(10) = 0;
        // Played is -1 when any of slots 1, 2, 3, 5, 6, 7 or 8 is above 0; slots 4 and 9 do not
        // count towards it.
        const bool played = week.Stat(1) > 0 || week.Stat(2) > 0 || week.Stat(3) > 0 ||
                            week.Stat(5) > 0 || week.Stat(6) > 0 || week.Stat(7) > 0 ||
                            week.Stat(8) > 0;
        week.Played = played ? -1 : 0;
        QString plays = ReadPlays(line, 155, true);
        const int extraPoints = Number(line, 114, 116);
        // A kicker with 3 extra points gets "EP03" in his first blank play slot; with all ten
        // slots full the extra points are not recorded as a play.
        if (position == u"K " && extraPoints >= 1) {
            const int slot = FirstBlankPlay(plays);
            if (slot >= 0) {
                SetPlay(plays, slot, QStringLiteral("EP") + TwoDigits(extraPoints));
            }
        }
        week.ScoringPlays = plays;
        // When the player was not stored, his two-point plays are not passed to the units either.
        if (!Commit(*target, *id)) {
            continue;
        }
        AddTwoPoints(Columns(line, 33, 35).toUpper(), plays);
    }
}

// For each team line that played, fills the team's DT unit from the line and its special-teams
// line, then its ST unit from its own and its opponent's special-teams lines.
void Importer::ImportTeamDefenses(const TeamStatsFile& teams) {
    const QString status = QStringLiteral("Now updating Team Defense position...");
    qint64 done = 0;
    for (const QString& line : teams.Teams) {
        if (Stopped()) {
            return;
        }
        progress_.Report(++done, teams.Teams.size(), status);
        const QString code = Columns(line, 17, 19).toUpper();
        if (std::optional<PlayerRecord> unit = ReadUnit(QStringLiteral("DT"), code)) {
            WeekStats& week = W(*unit);
            week.Stat(3) = Number(line, 56, 57);
            week.Stat(1) = Number(line, 97, 99);
            week.Stat(2) = Number(line, 75, 77);
            week.Stat(5) = Number(line, 82, 84);
            week.Stat(6) = Number(line, 112, 114);
            week.Stat(7) = Number(line, 125, 126);
            week.Stat(4) = Number(line, 135, 137);
            // The team code is matched as read, not uppercased.
            const QString* special = SpecialOfTeam(teams, Columns(line, 17, 19));
            week.Stat(8) = ClampShort(special ? BlockedKicks(*special) : 0);
            week.Stat(9) = Number(line, 203, 205);
            week.Stat(10) = 0;
            // Played depends on slot 1 alone.
            week.Played = week.Stat(1) >= 1 ? -1 : 0;
            const QString linePlays = ReadPlays(line, 276, false);
            // Blank unit plays take the line's plays as they are. Plays already there, such as
            // two-point plays from the offense pass, are kept, and the line's non-blank plays go
            // into the blank slots left; any that do not fit are dropped.
            if (IsBlankPlay(week.ScoringPlays)) {
                week.ScoringPlays = linePlays;
            } else {
                for (int i = 0; i < kPlayCount; ++i) {
                    const QString play = PlayAt(linePlays, i);
                    const int slot = FirstBlankPlay(week.ScoringPlays);
                    if (!IsBlankPlay(play) && slot >= 0) {
                        SetPlay(week.ScoringPlays, slot, play);
                    }
                }
            }
            if (!Write(*unit)) {
                return;
            }
        }
        if (std::optional<PlayerRecord> unit = ReadUnit(QStringLiteral("ST"), code)) {
            WeekStats& week = W(*unit);
            // Its own special line is found by the key in columns 21-24, the opponent's by the key
            // in columns 46-49; either may be missing, which reads as 0.
            const QString* own = SpecialOfKey(teams, Columns(line, 21, 24));
            const QString* opponent = SpecialOfKey(teams, Columns(line, 46, 49));
            week.Stat(2) = own ? Number(*own, 52, 54) : 0;
            week.Stat(1) = opponent ? Number(*opponent, 52, 54) : 0;
            week.Stat(8) = ClampShort(own ? BlockedKicks(*own) : 0);
            week.Stat(9) = Number(line, 203, 205);
            // The ST unit counts as played for every team line that reaches it.
            week.Played = -1;
            const QString linePlays = ReadPlays(line, 276, false);
            // Only plays beginning with K, P or B are copied to the special-teams unit.
            for (int i = 0; i < kPlayCount; ++i) {
                const QString play = PlayAt(linePlays, i);
                const int slot = FirstBlankPlay(week.ScoringPlays);
                if (slot >= 0 &&
                    (play.startsWith(u'K') || play.startsWith(u'P') || play.startsWith(u'B'))) {
                    SetPlay(week.ScoringPlays, slot, play);
                }
            }
            if (!Write(*unit)) {
                return;
            }
        }
    }
}

// Defensive player lines, read only when the option is set; a missing file gives a warning and the
// pass is skipped.
void Importer::ImportDefensivePlayers() {
    const std::optional<QStringList> lines = ReadLines(files_.Cd);
    if (!lines) {
        prompts_.Show(QStringLiteral("Defensive player file not found (") + yy_ +
                          QStringLiteral("WK##CD.TXT)! Defensive players not updated."),
                      QStringLiteral("Defensive Players"), MessageIcon::Warning);
        return;
    }
    const QString status = QStringLiteral("Now updating defensive players...");
    Status(status);
    for (qsizetype n = 0; n < lines->size() && !Stopped(); ++n) {
        progress_.Report(n + 1, lines->size(), status);
        if (!IsDataLine(lines->at(n))) {
            continue;
        }
        const QString line = Fixed(lines->at(n), kCdWidth);
        const QString position = DefensePosition(Columns(line, 42, 43).toUpper());
        const std::optional<Identifier> id = ReadIdentifier(line);
        if (!IsDefensePosition(position) || !id) {
            continue;
        }
        // Any nonzero number in column 49 allows adding the player; Played below needs exactly "1"
        // there.
        const bool mayAdd = Number(line, 49, 49) != 0;
        std::optional<Target> target = Locate(*id, line, position, mayAdd, true);
        if (!target) {
            continue;
        }
        if (!target->Added) {
            ++result_.Updated;
            TakeTeam(target->Record, line);
        }
        WeekStats& week = W(target->Record);
        week.Stat(1) = Number(line, 53, 55);
        week.Stat(2) = Number(line, 57, 59);
        week.Stat(3) = Number(line, 75, 76);
        week.Stat(4) = Number(line, 105, 106);
        // Columns 61-64 are scaled by ten and rounded, so a value of 1.5 from Val is stored as 15.
        week.Stat(5) = ClampShort(RoundHalfAway(Val(Columns(line, 61, 64)) * 10));
        week.Stat(6) = Number(line, 81, 82);
        week.Stat(7) = Number(line, 94, 95);
        week.Stat(9) = 0;
        week.Stat(10) = 0;
        week.Played = Columns(line, 49, 49) == u"1" ? -1 : 0;
        week.ScoringPlays = ReadPlays(line, 108, false);
        // A failed store was already shown or asked about, so the result is not needed here.
        Commit(*target, *id);
    }
}

// Return yards from the special-teams player file; with that file missing the pass is skipped
// without a message.
void Importer::ImportReturnYards() {
    const std::optional<QStringList> lines = ReadLines(files_.Cs);
    if (!lines) {
        return;
    }
    const QString status =
        QStringLiteral("Now updating special teams kickoff/punt return yardage...");
    Status(status);
    for (qsizetype n = 0; n < lines->size() && !Stopped(); ++n) {
        progress_.Report(n + 1, lines->size(), status);
        if (!IsDataLine(lines->at(n))) {
            continue;
        }
        const QString line = Fixed(lines->at(n), kCsWidth);
        // Both mappings are applied, so S, CB, DE, DT and NT become DB or DL and PK and P become
        // K.
        const QString position = OffensePosition(DefensePosition(Columns(line, 42, 43).toUpper()));
        // Defensive positions count only when defensive players are imported.
        const bool used = IsOffensePosition(position) ||
                          (options_.IncludeDefensivePlayers && IsDefensePosition(position));
        const int kickoffs = Number(line, 56, 58);
        const int punts = Number(line, 69, 71);
        const std::optional<Identifier> id = ReadIdentifier(line);
        if (!used || (kickoffs == 0 && punts == 0) || !id) {
            continue;
        }
        std::optional<Target> target = Locate(*id, line, position, true, false);
        if (!target) {
            continue;
        }
        // This pass does not count updates, so a player met in earlier passes is not counted
        // twice.
        if (!target->Added) {
            TakeTeam(target->Record, line);
        }
        WeekStats& week = W(target->Record);
        // The sum of both return fields, e.g. 40 and 25 give 65, pinned to the short range.
        week.Stat(10) = ClampShort(kickoffs + punts);
        // Pass 1 decided whether he played; return yards can only add to it.
        if (week.Stat(10) >= 1) {
            week.Played = -1;
        }
        Commit(*target, *id);
    }
}

// Fills each team's TO unit from its team line.
void Importer::ImportTeamOffenses(const TeamStatsFile& teams) {
    const QString status = QStringLiteral("Now updating Team Offense position...");
    Status(status);
    qint64 done = 0;
    for (const QString& line : teams.Teams) {
        if (Stopped()) {
            return;
        }
        progress_.Report(++done, teams.Teams.size(), status);
        std::optional<PlayerRecord> unit =
            ReadUnit(QStringLiteral("TO"), Columns(line, 17, 19).toUpper());
        if (!unit) {
            continue;
        }
        WeekStats& week = W(*unit);
        week.Stat(1) = Number(line, 261, 263);
        week.Stat(2) = Number(line, 242, 244);
        week.Stat(3) = Number(line, 52, 53);
        week.Played = week.Stat(1) >= 1 ? -1 : 0;
        const int scored = Number(line, 52, 53);
        const int allowed = Number(line, 56, 57);
        // 2 when the number from columns 56-57 is below the one from columns 52-53, 1 when they
        // are equal, 0 otherwise; 24 against 17 stores 2.
        week.Stat(4) = allowed < scored ? 2 : allowed == scored ? 1 : 0;
        if (!Write(*unit)) {
            return;
        }
    }
}

// The unit a position rolls up into: tight ends count as wide receivers.
QString UnitIdOf(const QString& position, const QString& teamCode) {
    // With a code "ABC", the kicker unit is "KABC ", a tight end's is "WRABC", and a quarterback's
    // is "QBABC".
    const QString code = Fixed(teamCode, 3);
    if (position == u"K ") {
        return QStringLiteral("K") + code + u' ';
    }
    if (position == u"TE") {
        return QStringLiteral("WR") + code;
    }
    return position + code;
}

// A tight end matches the WR unit, and a WR unit matches tight ends.
bool SameUnitPosition(const QString& unitPosition, const QString& playerPosition) {
    const auto norm = [](const QString& p) { return p == u"TE" ? QStringLiteral("WR") : p; };
    return norm(unitPosition) == norm(playerPosition);
}

// Adds one player's week into the unit's week: numbers summed, extra-point
// and two-point plays totalled into one play per kind, the rest copied.
void AddPlayerWeek(WeekStats& unit, const WeekStats& player) {
    // Sums are made in 64 bits and then pinned, so two large values cannot wrap.
    unit.Misc = ClampShort(int64_t(unit.Misc) + player.Misc);
    for (int n = 1; n <= 10; ++n) {
        unit.Stat(n) = ClampShort(int64_t(unit.Stat(n)) + player.Stat(n));
    }
    // Plays of these four kinds are totalled; each call adds its own totals, so two players with
    // extra points give the unit two EP plays.
    const QString kinds[] = {QStringLiteral("EP"), QStringLiteral("XC"), QStringLiteral("XT"),
                             QStringLiteral("XR")};
    int totals[4] = {0, 0, 0, 0};
    const auto put = [&unit](const QString& play) {
        const int slot = FirstBlankPlay(unit.ScoringPlays);
        if (slot >= 0) {
            SetPlay(unit.ScoringPlays, slot, play);
        }
    };
    for (int i = 0; i < kPlayCount; ++i) {
        const QString play = PlayAt(player.ScoringPlays, i);
        if (IsBlankPlay(play)) {
            continue;
        }
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&play](const QString& k) { return play.startsWith(k); });
        if (kind == std::end(kinds)) {
            put(play);
            continue;
        }
        // A play whose count reads as 0 adds one, and "EP02" with "EP01" gives "EP03".
        const int count = PlayCount(play);
        totals[kind - std::begin(kinds)] += count == 0 ? 1 : count;
    }
    for (int k = 0; k < 4; ++k) {
        if (totals[k] > 0) {
            // Totals are written after the copied plays, in the order EP, XC, XT, XR, each capped
            // at 99 by TwoDigits.
            put(kinds[k] + TwoDigits(totals[k]));
        }
    }
}

// A unit record with its weeks fromWeek..toWeek started empty: no
// statistics, no plays, and played in every week but the team's bye week.
// Empty when the team has no such unit.
struct UnitTotals {
    // Where WriteUnit writes the totals back.
    int RecordNumber = 0;
    PlayerRecord Unit;
};
std::optional<UnitTotals> StartUnit(PlayerFile& players, const ByeWeeks& byes,
                                    const QString& position, const QString& teamCode, int fromWeek,
                                    int toWeek) {
    const QString code = Fixed(teamCode, 3);
    // The unit is found through the index by the identifier UnitIdOf builds.
    const int unitEntry = players.FindEntry(ColumnPlayerId, UnitIdOf(position, code));
    if (unitEntry < 0 || fromWeek > toWeek) {
        return std::nullopt;
    }
    const int unitRecord = players.PlayerIndex()[std::size_t(unitEntry)].RecordNumber;
    std::optional<PlayerRecord> unit = players.ReadRecordAt(unitRecord);
    if (!unit) {
        return std::nullopt;
    }
    const int team = FindNflTeam(code);
    // An unknown team code gives bye week 0, so every week in the range counts as played.
    const int byeWeek = team >= 0 && team < NflTeamCount ? byes.Week[std::size_t(team)] : 0;
    for (int w = fromWeek; w <= toWeek; ++w) {
        WeekStats& week = unit->Week(w);
        week.Misc = 0;
        week.Stats.fill(0);
        week.ScoringPlays = QString(4 * kPlayCount, u' ');
        week.Played = w == byeWeek ? 0 : -1;
    }
    return UnitTotals{unitRecord, *unit};
}

// Adds a player's weeks fromWeek..toWeek into the unit's.
void AddPlayerWeeks(UnitTotals& totals, const PlayerRecord& player, int fromWeek, int toWeek) {
    // The range is inclusive; callers keep it within the record's weeks.
    for (int w = fromWeek; w <= toWeek; ++w) {
        AddPlayerWeek(totals.Unit.Week(w), player.Week(w));
    }
}

// Whether a player's weeks count towards the unit: his team's, his position
// (a tight end's towards the wide receivers'), and only a real player's.
bool CountsForUnit(const PlayerIndexEntry& entry, const QString& position,
                   const QString& teamCode) {
    // Unit records have non-numeric identifiers, so a unit never counts towards itself.
    return entry.NflTeam == teamCode && SameUnitPosition(position, entry.Position) &&
           IsNumericId(entry.PlayerId);
}

// Writes the summed weeks into the unit record as it stands now, so only
// those weeks change. False when it could not be written (shown).
bool WriteUnit(Session& session, PlayerFile& players, const UnitTotals& totals, int fromWeek,
               int toWeek) {
    // The record is read again so that only the totalled weeks change and anything written to it
    // since StartUnit stays; when it cannot be read, the whole started copy is written.
    std::optional<PlayerRecord> current = players.ReadRecordAt(totals.RecordNumber);
    if (current) {
        for (int w = fromWeek; w <= toWeek; ++w) {
            current->Week(w) = totals.Unit.Week(w);
        }
        players.Buffer = *current;
    } else {
        players.Buffer = totals.Unit;
    }
    const int status = players.PlayerAccess(UpdatePlayer);
    if (status != StatusDone) {
        session.Prompts().Show(ErrorText(status) + QStringLiteral(" - ") +
                                   QStringLiteral("Error updating team position record. Code=") +
                                   Str(int64_t(ErrorCode(status))),
                               session.MessageTitle, MessageIcon::Error);
        return false;
    }
    return true;
}

// The four units the import totals, in the order they are written.
constexpr std::pair<const char*, const char*> kRolledUpUnits[] = {
    {"QB", "Now updating Team Quarterback position..."},
    {"K ", "Now updating Team Kicker position..."},
    {"RB", "Now updating Team Running Back position..."},
    {"WR", "Now updating Team Wide Receiver position..."}};

// Every team's four units in one pass over the players: each player counts
// for at most one unit, so he is read once rather than once per unit.
void Importer::RollUpUnits() {
    // The lookup tables are built once and the player index is walked once for every team and
    // unit.
    constexpr int kUnits = int(std::size(kRolledUpUnits));
    const ByeWeeks byes = ReadByeWeekSetting(session_.Settings.ByeWeek);
    // totals[u][team] stays empty where the team has no such unit.
    std::array<std::array<std::optional<UnitTotals>, NflTeamCount>, kUnits> totals;
    QHash<QString, int> teamOfCode;
    for (int team = 0; team < NflTeamCount; ++team) {
        // Keys are padded to three characters to compare with the index's team field.
        teamOfCode.insert(Fixed(NflTeamCode(team), 3), team);
    }
    for (int u = 0; u < kUnits; ++u) {
        for (int team = 0; team < NflTeamCount; ++team) {
            totals[u][team] =
                StartUnit(players_, byes, QString::fromLatin1(kRolledUpUnits[u].first),
                          NflTeamCode(team), week_, week_);
        }
    }
    // Players whose team field matches no team code are skipped.
    for (const PlayerIndexEntry& entry : players_.PlayerIndex()) {
        const auto team = teamOfCode.constFind(entry.NflTeam);
        if (team == teamOfCode.constEnd()) {
            continue;
        }
        for (int u = 0; u < kUnits; ++u) {
            std::optional<UnitTotals>& unit = totals[u][team.value()];
            if (!unit ||
                !CountsForUnit(entry, QString::fromLatin1(kRolledUpUnits[u].first), team.key())) {
                continue;
            }
            // Only the week being totalled is decoded.
            if (const std::optional<WeekStats> week =
                    players_.ReadWeekAt(entry.RecordNumber, week_)) {
                AddPlayerWeek(unit->Unit.Week(week_), *week);
            }
            // The player counts for the first unit he fits and no other; a failed week read also
            // leaves him out.
            break;
        }
    }
    // A failed unit write is shown by WriteUnit, and the remaining units are still written.
    for (int u = 0; u < kUnits; ++u) {
        for (int team = 0; team < NflTeamCount; ++team) {
            progress_.Report(team + 1, NflTeamCount, QString::fromLatin1(kRolledUpUnits[u].second));
            if (totals[u][team]) {
                WriteUnit(session_, players_, *totals[u][team], week_, week_);
            }
        }
    }
}

} // namespace

// Gives "Added " followed by identifier, position, team and name, each separated by a blank, with
// the identifier and name trimmed.
QString AddedPlayer::Text() const {
    return QStringLiteral("Added ") + PlayerId.trimmed() + u' ' + Position + u' ' + NflTeam + u' ' +
           PlayerName.trimmed();
}

// "2023" gives "23"; a setting shorter than two characters falls back to CurrentSeason.
QString StatsSeasonPrefix(const Session& session) {
    QString year = session.Settings.SeasonYear.trimmed();
    if (year.size() < 2) {
        year = QString::fromLatin1(CurrentSeason);
    }
    return year.right(2);
}

// The name must end in "CO.TXT" in any case, with two digits just before it. For "23wk05co.txt",
// at is 6, the week is 5, and the siblings are looked up as "23wk05CT.txt", "23wk05CD.txt" and
// "23wk05CS.txt" without regard to case.
std::optional<StatsFileSet> StatsFilesFor(const QString& coPath) {
    const QFileInfo info(coPath);
    const QString name = info.fileName();
    const QString upper = name.toUpper();
    // At least eight characters, so the two week characters exist.
    if (!upper.endsWith(QStringLiteral("CO.TXT")) || upper.size() < 8) {
        return std::nullopt;
    }
    const qsizetype at = upper.size() - 6;
    const QString weekText = upper.mid(at - 2, 2);
    if (!weekText[0].isDigit() || !weekText[1].isDigit()) {
        return std::nullopt;
    }
    StatsFileSet files;
    files.Week = weekText.toInt();
    if (files.Week < 1 || files.Week > NflMaxWeek) {
        return std::nullopt;
    }
    const QString folder = info.absolutePath();
    const auto sibling = [&](const char* kind) {
        const QString found =
            FindFileNoCase(folder, name.left(at) + QString::fromLatin1(kind) + name.mid(at + 2));
        // Joins the name found on disk to the folder; empty when no such file is there.
        return found.isEmpty() ? QString() : QDir(folder).filePath(QFileInfo(found).fileName());
    };
    files.Co = coPath;
    // A path that does not exist as typed is matched without regard to case; Co is left empty when
    // nothing matches, which CheckStatsImportFile reports.
    if (!QFileInfo::exists(coPath)) {
        const QString found = FindFileNoCase(folder, name);
        files.Co = found.isEmpty() ? QString() : QDir(folder).filePath(QFileInfo(found).fileName());
    }
    files.Ct = sibling("CT");
    files.Cd = sibling("CD");
    files.Cs = sibling("CS");
    return files;
}

// Proposes the file for the league's current NFL week: with prefix "23" and week 5 the name is
// "23WK05CO.TXT". The folder chosen is remembered, and the settings are written only when it
// changes.
std::optional<QString> ChooseStatsImportFile(Session& session, const League& league) {
    ProgramSettings& settings = session.Settings;
    const QString yy = StatsSeasonPrefix(session);
    const int nflWeek =
        NflWeekOfLeagueWeek(league.Options.CurrentWeek, league.Options.StartWeekOffset);
    const QString pattern = yy + QStringLiteral("WK??CO.TXT");
    FileRequest request;
    request.Title = QStringLiteral("Open Stats Import File");
    request.Folder =
        settings.ImportFolder.isEmpty() ? session.ProgramFolder : settings.ImportFolder;
    request.FileName = yy + QStringLiteral("WK") + TwoDigits(nflWeek) + QStringLiteral("CO.TXT");
    request.Filters = {QStringLiteral("(") + pattern + QStringLiteral(") (") + pattern +
                           QStringLiteral(")"),
                       QStringLiteral("All Files (*.*)")};
    // The setting counts filters from 1; the index used counts from 0 and is pinned to the two
    // filters offered.
    request.FilterIndex = std::clamp(settings.ImportFilterIndex - 1, 0, 1);
    std::optional<QString> chosen = session.Prompts().OpenFile(request);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    const QString folder = QFileInfo(*chosen).absolutePath();
    if (folder != settings.ImportFolder) {
        settings.ImportFolder = folder;
        WriteIni(session);
    }
    return chosen;
}

// Derives the file set, shows why it fails when it does, and asks before importing a week that
// differs from the league's current NFL week.
std::optional<StatsFileSet> CheckStatsImportFile(Session& session, const League& league,
                                                 const QString& coPath) {
    Prompter& prompts = session.Prompts();
    const QString yy = StatsSeasonPrefix(session);
    const std::optional<StatsFileSet> files = StatsFilesFor(coPath);
    if (!files) {
        prompts.Show(QStringLiteral("This file does not appear to be in the correct format (") +
                         yy +
                         QStringLiteral("WK##CO.TXT). Please select the offensive player file that "
                                        "has this format."),
                     session.MessageTitle, MessageIcon::Error);
        return std::nullopt;
    }
    if (files->Co.isEmpty() || !QFileInfo(files->Co).isFile()) {
        prompts.Show(QStringLiteral("File not found! Please enter a valid import file name."),
                     session.MessageTitle, MessageIcon::Error);
        return std::nullopt;
    }
    const int nflWeek =
        NflWeekOfLeagueWeek(league.Options.CurrentWeek, league.Options.StartWeekOffset);
    // The mismatch question defaults to Yes.
    if (files->Week != nflWeek &&
        !prompts.Confirm(QStringLiteral("The week number of this file (") + TwoDigits(files->Week) +
                             QStringLiteral(") does not match the current NFL week of ") +
                             QString::number(nflWeek) +
                             QStringLiteral("!  Do you wish to continue?"),
                         session.MessageTitle, true)) {
        return std::nullopt;
    }
    return files;
}

// Needs an open league, then runs the file choice and its checks; empty when any step fails or is
// cancelled.
std::optional<StatsFileSet> BeginStatsImport(Session& session, const League* league) {
    if (!league || !league->IsOpen()) {
        session.Prompts().Show(
            QStringLiteral("A league must be opened before stats can be imported!"),
            QString::fromLatin1(ImportStatsCommandTitle), MessageIcon::Warning);
        return std::nullopt;
    }
    const std::optional<QString> chosen = ChooseStatsImportFile(session, *league);
    if (!chosen) {
        return std::nullopt;
    }
    return CheckStatsImportFile(session, *league, *chosen);
}

// The importer is a local, so its destructor restores the index and title before the caller gets
// the result.
StatsImportResult ImportStats(Session& session, PlayerFile& players, League* openLeague,
                              const StatsFileSet& files, const StatsImportOptions& options,
                              Progress& progress) {
    Importer importer(session, players, openLeague, files, options, progress);
    return importer.Run();
}

// Recomputes one unit over a range of weeks from every counting player's whole record. The range
// is pinned to 1..PlayerWeeks; with no such unit, or a range that ends before it starts, nothing
// is written and the result is true.
bool UpdateTeamPosition(Session& session, PlayerFile& players, const QString& position,
                        const QString& teamCode, int fromWeek, int toWeek) {
    fromWeek = std::max(fromWeek, 1);
    toWeek = std::min(toWeek, PlayerWeeks);
    const QString code = Fixed(teamCode, 3);
    std::optional<UnitTotals> totals = StartUnit(
        players, ReadByeWeekSetting(session.Settings.ByeWeek), position, code, fromWeek, toWeek);
    if (!totals) {
        return true;
    }
    for (const PlayerIndexEntry& entry : players.PlayerIndex()) {
        if (!CountsForUnit(entry, position, code)) {
            continue;
        }
        if (const std::optional<PlayerRecord> player = players.ReadRecordAt(entry.RecordNumber)) {
            AddPlayerWeeks(*totals, *player, fromWeek, toWeek);
        }
    }
    return WriteUnit(session, players, *totals, fromWeek, toWeek);
}

} // namespace kvl
