/*
 * Tests the main-window commands against a temporary session whose prompter scripts each expected
 * message and answer. The tests cover the open-league and end-of-season checks, the recent-league
 * list, opening, creating, copying and deleting leagues, running work over several leagues, the
 * player-file backup, restoring rosters from draft picks, the backup reminder and the version
 * file. A fixture builds real league folders on disk, and most tests end by checking that every
 * scripted prompt was shown.
 */
#include "app/main_commands.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kvl {
namespace {

// Fixture pairing a test session with one League bound to it; t is declared first, so the session
// exists when league is constructed.
class MainCommandsTest : public testing::Test {
protected:
    // A league in DATAnnn named `name`, closed again.
    void MakeLeague(const QString& folder, const QString& name, int teams = 8) {
        ASSERT_TRUE(QDir(t.Folder()).mkdir(folder));
        ASSERT_TRUE(CreateTeamFile(t.Folder(), folder, t.errors));
        // OpenTeamFile opens whichever folder the session has selected, so the folder is selected
        // first.
        t.session().SelectedLeagueFolder = folder;
        ASSERT_TRUE(league.OpenTeamFile());
        league.Options.LeagueName = name;
        // The team count is stored as a 16-bit field; the default is 8.
        league.Options.NumberOfTeams = int16_t(teams);
        ASSERT_TRUE(league.WriteLeagueOptions());
        // The league is left closed, and FindAllLeagues then refreshes the session's league list
        // so commands see the new folder.
        league.CloseTeamFile();
        FindAllLeagues(t.session());
    }

    test::TestSession t;
    League league{t.session()};
};

TEST_F(MainCommandsTest, CommandsNeedAnOpenLeagueAndAWeekToPlay) {
    const struct {
        CommandGroup group;
        const char* text;
    } cases[] = {
        {CommandGroup::LeagueMaint,
         "A league must be opened before the selected function is available!  Hint: select option "
         "in System Options (File menu) to automatically open the last league accessed when "
         "starting KVL."},
        {CommandGroup::Setup, "A league must be opened before the selected function is available!"},
        {CommandGroup::Reports,
         "A league must be opened before you can access reports!  Hint: select option in System "
         "Options (File mneu) to automatically open the last league accessed when starting KVL."},
    };
    for (const auto& c : cases) {
        // Each case queues its message with an Ok answer and the title Korvella; no league is
        // open, so every group is refused.
        t.prompter.Expect(QString::fromLatin1(c.text), Answer::Ok, QStringLiteral("Korvella"));
        EXPECT_FALSE(CheckLeagueOpen(t.session(), league, c.group));
    }
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
    // Only the first message's icon is checked, as an error.
    EXPECT_EQ(t.prompter.Messages().at(0).Icon, MessageIcon::Error);

    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
    ASSERT_TRUE(league.OpenTeamFile());
    // With a league open the check passes and no prompt is shown.
    EXPECT_TRUE(CheckLeagueOpen(t.session(), league, CommandGroup::Reports));
    EXPECT_TRUE(CheckSeasonNotOver(t.session(), league));
    // Week 99 is past the season's end, which the message gives as 21 weeks, so the season check
    // refuses with its own message.
    league.Options.CurrentWeek = 99;
    t.prompter.Expect(QStringLiteral("This league is at the end of the season (maximum weeks is "
                                     "21). This function can not be used unless the current week "
                                     "number is set back."),
                      Answer::Ok, QStringLiteral("End Of Season"));
    EXPECT_FALSE(CheckSeasonNotOver(t.session(), league));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(MainCommandsTest, RecentLeaguesKeepTenMostRecentFirst) {
    ProgramSettings& s = t.session().Settings;
    // Eleven leagues DATA001-DATA011 are remembered; the list keeps ten with the newest first, so
    // League 11 leads and League 1 is dropped.
    for (int i = 1; i <= 11; ++i) {
        RememberRecentLeague(s, QStringLiteral("League %1").arg(i),
                             QStringLiteral("DATA%1").arg(i, 3, 10, QChar(u'0')));
    }
    ASSERT_EQ(s.RecentLeagues.size(), 10);
    EXPECT_EQ(s.RecentLeagues.front().Name, QStringLiteral("League 11"));
    EXPECT_EQ(s.RecentLeagues.back().Name, QStringLiteral("League 2")); // League 1 fell off

    // Remembering DATA005 again under a padded, differently cased name replaces its entry rather
    // than adding one: the list stays at ten, the trimmed name moves to the front, and League 2 is
    // still last.
    RememberRecentLeague(s, QStringLiteral(" league 5 "), QStringLiteral("DATA005"));
    ASSERT_EQ(s.RecentLeagues.size(), 10);
    EXPECT_EQ(s.RecentLeagues[0].Name, QStringLiteral("league 5"));
    EXPECT_EQ(s.RecentLeagues[1].Name, QStringLiteral("League 11"));
    EXPECT_EQ(s.RecentLeagues.back().Name, QStringLiteral("League 2"));

    // Forgetting matches the name regardless of case, so League 11 goes and League 10 moves up to
    // second place.
    ForgetRecentLeague(s, QStringLiteral("LEAGUE 11"));
    EXPECT_EQ(s.RecentLeagues.size(), 9);
    EXPECT_EQ(s.RecentLeagues[1].Name, QStringLiteral("League 10"));
    // Captions number from 1, with an ampersand before the digit for the menu accelerator.
    EXPECT_EQ(RecentLeagueCaption(0, QStringLiteral("Sunday League")),
              QStringLiteral("&1. Sunday League"));
}

TEST_F(MainCommandsTest, OpenLeagueWithNoneOneOrSeveralLeagues) {
    int chooserCalls = 0;
    std::optional<ChosenLeague> pick;
    // The chooser counts its calls, checks its caption and returns whatever pick holds, which
    // starts out empty.
    const LeagueChooser choose = [&](const QString& caption) {
        ++chooserCalls;
        EXPECT_EQ(caption, QStringLiteral("Open League"));
        return pick;
    };

    t.prompter.Expect(
        QStringLiteral("There are no leagues present - do you wish to add a new league now?."),
        Answer::Yes);
    // With no leagues the command offers to add one, and Yes is reported as NewLeagueWanted.
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::NewLeagueWanted);

    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    t.prompter.Expect(QStringLiteral("The only league present will now be opened."));
    // With exactly one league it opens it without the chooser and records it in the recent list.
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Opened);
    EXPECT_TRUE(league.IsOpen());
    ASSERT_EQ(t.session().Settings.RecentLeagues.size(), 1);
    EXPECT_EQ(t.session().Settings.RecentLeagues[0].Folder, QStringLiteral("DATA001"));

    t.prompter.Expect(QStringLiteral("The only league set up is already open."));
    // Asking again while that only league is open does nothing beyond saying so.
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Nothing);
    EXPECT_TRUE(league.IsOpen());

    league.CloseTeamFile();
    MakeLeague(QStringLiteral("DATA002"), QStringLiteral("Monday League"));
    // With two leagues the chooser is used: an empty pick opens nothing, and a real pick opens
    // DATA002 and puts it first in the recent list.
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Nothing);
    pick = ChosenLeague{QStringLiteral("Monday League"), QStringLiteral("DATA002")};
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Opened);
    // Two calls show the chooser was skipped in the one-league cases.
    EXPECT_EQ(chooserCalls, 2);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA002"));
    EXPECT_EQ(t.session().Settings.RecentLeagues[0].Name, QStringLiteral("Monday League"));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(MainCommandsTest, RecentEntriesOpenTheirLeagueUnlessItIsGone) {
    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    MakeLeague(QStringLiteral("DATA002"), QStringLiteral("Monday League"));
    ProgramSettings& s = t.session().Settings;
    // Three recent entries, the last pointing at a folder that was never created.
    s.RecentLeagues = {{QStringLiteral("Monday League"), QStringLiteral("DATA002")},
                       {QStringLiteral("Sunday League"), QStringLiteral("DATA001")},
                       {QStringLiteral("Gone League"), QStringLiteral("DATA009")}};

    // Entry 1 opens Sunday League and moves it to the front of the list.
    EXPECT_EQ(OpenRecentLeague(t.session(), league, 1), OpenLeagueResult::Opened);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));
    EXPECT_EQ(s.RecentLeagues[0].Folder, QStringLiteral("DATA001"));

    // The most recent entry is the open league: nothing to do.
    EXPECT_EQ(OpenRecentLeague(t.session(), league, 0), OpenLeagueResult::Opened);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));

    t.prompter.Expect(
        QStringLiteral("This league is longer present! Please select a different league."),
        Answer::Ok, QStringLiteral("Open"));
    // The entry for the missing folder shows a message and leaves both the open league and the
    // list as they were.
    EXPECT_EQ(OpenRecentLeague(t.session(), league, 2), OpenLeagueResult::Nothing);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));
    EXPECT_EQ(s.RecentLeagues.size(), 3); // the entry stays until a delete or re-read
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(MainCommandsTest, NewLeaguesAreFreshOrCopiedAndDeletedLeaguesLeaveTheRecentList) {
    std::optional<ChosenLeague> pick;
    QStringList captions;
    const LeagueChooser choose = [&](const QString& caption) {
        captions << caption;
        return pick;
    };
    t.prompter.Expect(
        QStringLiteral("Set up for this league is incomplete. Don't forget to set "
                       "League Options, Scoring Tables, and Schedule at a later time!"));
    // With no leagues yet no copy question is asked: the first league becomes DATA001, opens and
    // enters the recent list, with a reminder that its setup is incomplete.
    const std::optional<QString> fresh = NewLeagueCommand(t.session(), league, choose, {});
    ASSERT_EQ(fresh, std::optional<QString>(QStringLiteral("DATA001")));
    EXPECT_TRUE(league.IsOpen());
    EXPECT_EQ(t.session().LeagueNames, QStringList{QStringLiteral("DATA001")});
    EXPECT_EQ(t.session().Settings.RecentLeagues.at(0).Folder, QStringLiteral("DATA001"));

    // Copying: the question, then the chooser; Cancel at the question stops.
    const QString copyQuestion =
        QStringLiteral("Do you wish to copy setup information from an existing league?");
    t.prompter.Expect(copyQuestion, Answer::Cancel, QStringLiteral("New League"));
    // Cancel at the copy question creates nothing and never calls the chooser, as the single
    // caption checked below shows.
    EXPECT_FALSE(NewLeagueCommand(t.session(), league, choose, {}));
    pick = ChosenLeague{QStringLiteral("DATA001"), QStringLiteral("DATA001")};
    // Yes leads to the chooser captioned Copy Existing League; copying DATA001 creates and opens
    // DATA002.
    t.prompter.Expect(copyQuestion, Answer::Yes)
        .Expect(QStringLiteral("Congratulations, you have successfully set up league DATA002"));
    EXPECT_EQ(NewLeagueCommand(t.session(), league, choose, {}),
              std::optional<QString>(QStringLiteral("DATA002")));
    EXPECT_EQ(captions, QStringList{QStringLiteral("Copy Existing League")});
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA002"));

    pick = ChosenLeague{QStringLiteral("DATA002"), QStringLiteral("DATA002")};
    t.prompter
        .Expect(QStringLiteral("Are you certain you wish to delete league DATA002??"), Answer::Yes)
        .Expect(QStringLiteral("League DATA002 has been deleted."));
    // Deleting the open DATA002 after confirmation closes it, removes its folder and drops it from
    // the recent list.
    EXPECT_TRUE(DeleteLeagueCommand(t.session(), league, choose));
    EXPECT_FALSE(league.IsOpen());
    EXPECT_FALSE(QDir(t.PathOf(QStringLiteral("DATA002"))).exists());
    ASSERT_EQ(t.session().Settings.RecentLeagues.size(), 1);
    EXPECT_EQ(t.session().Settings.RecentLeagues.at(0).Folder, QStringLiteral("DATA001"));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(MainCommandsTest, DeleteWithNoLeagueSaysSo) {
    t.prompter.Expect(QStringLiteral("There are no leagues present to delete!"));
    // The chooser fails the test if called, since with no leagues the command must stop at its
    // message.
    EXPECT_FALSE(DeleteLeagueCommand(t.session(), league, [](const QString&) {
        ADD_FAILURE() << "no chooser without leagues";
        return std::optional<ChosenLeague>();
    }));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(MainCommandsTest, SeveralLeaguesAreWorkedOnOneByOneAndTheOpenOneComesBack) {
    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    MakeLeague(QStringLiteral("DATA002"), QStringLiteral("Monday League"));
    MakeLeague(QStringLiteral("DATA003"), QStringLiteral("Gone League"));
    t.session().SelectedLeagueFolder = QStringLiteral("DATA002");
    ASSERT_TRUE(league.OpenTeamFile());
    // A picked league whose team file went away after it was picked.
    ASSERT_TRUE(QFile::remove(t.PathOf(QStringLiteral("DATA003/KVLTEAM.DAT"))));

    QStringList worked;
    QStringList shown;
    // Leagues are worked on in the picked order; DATA003 fails to open, so it gets no status text
    // and no work but counts as a problem.
    const LeagueRunOutcome outcome = ForEachPickedLeague(
        t.session(), league,
        {{QStringLiteral("Sunday League"), QStringLiteral("DATA001")},
         {QStringLiteral("Gone League"), QStringLiteral("DATA003")},
         {QStringLiteral("Monday League"), QStringLiteral("DATA002")}},
        [&](League& open) {
            worked << open.Options.LeagueName.trimmed();
            // The work reports failure for Monday League, so Monday counts as both processed and a
            // problem.
            return open.Options.LeagueName.trimmed() != QStringLiteral("Monday League");
        },
        [&](const QString& text) { shown << text; });
    EXPECT_EQ(worked,
              (QStringList{QStringLiteral("Sunday League"), QStringLiteral("Monday League")}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Now processing Sunday League"),
                                  QStringLiteral("Now processing Monday League")}));
    EXPECT_EQ(outcome.Processed, 2);
    EXPECT_EQ(outcome.Problems, 2); // the one that would not open, the one whose work failed
    // The league open before the run, DATA002, is open again afterwards.
    EXPECT_TRUE(league.IsOpen());
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA002"));
}

TEST_F(MainCommandsTest, ThePlayerFileBackupIsReplacedWholeOrNotAtAll) {
    // With no NFLROSTR.DAT there is nothing to copy: the backup fails and one error is reported.
    EXPECT_FALSE(BackupPlayerFile(t.session())); // nothing to copy yet
    EXPECT_EQ(t.errors.reports.size(), 1);
    QFile backup(t.PathOf(QStringLiteral("NFLROSTR.BKP")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("the old backup");
    backup.close();
    EXPECT_FALSE(QFile::exists(t.PathOf(QStringLiteral("NFLROSTR.DAT"))));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("the old backup"));
    backup.close();

    QFile players(t.PathOf(QStringLiteral("NFLROSTR.DAT")));
    ASSERT_TRUE(players.open(QIODevice::WriteOnly));
    // A 3 MiB roster file (3 << 20 = 3,145,728 bytes) must replace the old backup's content
    // completely.
    players.write(QByteArray(3 << 20, 'p'));
    players.close();
    ASSERT_TRUE(BackupPlayerFile(t.session()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray(3 << 20, 'p'));
}

TEST(UpdateCheck, ANewerVersionIsAnnounced) {
    const struct {
        const char* versionDat;
        const char* shown;
    } cases[] = {
        {"1.00.0005 1234567", "A newer version is available! (1.00.0005)"},
        {"1.02.0000.4411223", "A newer version is available! (1.02.0000)"},
        {"1.00.0003 1234567", ""}, // the same version
        {"1.00.0002 1234567", ""}, // ours is newer
        {"2.00.0000 1234567", ""}, // another major version
        {"1.00.0005", ""},         // too short to be a version file
        {"<html>error</html>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewerVersionText(QString::fromLatin1(c.versionDat), 1, 0, 3),
                  QString::fromLatin1(c.shown))
            << c.versionDat;
    }
}

TEST_F(MainCommandsTest, RostersComeBackFromTheDraftPicks) {
    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"), 4);
    t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
    ASSERT_TRUE(league.OpenTeamFile());
    league.Options.DraftType = 0;
    league.Options.DraftRounds = 31; // more rounds than a record holds
    for (int round = 1; round <= DraftRecord::Rounds; ++round) {
        for (int pick = 1; pick <= 4; ++pick) {
            // Team 1 owns picks 1 and 4 of each round and teams 2 and 3 their own; each player
            // number is round * 10 + pick, so round 15 pick 4 is 154.
            league.Draft.SetDraft(round, pick, DraftRecord::Owner, pick == 4 ? 1 : pick);
            league.Draft.SetDraft(round, pick, DraftRecord::Player, round * 10 + pick);
        }
    }
    league.Draft.SetDraft(1, 2, DraftRecord::Player, 0); // a pick never made
    TeamRecord before;
    ASSERT_TRUE(league.GetRecord(3, before));
    // A stray key at Rosters[5][29] that the restore must overwrite.
    before.Rosters[5][29].RecordKey = QStringLiteral("0999");
    ASSERT_TRUE(league.PutRecord(3, before));

    t.prompter.Expect(QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                      Answer::No, QStringLiteral("Roster Reload"));
    // Answering No restores nothing, and the question defaults to No.
    EXPECT_FALSE(RestoreRostersFromDraft(t.session(), league));
    EXPECT_EQ(t.prompter.Messages().back().DefaultButton, std::optional<Answer>(Answer::No));

    // DataChanged is cleared so the next check shows that the restore itself sets it.
    t.session().DataChanged = false;
    t.prompter
        .Expect(QStringLiteral("Request to reload rosters from original draft. Proceed?"),
                Answer::Yes)
        .Expect(QStringLiteral("Rosters have been restored to original draft picks."), Answer::Ok,
                QStringLiteral("Roster Reload"));
    ASSERT_TRUE(RestoreRostersFromDraft(t.session(), league));
    EXPECT_TRUE(t.session().DataChanged);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();

    TeamRecord one;
    TeamRecord two;
    TeamRecord three;
    ASSERT_TRUE(league.GetRecord(1, one));
    ASSERT_TRUE(league.GetRecord(2, two));
    ASSERT_TRUE(league.GetRecord(3, three));
    // Team 1 owns picks 1 and 4 of every round: 60 picks, 30 slots.
    EXPECT_EQ(one.Rosters[0][0].RecordKey, QStringLiteral("0011"));
    EXPECT_EQ(one.Rosters[0][1].RecordKey, QStringLiteral("0014"));
    // Slot 29 holds team 1's thirtieth pick, round 15 pick 4; later picks find no slot.
    EXPECT_EQ(one.Rosters[20][29].RecordKey, QStringLiteral("0154"));
    // Team 2's first pick was never made: its slots start with round 2.
    EXPECT_EQ(two.Rosters[0][0].RecordKey, QStringLiteral("0022"));
    // Rounds 2-30 give 29 picks for slots 0-28, so round 30 is the last one read even with 31
    // draft rounds, and slot 29 stays empty.
    EXPECT_EQ(two.Rosters[0][28].RecordKey, QStringLiteral("0302"));
    EXPECT_TRUE(two.Rosters[0][29].IsEmpty());
    // Team 3's thirtieth pick, round 30 pick 3, replaces the stray 0999.
    EXPECT_EQ(three.Rosters[5][29].RecordKey, QStringLiteral("0303"));
}

TEST_F(MainCommandsTest, TheBackupReminderAsksOnlyWhenDataChanged) {
    ProgramSettings& s = t.session().Settings;
    s.BackupReminder = true;
    t.session().DataChanged = false;
    // The reminder is on but nothing changed, so closing goes ahead without a prompt.
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::Close);

    t.session().DataChanged = true;
    const QString text = QStringLiteral(
        "Information has changed and should be backed up. Perform a backup now?\n\nTo turn off "
        "the backup reminder, go to System Options.");
    t.prompter.Expect(text, Answer::Yes, QStringLiteral("Backup Reminder"))
        .Expect(text, Answer::No)
        .Expect(text, Answer::Cancel);
    // Yes, No and Cancel map to backing up then closing, closing, and staying open.
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::BackupThenClose);
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::Close);
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::StayOpen);

    s.BackupReminder = false;
    // With the reminder off, changed data closes without asking.
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::Close);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(MainCommandsTest, TheUpdaterIsToldOurVersion) {
    ASSERT_TRUE(WriteCurrentVersionFile(t.session()));
    QFile f(t.PathOf(QStringLiteral("CurrentVersion.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds exactly the version and a CRLF, which ParseCurrentVersion strips off again.
    EXPECT_EQ(f.readAll(), QStringLiteral("%1.%2.%3\r\n")
                               .arg(KVL_VERSION_MAJOR)
                               .arg(KVL_VERSION_MINOR)
                               .arg(KVL_VERSION_PATCH)
                               .toLatin1());
}

} // namespace
} // namespace kvl
