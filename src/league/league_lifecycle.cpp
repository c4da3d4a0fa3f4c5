/*
 * Creates, copies, deletes, clears and reorders leagues, each kept in a DATAnnn folder of the
 * program folder. A team file holds team records 1..MaxTeams, then options, schedule, draft and a
 * record of spaces. A new league's file is written whole through SaveFileAtomically and then
 * opened through League, so later changes go through League's record calls. Clearing and
 * realigning read every team record before writing any. Problems go to the session's error sink
 * through ErrMsg, or to prompts shown to the user. The division helpers change LeagueOptions in
 * memory only.
 */
#include "league/league_lifecycle.h"

#include "platform/error_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kvl {
namespace {

QString Module() {
    return QString::fromLatin1(LeagueModule);
}

// cleanPath lets the result compare equal to another cleaned path, as in NewLeague's export-folder
// check.
QString HtmlFolderOf(const QString& leagueFolderPath) {
    return QDir::cleanPath(leagueFolderPath + QStringLiteral("/HTML"));
}

// An empty result from FindFileNoCase means the folder holds no team file.
bool HoldsTeamFile(const QString& folderPath) {
    return !FindFileNoCase(folderPath, QString::fromLatin1(TeamFileName)).isEmpty();
}

// A reused folder may still hold the files of a league deleted by hand;
// none of them belongs to the new league.
void RemoveLeftovers(const QString& folderPath) {
    QDir dir(folderPath);
    // Only files are listed (Files | Hidden), so subfolders such as HTML and Reports are left
    // alone.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString upper = entry.toUpper();
        // Notes files have 11 characters in all, for example NOTES01.TXT: 5 for NOTES, 2 in the
        // middle and 4 for .TXT.
        const bool notes = upper.size() == 11 && upper.startsWith(QStringLiteral("NOTES")) &&
                           upper.endsWith(QStringLiteral(".TXT"));
        if (notes || upper == QStringLiteral("KVLTRANS.DAT") ||
            upper == QStringLiteral("FTPFILES.DAT")) {
            dir.remove(entry);
        }
    }
}

// Uses the same match as RemoveLeftovers but leaves KVLTRANS.DAT, which ClearLeague empties
// instead.
void RemoveNotesAndFtpList(const QString& folderPath) {
    QDir dir(folderPath);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString upper = entry.toUpper();
        const bool notes = upper.size() == 11 && upper.startsWith(QStringLiteral("NOTES")) &&
                           upper.endsWith(QStringLiteral(".TXT"));
        if (notes || upper == QStringLiteral("FTPFILES.DAT")) {
            dir.remove(entry);
        }
    }
}

// NumberOfTeams comes from the file and may be out of range. Clamping keeps Realign's vectors
// between 1 and MaxTeams entries.
int LeagueSize(const LeagueOptions& options) {
    return std::clamp<int>(options.NumberOfTeams, 1, MaxTeams);
}

// Sets the division of slots first..last inclusive, with slot p at index p - 1. Callers must keep
// first >= 1 and last <= MaxTeams.
void Slots(LeagueOptions& o, int first, int last, int division) {
    for (int p = first; p <= last; ++p) {
        o.TeamDivision[std::size_t(p - 1)] = int16_t(division);
    }
}

} // namespace

std::optional<QString> NextFreeLeagueFolder(const QString& programFolder) {
    for (int n = 1; n <= MaxLeagues; ++n) {
        // Folders are tried in order DATA001, DATA002, and so on. The padded arg turns n = 7 into
        // DATA007.
        const QString name = QStringLiteral("DATA%1").arg(n, 3, 10, QLatin1Char('0'));
        const QFileInfo info(QDir(programFolder).filePath(name));
        if (!info.exists()) {
            return name;
        }
        // An existing folder without a team file is reused, and NewLeague clears its leftovers. A
        // plain file with the same name is passed over.
        if (info.isDir() && !HoldsTeamFile(info.filePath())) {
            return name;
        }
    }
    return std::nullopt;
}

std::vector<LeagueChoice> LeagueChoices(const Session& session) {
    std::vector<LeagueChoice> rows;
    // At most MaxLeagues names are looked at, and the first empty name ends the list.
    for (const QString& folder : session.LeagueNames.mid(0, MaxLeagues)) {
        if (folder.isEmpty()) {
            break;
        }
        std::optional<LeagueOptions> options =
            ReadLeagueOptionsForDisplay(LeagueFolderPath(session, folder), session.Errors());
        // A folder without a team file, or whose options cannot be read, gives no row.
        if (!options) {
            continue;
        }
        const QString name = options->LeagueName.trimmed();
        rows.push_back(
            {name.isEmpty() ? QStringLiteral("{Undefined}") : name, folder, std::move(*options)});
    }
    return rows;
}

// The order of the parts fixes the record numbers: teams 1..MaxTeams, then options, schedule,
// draft, and a last record of spaces.
QByteArray NewTeamFileBytes(const QString& folderName, const QString& exportFolder) {
    QByteArray bytes;
    bytes.reserve(TeamFileRecordCount * TeamFileRecordLength);
    for (int t = 1; t <= MaxTeams; ++t) {
        bytes += EncodeTeamRecord(NewTeamRecord(t));
    }
    bytes += EncodeLeagueOptions(NewLeagueOptions(folderName, exportFolder));
    bytes += EncodeLeagueSchedule(LeagueSchedule{});
    bytes += EncodeDraftRecord(DraftRecord{});
    bytes += QByteArray(TeamFileRecordLength, ' ');
    return bytes;
}

bool CreateTeamFile(const QString& programFolder, const QString& folderName, ErrorSink& errors) {
    const QString folderPath = QDir(programFolder).absoluteFilePath(folderName);
    QString why;
    if (!SaveFileAtomically(folderPath + u'/' + QString::fromLatin1(TeamFileName),
                            NewTeamFileBytes(folderName, HtmlFolderOf(folderPath)), &why)) {
        ErrMsg(errors, Module(), ErrPathFileAccess, why);
        return false;
    }
    return true;
}

// Steps run in this order: check the source, find a free folder, create or clean it, close any
// open league, then write and open the new team file. The source is checked first, so a bad copy
// request creates nothing.
std::optional<QString> NewLeague(League& league, const std::optional<QString>& copyFrom) {
    Session& session = league.Sess();
    QString sourcePath;
    if (copyFrom) {
        sourcePath = LeagueFolderPath(session, *copyFrom);
        if (!IsLeagueFolderEntry(*copyFrom) || !HoldsTeamFile(sourcePath)) {
            session.Prompts().Show(
                QStringLiteral("League %1 has no team file to copy.").arg(*copyFrom),
                QStringLiteral("New League"), MessageIcon::Warning);
            return std::nullopt;
        }
    }
    const std::optional<QString> folder = NextFreeLeagueFolder(session.ProgramFolder);
    if (!folder) {
        session.Prompts().Show(QStringLiteral("No more leagues can be created: all %1 league "
                                              "folders are in use.")
                                   .arg(MaxLeagues),
                               QStringLiteral("New League"), MessageIcon::Warning);
        return std::nullopt;
    }
    const QString path = LeagueFolderPath(session, *folder);
    // A reused folder is cleared of leftovers. Otherwise the folder is made, and failing that,
    // nothing further is done.
    if (QFileInfo(path).isDir()) {
        RemoveLeftovers(path);
    } else if (!QDir(session.ProgramFolder).mkdir(*folder)) {
        ErrMsg(session.Errors(), Module(), ErrPathFileAccess,
               QStringLiteral("cannot create %1").arg(path));
        return std::nullopt;
    }
    // The open league is closed before SelectedLeagueFolder changes, because OpenTeamFile opens
    // the selected folder.
    if (league.IsOpen()) {
        league.CloseTeamFile();
    }
    session.SelectedLeagueFolder = *folder;

    if (copyFrom) {
        // The source team file is copied byte for byte. The copy is then opened as the new league,
        // so its options can be changed in memory and written back.
        QFile source(FindFileNoCase(sourcePath, QString::fromLatin1(TeamFileName)));
        if (!source.open(QIODevice::ReadOnly)) {
            ErrMsg(session.Errors(), Module(), ErrPathFileAccess, source.errorString());
            return std::nullopt;
        }
        QString why;
        if (!SaveFileAtomically(path + u'/' + QString::fromLatin1(TeamFileName), source.readAll(),
                                &why)) {
            ErrMsg(session.Errors(), Module(), ErrPathFileAccess, why);
            return std::nullopt;
        }
        if (!league.OpenTeamFile()) {
            return std::nullopt;
        }
        LeagueOptions& o = league.Options;
        // The copy is named after its own folder and starts again at week 1.
        o.LeagueName = *folder;
        o.CurrentWeek = 1;
        // Pages exported by the copy belong in its own folder, not the
        // source league's.
        if (QDir::cleanPath(o.ExportFolder) == HtmlFolderOf(sourcePath)) {
            o.ExportFolder = HtmlFolderOf(path);
        }
        // When the options hold no FTP password, the source league's entry in the secret store is
        // read. Writing the options then gives the copy the same password.
        if (o.FtpPassword.isEmpty()) {
            o.FtpPassword =
                session.Svc().Secrets.Read(FtpPasswordKey(sourcePath)).value_or(QString());
        }
        league.WriteLeagueOptions();
    } else {
        if (!CreateTeamFile(session.ProgramFolder, *folder, session.Errors()) ||
            !league.OpenTeamFile()) {
            return std::nullopt;
        }
    }
    // The HTML and Reports subfolders are made once the team file exists. The league list is read
    // again so the new folder appears in it.
    QDir dir(path);
    dir.mkpath(QStringLiteral("HTML"));
    dir.mkpath(QStringLiteral("Reports"));
    FindAllLeagues(session);
    return folder;
}

DeleteOutcome DeleteLeague(League& league, const QString& folderName) {
    Session& session = league.Sess();
    const QString path = LeagueFolderPath(session, folderName);
    if (!IsLeagueFolderEntry(folderName) || !QFileInfo(path).isDir()) {
        session.Prompts().Show(QStringLiteral("%1 is not a league folder.").arg(folderName),
                               QStringLiteral("Delete League"), MessageIcon::Warning);
        return DeleteOutcome::Failed;
    }
    std::optional<LeagueOptions> options = ReadLeagueOptionsAt(path, session.Errors());
    // The question shows the league name from the options record, or the folder name when that
    // record cannot be read.
    const QString name = options ? options->LeagueName.trimmed() : folderName;
    Message question{QStringLiteral("Are you certain you wish to delete league ") + name +
                         QStringLiteral("??"),
                     QStringLiteral("Delete League"),
                     MessageIcon::Question,
                     MessageButtons::YesNo,
                     Answer::No,
                     {}};
    if (session.Prompts().Ask(question) != Answer::Yes) {
        return DeleteOutcome::Cancelled;
    }
    // Only a league open from this same folder is closed. Another open league stays open.
    if (league.IsOpen() && session.CurrentLeagueFolder == folderName) {
        league.CloseTeamFile();
    }
    QDir dir(path);
    dir.removeRecursively();
    // When the folder survives removeRecursively, HTML, Reports and the folder itself are tried
    // once more. rmdir succeeds only on an empty folder.
    if (dir.exists()) {
        QDir(path + QStringLiteral("/HTML")).removeRecursively();
        QDir(path + QStringLiteral("/Reports")).removeRecursively();
        QDir(session.ProgramFolder).rmdir(folderName);
    }
    FindAllLeagues(session);
    // Selection is pointed back at the league that is still open.
    if (league.IsOpen()) {
        session.SelectedLeagueFolder = session.CurrentLeagueFolder;
    }
    session.MessageTitle = QString::fromLatin1(ProductTitle);
    // A league whose team file survived is still a league: say so instead
    // of reporting it gone.
    if (QFileInfo(path).exists()) {
        session.Prompts().Show(QStringLiteral("League ") + name +
                                   QStringLiteral(" could not be deleted completely. Its folder ") +
                                   folderName +
                                   (HoldsTeamFile(path) ? QStringLiteral(" and team file remain.")
                                                        : QStringLiteral(" remains.")),
                               QStringLiteral("Delete League"), MessageIcon::Warning);
        return DeleteOutcome::Failed;
    }
    // The FTP password entry is removed only once the folder is really gone.
    session.Svc().Secrets.Remove(FtpPasswordKey(path));
    session.Prompts().Show(QStringLiteral("League ") + name + QStringLiteral(" has been deleted."),
                           QStringLiteral("Delete League"), MessageIcon::Information);
    return DeleteOutcome::Deleted;
}

// Example with LeagueWeeks 21: StartWeekOffset 4 gives last week 17. CurrentWeek 99 then gives 17,
// and CurrentWeek 0 gives 1.
int KeeperWeek(const LeagueOptions& options) {
    const int lastWeek = std::clamp(LeagueWeeks - int(options.StartWeekOffset), 1, LeagueWeeks);
    return std::clamp(int(options.CurrentWeek), 1, lastWeek);
}

bool ClearLeague(League& league, ClearChoice choice, bool rolloverToY) {
    Session& session = league.Sess();
    // Needs the options, schedule and draft as read from the file, because they are reset in
    // memory and written back.
    if (!league.IsOpen() || !league.MemoryRecordsRead()) {
        ErrMsg(session.Errors(), Module(), ErrInvalidCall,
               QStringLiteral("the league's options were not read; nothing is cleared"));
        return false;
    }
    LeagueOptions& o = league.Options;
    // Rollover marks become "1" only when the caller asks and the league uses rollover
    // (RolloverOption nonzero). In every other case they are emptied.
    const bool rolloverY = rolloverToY && o.RolloverOption != 0;
    const int keeperWeek = KeeperWeek(o);
    // All team records are read before any is written, so a read failure leaves the file as it
    // was. A write failure stops at that team, and earlier teams stay cleared.
    std::array<TeamRecord, MaxTeams> teams;
    for (int t = 1; t <= MaxTeams; ++t) {
        if (!league.GetRecord(t, teams[std::size_t(t - 1)])) {
            return false;
        }
    }
    const QString rollover = rolloverY ? QStringLiteral("1") : QString();
    for (int t = 1; t <= MaxTeams; ++t) {
        TeamRecord& team = teams[std::size_t(t - 1)];
        // A copy of the keeper week's roster is taken before the loop overwrites that week. Under
        // KeepNamesAndRosters, every week then gets these same record keys.
        const WeekRoster kept = team.Rosters[std::size_t(keeperWeek - 1)];
        for (std::size_t w = 0; w < std::size_t(LeagueWeeks); ++w) {
            team.Games1[w] = EmptyGameResult();
            team.Games2[w] = EmptyGameResult();
            team.PowerRating1[w] = 0;
            team.PowerRating2[w] = 0;
            for (std::size_t s = 0; s < std::size_t(RosterSlots); ++s) {
                RosterSlot& slot = team.Rosters[w][s];
                slot.RecordKey =
                    choice == ClearChoice::KeepNamesAndRosters ? kept[s].RecordKey : QString();
                slot.ExtraPoints = 0;
                slot.Lineup1.clear();
                slot.Lineup2.clear();
                slot.Rollover1 = rollover;
                slot.Rollover2 = rollover;
            }
        }
        team.PrepayDeposit = 0;
        // Only KeepNothing puts back the default team name and clears the owner fields.
        if (choice == ClearChoice::KeepNothing) {
            team.TeamName = DefaultTeamName(t);
            for (QString* text :
                 {&team.OwnerName, &team.OwnerAddress1, &team.OwnerAddress2, &team.CityStateZip,
                  &team.Phone, &team.Fax, &team.Comment1, &team.Comment2, &team.OwnerEmail,
                  &team.OwnerEmailMore, &team.OwnerPassword}) {
                text->clear();
            }
        }
        if (!league.PutRecord(t, team)) {
            return false;
        }
    }
    session.DataChanged = true;
    // After the team records, the in-memory options and draft are reset: week 1, updated-weeks
    // marks blanked, draft position and values zeroed, Vegas lines zeroed.
    o.CurrentWeek = 1;
    o.UpdatedWeeks = QString(LeagueOptions::UpdatedWeeksLength, u' ');
    league.Draft.CurrentRound = 0;
    league.Draft.CurrentPick = 0;
    league.Draft.Values.fill(0);
    o.VegasLine.fill(0);
    // Both games' matchups after the regular season are cleared. For example, RegularWeeks 13
    // clears weeks 14..21, and the regular-season schedule stays.
    for (int w = std::max<int>(o.RegularWeeks, 0) + 1; w <= LeagueWeeks; ++w) {
        for (int g = 1; g <= 2; ++g) {
            for (int s = 1; s <= MaxTeams; ++s) {
                league.Schedule.SetMatchup(g, w, s, 0);
            }
        }
    }
    league.WriteLeagueOptions();

    const QString folder = league.FolderPath();
    QString why;
    // The transactions file is emptied, or created empty, rather than deleted. A failure here is
    // reported, but clearing goes on.
    const QString transactions = FindFileNoCase(folder, QStringLiteral("KVLTRANS.DAT"));
    if (!SaveFileAtomically(transactions.isEmpty() ? folder + QStringLiteral("/KVLTRANS.DAT")
                                                   : transactions,
                            QByteArray(), &why)) {
        ErrMsg(session.Errors(), Module(), ErrPathFileAccess, why);
    }
    RemoveNotesAndFtpList(folder);

    const QString title = QStringLiteral("Clear League");
    session.Prompts().Show(o.LeagueName.trimmed() +
                               QStringLiteral(" has been cleared for a new season."),
                           title, MessageIcon::Information);
    session.Prompts().Show(QStringLiteral("Don't forget to use Reset NFL Player Stats as this "
                                          "function does ") +
                               QStringLiteral("NOT reset the stats for the NFL player file. Note "
                                              "that the ") +
                               QStringLiteral("Reset NFL Player Stats only has to be done one "
                                              "time regardless ") +
                               QStringLiteral("of how many leagues you have."),
                           title, MessageIcon::Information);
    return true;
}

// Example with n = 3 and order {2,3,1}: position 1 receives record 2, position 2 receives record
// 3, and position 3 receives record 1.
bool Realign(League& league, std::span<const int> order) {
    Session& session = league.Sess();
    const int n = LeagueSize(league.Options);
    std::vector<int> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(std::size_t(n), 0);
    for (int p = 1; p <= n; ++p) {
        identity[std::size_t(p - 1)] = p;
    }
    // Comparing the sorted order with 1..n rejects duplicates, gaps, a wrong length and
    // out-of-range values, all before any read.
    if (sorted != identity) {
        ErrMsg(session.Errors(), Module(), ErrInvalidCall,
               QStringLiteral("a realignment must place each of teams 1 to %1 once").arg(n));
        return false;
    }
    if (std::equal(order.begin(), order.end(), identity.begin())) {
        return true;
    }
    // Index 0 is unused, so teams[t] holds record t. Every record is read first, because writing
    // position p could overwrite a record that still has to move.
    std::vector<TeamRecord> teams(std::size_t(n + 1));
    for (int t = 1; t <= n; ++t) {
        if (!league.GetRecord(t, teams[std::size_t(t)])) {
            return false;
        }
    }
    bool ok = true;
    for (int p = 1; p <= n; ++p) {
        const int from = order[std::size_t(p - 1)];
        // A position that keeps its own team is not written. A failed write does not stop the
        // loop; ok records that any write failed.
        if (from != p) {
            ok = league.PutRecord(p, teams[std::size_t(from)]) && ok;
        }
    }
    session.DataChanged = true;
    // Only the names moved; options edited in memory (the options screen) stay.
    league.ReadTeamNames();
    return ok;
}

// Repeated draws are rejected until each team has appeared once. For teams <= 0 the result is
// empty.
std::vector<int> RandomTeamOrder(int teams, RandomSource& random) {
    std::vector<int> order;
    while (int(order.size()) < teams) {
        const int team = random.Between(1, teams);
        if (std::find(order.begin(), order.end(), team) == order.end()) {
            order.push_back(team);
        }
    }
    return order;
}

void SetDefaultDivisions(LeagueOptions& o) {
    const int n = o.NumberOfTeams;
    const int d = o.DivisionCount;
    // Eight teams in three divisions keep their current assignment untouched.
    if (n == 8 && d == 3) {
        return;
    }
    o.TeamDivision.fill(0);
    // For other shapes the assignment is cleared first. It stays all 0 outside 8..MaxTeams teams
    // or 1..4 divisions.
    if (d <= 0 || n <= 7 || n > MaxTeams || d > 4) {
        return;
    }
    // Even split example: n = 12 and d = 3 give blocks of 4, so slots 1-4 are division 1, 5-8
    // division 2 and 9-12 division 3.
    if (n % d == 0) {
        for (int p = 1; p <= n; ++p) {
            o.TeamDivision[std::size_t(p - 1)] = int16_t((p - 1) / (n / d) + 1);
        }
        return;
    }
    // Blocks of slots per division: the last slot of divisions 1 to d - 1.
    struct Shape {
        int D, N, End1, End2, End3;
    };
    static constexpr Shape kShapes[] = {
        {3, 10, 4, 7, 0},  {3, 11, 4, 8, 0},  {3, 13, 4, 8, 0},  {3, 14, 5, 10, 0},
        {3, 16, 6, 11, 0}, {4, 9, 3, 6, 8},   {4, 10, 3, 6, 8},  {4, 11, 3, 6, 9},
        {4, 13, 4, 8, 11}, {4, 14, 4, 8, 11}, {4, 15, 4, 8, 12},
    };
    // Reached only for an odd n, since even n was split above. For example, n = 11 puts slots 1-5
    // in division 1 and slots 6-11 in division 2.
    if (d == 2) {
        Slots(o, 1, (n - 1) / 2, 1);
        Slots(o, (n - 1) / 2 + 1, n, 2);
        return;
    }
    // Table example {3,14,5,10}: slots 1-5, 6-10 and 11-14. A combination missing from the table
    // leaves every slot 0.
    for (const Shape& s : kShapes) {
        if (s.D == d && s.N == n) {
            Slots(o, 1, s.End1, 1);
            Slots(o, s.End1 + 1, s.End2, 2);
            if (d == 3) {
                Slots(o, s.End2 + 1, n, 3);
            } else {
                Slots(o, s.End2 + 1, s.End3, 3);
                Slots(o, s.End3 + 1, n, 4);
            }
            return;
        }
    }
}

bool DivisionsAreValid(std::span<const int> assignment, int divisionCount) {
    // Only divisions 1..divisionCount are counted, so slots holding 0 or larger values are
    // ignored. A divisionCount <= 0 gives true.
    for (int d = 1; d <= divisionCount; ++d) {
        if (std::count(assignment.begin(), assignment.end(), d) < 2) {
            return false;
        }
    }
    return true;
}

bool IsStandardDivisionShape(int teams, int divisionCount) {
    // Only 8, 10, 12, 14 and 16 teams are restricted. Any other team count passes for any number
    // of divisions.
    switch (teams) {
    case 8:
    case 10:
    case 14:
        return divisionCount == 2;
    case 12:
        return divisionCount == 2 || divisionCount == 3;
    case 16:
        return divisionCount == 2 || divisionCount == 4;
    default:
        return true;
    }
}

} // namespace kvl
