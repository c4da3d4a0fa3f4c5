/*
 * Holds the commands behind the main window's menus: guards that refuse with a message, league
 * opening, creation and deletion, and running work over several picked leagues. It also backs up
 * the player file, compares version text, restores rosters from the draft, reads the sound setting
 * early, and shows the backup reminder. League commands set Session::SelectedLeagueFolder before
 * League::OpenTeamFile, and a successful open moves the league to the front of
 * Settings.RecentLeagues. Each step that needs the user goes through session.Prompts(), and a
 * refused or cancelled answer leaves the league state as it was.
 */
#include "app/main_commands.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvl {
namespace {

// The text is trimmed, then only ASCII 0 to 9 are counted from the start, so digits from other
// scripts stop the count. " 12abc" gives "12", and "x1" gives an empty string.
QString LeadingDigits(const QString& text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128) {
        ++n;
    }
    return t.left(n);
}

} // namespace

// An open league passes silently. Otherwise the error wording depends on the command group, and
// the result is false.
bool CheckLeagueOpen(Session& session, const League& league, CommandGroup group) {
    if (league.IsOpen()) {
        return true;
    }
    QString text;
    switch (group) {
    case CommandGroup::LeagueMaint:
        text = QStringLiteral(
            "A league must be opened before the selected function is available!  Hint: select "
            "option in System Options (File menu) to automatically open the last league "
            "accessed when starting KVL.");
        break;
    case CommandGroup::Setup:
        text = QStringLiteral("A league must be opened before the selected function is available!");
        break;
    case CommandGroup::Reports:
        text = QStringLiteral(
            "A league must be opened before you can access reports!  Hint: select option in "
            "System Options (File mneu) to automatically open the last league accessed when "
            "starting KVL.");
        break;
    }
    session.Prompts().Show(text, session.MessageTitle, MessageIcon::Error);
    return false;
}

bool CheckSeasonNotOver(Session& session, const League& league) {
    // CurrentWeek 99 marks the end of the season, and any other week passes.
    if (league.Options.CurrentWeek != 99) {
        return true;
    }
    session.Prompts().Show(
        QStringLiteral("This league is at the end of the season (maximum weeks is 21). This "
                       "function can not be used unless the current week number is set back."),
        QStringLiteral("End Of Season"), MessageIcon::Warning);
    return false;
}

// An entry whose name matches case-insensitively once trimmed is removed first, so reopening a
// league moves it to the front instead of adding it twice. Only the first match is removed, and
// the list is then cut from its end down to MaxRecentLeagues.
void RememberRecentLeague(ProgramSettings& settings, const QString& name, const QString& folder) {
    QList<RecentLeague>& recent = settings.RecentLeagues;
    const QString trimmed = name.trimmed();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].Name.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
            recent.removeAt(i);
            break;
        }
    }
    recent.prepend({trimmed, folder});
    while (recent.size() > ProgramSettings::MaxRecentLeagues) {
        recent.removeLast();
    }
}

// Only the first entry whose trimmed name matches case-insensitively is removed; with no match the
// list is unchanged.
void ForgetRecentLeague(ProgramSettings& settings, const QString& name) {
    QList<RecentLeague>& recent = settings.RecentLeagues;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].Name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            recent.removeAt(i);
            return;
        }
    }
}

QList<ChosenLeague> LeagueChooserRows(Session& session) {
    QList<ChosenLeague> rows;
    for (const LeagueChoice& choice : LeagueChoices(session)) {
        // The folder is trimmed and the name is kept as given.
        rows.append({choice.Name, choice.Folder.trimmed()});
    }
    return rows;
}

QString RecentLeagueCaption(int index, const QString& name) {
    // The ampersand makes the number a keyboard mnemonic: index 0 with "Alpha" gives "&1. Alpha".
    return QStringLiteral("&%1. ").arg(index + 1) + name;
}

bool OpenSelectedLeague(Session& session, League& league) {
    // The league is recorded as recent only when the open succeeds. The folder comes from
    // SelectedLeagueFolder, which the caller sets beforehand.
    if (!league.OpenTeamFile()) {
        return false;
    }
    RememberRecentLeague(session.Settings, league.Options.LeagueName, session.SelectedLeagueFolder);
    return true;
}

OpenLeagueResult OpenLeagueCommand(Session& session, League& league, const LeagueChooser& choose) {
    // With no leagues the user is offered a new one, with exactly one it opens without the
    // chooser, and with more the chooser decides.
    if (session.LeagueNames.isEmpty()) {
        const bool wanted = session.Prompts().Confirm(
            QStringLiteral("There are no leagues present - do you wish to add a new league now?."),
            session.MessageTitle);
        return wanted ? OpenLeagueResult::NewLeagueWanted : OpenLeagueResult::Nothing;
    }
    if (session.LeagueNames.size() == 1) {
        if (league.IsOpen()) {
            session.Prompts().Show(QStringLiteral("The only league set up is already open."),
                                   session.MessageTitle);
            return OpenLeagueResult::Nothing;
        }
        session.Prompts().Show(QStringLiteral("The only league present will now be opened."),
                               session.MessageTitle);
        // The single entry of LeagueNames is taken as the folder to open.
        session.SelectedLeagueFolder = session.LeagueNames.front();
    } else {
        const std::optional<ChosenLeague> chosen = choose(QStringLiteral("Open League"));
        if (!chosen) {
            return OpenLeagueResult::Nothing;
        }
        session.SelectedLeagueFolder = chosen->Folder;
    }
    // The open league is closed only after a choice is made, so cancelling the chooser keeps it
    // open.
    if (league.IsOpen()) {
        league.CloseTeamFile();
    }
    return OpenSelectedLeague(session, league) ? OpenLeagueResult::Opened
                                               : OpenLeagueResult::Nothing;
}

OpenLeagueResult OpenRecentLeague(Session& session, League& league, int index) {
    const QList<RecentLeague>& recent = session.Settings.RecentLeagues;
    // An index outside the list returns Nothing without a message.
    if (index < 0 || index >= recent.size()) {
        return OpenLeagueResult::Nothing;
    }
    const QString folder = recent[index].Folder;
    const QString path = LeagueFolderPath(session, folder);
    // The folder name and the team file are checked before anything is closed, so a stale entry
    // leaves the current league open.
    if (!IsLeagueFolderName(folder) ||
        !QFileInfo::exists(QDir(path).filePath(QString::fromLatin1(TeamFileName)))) {
        session.Prompts().Show(
            QStringLiteral("This league is longer present! Please select a different league."),
            QStringLiteral("Open"), MessageIcon::Warning);
        return OpenLeagueResult::Nothing;
    }
    if (league.IsOpen()) {
        // This relies on RememberRecentLeague placing each opened league at index 0.
        if (index == 0) {
            return OpenLeagueResult::Opened; // the open league itself
        }
        league.CloseTeamFile();
    }
    session.SelectedLeagueFolder = folder;
    return OpenSelectedLeague(session, league) ? OpenLeagueResult::Opened
                                               : OpenLeagueResult::Nothing;
}

std::optional<QString> NewLeagueCommand(Session& session, League& league,
                                        const LeagueChooser& choose, const GuidedSetup& setup) {
    // copyFrom stays empty when no league exists or the answer is No, and that makes the new
    // league fresh.
    std::optional<QString> copyFrom;
    if (!session.LeagueNames.isEmpty()) {
        Message ask{
            QStringLiteral("Do you wish to copy setup information from an existing league?"),
            QStringLiteral("New League"),
            MessageIcon::Question,
            MessageButtons::YesNoCancel,
            std::nullopt,
            {}};
        const Answer answer = session.Prompts().Ask(ask);
        if (answer == Answer::Cancel) {
            return std::nullopt;
        }
        if (answer == Answer::Yes) {
            const std::optional<ChosenLeague> source =
                choose(QStringLiteral("Copy Existing League"));
            if (!source) {
                return std::nullopt;
            }
            copyFrom = source->Folder;
        }
    }
    const std::optional<QString> folder = NewLeague(league, copyFrom);
    if (!folder) {
        return std::nullopt;
    }
    FindAllLeagues(session);
    const bool fresh = !copyFrom;
    // An empty setup function counts as not completed. Only a fresh league that was not completed
    // gets the reminder, while a copied league is congratulated either way.
    const bool completed = setup && setup(league, fresh);
    // Recorded once the set-up has named the league.
    RememberRecentLeague(session.Settings, league.Options.LeagueName, *folder);
    if (fresh && !completed) {
        session.Prompts().Show(
            QStringLiteral("Set up for this league is incomplete. Don't forget to set League "
                           "Options, Scoring Tables, and Schedule at a later time!"),
            session.MessageTitle, MessageIcon::Information);
        return folder;
    }
    session.Prompts().Show(QStringLiteral("Congratulations, you have successfully set up league ") +
                               league.Options.LeagueName.trimmed(),
                           session.MessageTitle, MessageIcon::Information);
    return folder;
}

bool DeleteLeagueCommand(Session& session, League& league, const LeagueChooser& choose) {
    if (session.LeagueNames.isEmpty()) {
        session.Prompts().Show(QStringLiteral("There are no leagues present to delete!"),
                               session.MessageTitle, MessageIcon::Warning);
        return false;
    }
    const std::optional<ChosenLeague> chosen = choose(QStringLiteral("Delete League"));
    if (!chosen) {
        return false;
    }
    // Any outcome other than Deleted returns false and leaves the recent list alone.
    if (DeleteLeague(league, chosen->Folder) != DeleteOutcome::Deleted) {
        return false;
    }
    // The recent entry is found by the chosen name, not by its folder.
    ForgetRecentLeague(session.Settings, chosen->Name);
    return true;
}

LeagueRunOutcome ForEachPickedLeague(Session& session, League& league,
                                     const QList<ChosenLeague>& picked,
                                     const std::function<bool(League&)>& work,
                                     const std::function<void(const QString&)>& status) {
    LeagueRunOutcome outcome;
    // The folder to return to is remembered only when a league was open, but CloseTeamFile runs in
    // both cases.
    const QString remembered = league.IsOpen() ? session.CurrentLeagueFolder : QString();
    league.CloseTeamFile();
    for (const ChosenLeague& choice : picked) {
        session.SelectedLeagueFolder = choice.Folder;
        // A league whose folder name is invalid, or that fails to open or read its records, counts
        // as a problem but not as processed.
        if (!IsLeagueFolderName(choice.Folder) || !league.OpenTeamFile() ||
            !league.MemoryRecordsRead()) {
            league.CloseTeamFile();
            ++outcome.Problems;
            continue;
        }
        if (status) {
            status(QStringLiteral("Now processing ") + choice.Name);
        }
        ++outcome.Processed;
        // Work that returns false still counts as processed, so one league can count in both
        // totals.
        if (!work(league)) {
            ++outcome.Problems;
        }
        league.CloseTeamFile();
    }
    // The earlier league is reopened without checking the result. When no league was open,
    // SelectedLeagueFolder is left at the last picked folder.
    if (!remembered.isEmpty()) {
        session.SelectedLeagueFolder = remembered;
        league.OpenTeamFile();
    }
    return outcome;
}

bool BackupPlayerFile(Session& session) {
    QFile source(session.ProgramPath(QStringLiteral("NFLROSTR.DAT")));
    if (!source.open(QIODevice::ReadOnly)) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrFileNotFound, source.errorString());
        return false;
    }
    QString why;
    // The copy goes in chunks of 1 << 20 = 1048576 bytes. An empty chunk before the end, or a
    // short write, makes the copy give false.
    const bool copied = SaveFileAtomically(
        session.ProgramPath(QStringLiteral("NFLROSTR.BKP")),
        [&source](QIODevice& out) {
            while (!source.atEnd()) {
                const QByteArray chunk = source.read(1 << 20);
                if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                    return false;
                }
            }
            return true;
        },
        &why);
    if (!copied) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrPathFileAccess, why);
    }
    return copied;
}

QString NewerVersionText(const QString& versionDat, int major, int minor, int revision) {
    // Text of 11 characters or fewer offers nothing. For "3.4.12 9999999" (14 characters) the
    // three fields give 3, 4 and 12.
    if (versionDat.size() <= 11) {
        return {};
    }
    const QStringList fields = versionDat.split(u'.');
    if (fields.size() < 3) {
        return {};
    }
    // Each field is read by its leading digits: the revision is followed by
    // the installer's size.
    const QString majorText = LeadingDigits(fields[0]);
    const QString minorText = LeadingDigits(fields[1]);
    const QString revisionText = LeadingDigits(fields[2]);
    if (majorText.isEmpty() || minorText.isEmpty() || revisionText.isEmpty()) {
        return {};
    }
    const int theirMajor = majorText.toInt();
    const int theirMinor = minorText.toInt();
    const int theirRevision = revisionText.toInt();
    // A different major version never offers an update, and the same minor and revision means
    // already current.
    if (theirMajor != major || (theirMinor == minor && theirRevision == revision)) {
        return {};
    }
    // Ours 3.4.10 against theirs 3.4.12 is older, so the text names 3.4.12. Ours 3.5.0 against
    // theirs 3.4.12 is newer and gives an empty string.
    const bool oursIsNewer =
        minor > theirMinor || (minor == theirMinor && revision > theirRevision);
    if (oursIsNewer) {
        return {};
    }
    // The digit strings are shown as they were read, so a leading zero such as "04" stays.
    return QStringLiteral("A newer version is available! (%1.%2.%3)")
        .arg(majorText, minorText, revisionText);
}

bool WriteCurrentVersionFile(Session& session) {
    // A single line "major.minor.patch" ends with CR LF and is written as Latin-1.
    const QByteArray line = QStringLiteral("%1.%2.%3\r\n")
                                .arg(KVL_VERSION_MAJOR)
                                .arg(KVL_VERSION_MINOR)
                                .arg(KVL_VERSION_PATCH)
                                .toLatin1();
    QString why;
    if (!SaveFileAtomically(session.ProgramPath(QStringLiteral("CurrentVersion.dat")), line,
                            &why)) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrPathFileAccess, why);
        return false;
    }
    return true;
}

bool RestoreRostersFromDraft(Session& session, League& league) {
    Message ask{QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                QStringLiteral("Roster Reload"),
                MessageIcon::Question,
                MessageButtons::YesNo,
                Answer::No,
                {}};
    if (session.Prompts().Ask(ask) != Answer::Yes) {
        return false;
    }
    // The team count is clamped to 0 through MaxTeams, so an out-of-range option cannot index past
    // the records.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    // An auction's sales log holds AuctionMaxPlayers rounds.
    const int rounds =
        std::clamp<int>(league.Options.DraftType == 1 ? league.Options.AuctionMaxPlayers
                                                      : league.Options.DraftRounds,
                        0, DraftRecord::Rounds);
    // Every record is read before any is written: a failed read changes nothing.
    std::vector<TeamRecord> records(std::size_t(teams), TeamRecord{});
    for (int t = 1; t <= teams; ++t) {
        if (!league.GetRecord(t, records[std::size_t(t - 1)])) {
            return false;
        }
    }
    // Every week's roster is cleared, then refilled in round order and pick order with this team's
    // picks, each week holding the same players. Picks owned by other teams and player numbers of
    // 0 or less are skipped, and filling stops at RosterSlots.
    for (int t = 1; t <= teams; ++t) {
        TeamRecord& team = records[std::size_t(t - 1)];
        for (WeekRoster& week : team.Rosters) {
            week.fill(RosterSlot{});
        }
        int slot = 0;
        for (int round = 1; round <= rounds; ++round) {
            for (int pick = 1; pick <= teams && slot < RosterSlots; ++pick) {
                const int32_t player = league.Draft.Draft(round, pick, DraftRecord::Player);
                if (league.Draft.Draft(round, pick, DraftRecord::Owner) != t || player <= 0) {
                    continue;
                }
                for (WeekRoster& week : team.Rosters) {
                    // The key is the player number padded to at least four digits: 57 becomes
                    // "0057", while 12345 keeps all five digits.
                    week[std::size_t(slot)].RecordKey =
                        QStringLiteral("%1").arg(player, 4, 10, QChar(u'0'));
                }
                ++slot;
            }
        }
        // Teams are written one at a time, so when a write fails, the teams before it have already
        // been written.
        if (!league.PutRecord(t, team)) {
            return false;
        }
    }
    // Setting DataChanged makes AskBackupReminder prompt when the program closes.
    session.DataChanged = true;
    session.Prompts().Show(QStringLiteral("Rosters have been restored to original draft picks."),
                           QStringLiteral("Roster Reload"), MessageIcon::Warning);
    return true;
}

bool ReadSuppressSoundsEarly(const Session& session) {
    QFile file(session.ProgramPath(QString::fromLatin1(kSettingsFileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    const QString line = lines.size() > 22 ? DecodeCp1252(lines[22]).trimmed() : QString();
    // "True" in any case counts as on, and so does a non-empty line for which Val gives a non-zero
    // value, such as "-1".
    return line.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
           (Val(line) != 0 && !line.isEmpty());
}

bool CheckSeasonYear(Session& session) {
    const QString year = session.Settings.SeasonYear.trimmed();
    // The trimmed year must equal kCurrentSeasonYear exactly; an empty year is shown as
    // "(unknown)".
    if (year == QLatin1String(kCurrentSeasonYear)) {
        return true;
    }
    session.Prompts().Show(
        QStringLiteral("The data in %1 belongs to the %2 season. Converting it to the %3 season "
                       "is not available in this version, so the program will now close without "
                       "changing anything.")
            .arg(session.ProgramFolder, year.isEmpty() ? QStringLiteral("(unknown)") : year,
                 QLatin1String(kCurrentSeasonYear)),
        QStringLiteral("Convert Data"), MessageIcon::Warning);
    return false;
}

void PlaySoundKind(Session& session, int kind) {
    static const char* const files[] = {"sounds/finish.wav", "sounds/intro1.wav",
                                        "sounds/3dclick.wav", "sounds/ohoh.wav"};
    // Kinds 1 to 4 pick the four files in order, so kind 3 plays sounds/3dclick.wav. Other kinds,
    // or suppressed sounds, play nothing.
    if (session.Settings.SuppressSounds || kind < 1 || kind > 4) {
        return;
    }
    session.Svc().Sound.Play(session.ProgramPath(QString::fromLatin1(files[kind - 1])));
}

ClosingChoice AskBackupReminder(Session& session) {
    // The user is asked only when the reminder is on and data has changed. Yes backs up and then
    // closes, Cancel stays open, and any other answer closes.
    if (!session.Settings.BackupReminder || !session.DataChanged) {
        return ClosingChoice::Close;
    }
    Message ask{QStringLiteral("Information has changed and should be backed up. Perform a backup "
                               "now?\n\nTo turn off the backup reminder, go to System Options."),
                QStringLiteral("Backup Reminder"),
                MessageIcon::Question,
                MessageButtons::YesNoCancel,
                std::nullopt,
                {}};
    switch (session.Prompts().Ask(ask)) {
    case Answer::Yes:
        return ClosingChoice::BackupThenClose;
    case Answer::Cancel:
        return ClosingChoice::StayOpen;
    default:
        return ClosingChoice::Close;
    }
}

} // namespace kvl
