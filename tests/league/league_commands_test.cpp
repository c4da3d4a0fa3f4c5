/*
 * Drives the league menu commands end to end against a temporary session whose prompter replays
 * scripted answers. Each test queues with Expect the exact message texts, answers and captions it
 * expects, runs a command, then checks the result along with the session's open folder, league
 * list and recent-league list. The fixture's MakeLeague builds real league folders on disk, so the
 * commands have real leagues to count, choose and open. Choosers are lambdas that record their
 * calls and captions and return a preset pick; an empty pick stands for backing out. Most tests
 * end by checking Done, which fails if any queued message was never shown.
 */
#include "league/backup_reminder.h"
#include "league/league.h"
#include "league/league_checks.h"
#include "league/league_lifecycle.h"
#include "league/multi_league_run.h"
#include "league/new_league.h"
#include "program/recent_leagues.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kvl {
namespace {

// Shares one test session and one League bound to it. The League starts with no league open, and
// each test opens one itself or through a command.
class LeagueCommandsTest : public testing::Test {
protected:
    // A league in DATAnnn named `name`, closed again.
    void MakeLeague(const QString& folder, const QString& name, int teams = 8) {
        // mkdir fails if the folder already exists, so each folder name can be made only once per
        // test.
        ASSERT_TRUE(QDir(t.Folder()).mkdir(folder));
        ASSERT_TRUE(CreateTeamFile(t.Folder(), folder, t.errors));
        // OpenTeamFile opens whatever SelectedLeagueFolder names, so the selection has to be set
        // before the call.
        t.session().SelectedLeagueFolder = folder;
        ASSERT_TRUE(league.OpenTeamFile());
        league.Options.LeagueName = name;
        league.Options.NumberOfTeams = int16_t(teams);
        ASSERT_TRUE(league.WriteLeagueOptions());
        league.CloseTeamFile();
        // Rescans the data folder so the session's league list holds the new folder for the
        // commands that run next.
        FindAllLeagues(t.session());
    }

    test::TestSession t;
    // Declared after t because members are built in declaration order and the League takes t's
    // session.
    League league{t.session()};
};

TEST_F(LeagueCommandsTest, CommandsNeedAnOpenLeagueAndAWeekToPlay) {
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
    // Each command group has its own wording. Setup gets no hint about opening the last league
    // automatically, while the other two do.
    for (const auto& c : cases) {
        t.prompter.Expect(QString::fromLatin1(c.text), Answer::Ok, QStringLiteral("Korvella"));
        // With no league open, every group is refused.
        EXPECT_FALSE(CheckLeagueOpen(t.session(), league, c.group));
    }
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
    // Only the first message's icon is checked; the test expects it to be shown as an error.
    EXPECT_EQ(t.prompter.Messages().at(0).Icon, MessageIcon::Error);

    // MakeLeague leaves the league closed, so it is selected and opened again before the open
    // check can pass.
    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
    ASSERT_TRUE(league.OpenTeamFile());
    EXPECT_TRUE(CheckLeagueOpen(t.session(), league, CommandGroup::Reports));
    // A freshly made league's current week lies inside the season, so no message is queued or
    // shown.
    EXPECT_TRUE(CheckSeasonNotOver(t.session(), league));
    // 99 is past the 21 weeks the message names, so the check refuses the command.
    league.Options.CurrentWeek = 99;
    t.prompter.Expect(QStringLiteral("This league is at the end of the season (maximum weeks is "
                                     "21). This function can not be used unless the current week "
                                     "number is set back."),
                      Answer::Ok, QStringLiteral("End Of Season"));
    EXPECT_FALSE(CheckSeasonNotOver(t.session(), league));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(LeagueCommandsTest, OpenLeagueWithNoneOneOrSeveralLeagues) {
    int chooserCalls = 0;
    std::optional<ChosenLeague> pick;
    // Counts its calls so the test can tell which runs needed a choice. Returns whatever pick
    // holds at that moment; an empty pick means the user backed out.
    const LeagueChooser choose = [&](const QString& caption) {
        ++chooserCalls;
        EXPECT_EQ(caption, QStringLiteral("Open League"));
        return pick;
    };

    // With no league folder at all, the command offers to create one instead of choosing. Yes is
    // handed back to the caller as NewLeagueWanted.
    t.prompter.Expect(
        QStringLiteral("There are no leagues present - do you wish to add a new league now?."),
        Answer::Yes);
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::NewLeagueWanted);

    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    // A single league is opened after a notice, without calling the chooser.
    t.prompter.Expect(QStringLiteral("The only league present will now be opened."));
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Opened);
    EXPECT_TRUE(league.IsOpen());
    // Opening records the league at the front of the recent list.
    ASSERT_EQ(t.session().Settings.RecentLeagues.size(), 1);
    EXPECT_EQ(t.session().Settings.RecentLeagues[0].Folder, QStringLiteral("DATA001"));

    // Asking again while that same league is open opens nothing.
    t.prompter.Expect(QStringLiteral("The only league set up is already open."));
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Nothing);
    EXPECT_TRUE(league.IsOpen());

    league.CloseTeamFile();
    MakeLeague(QStringLiteral("DATA002"), QStringLiteral("Monday League"));
    // With two leagues the chooser is called. Its empty pick leaves the result at Nothing.
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Nothing);
    pick = ChosenLeague{QStringLiteral("Monday League"), QStringLiteral("DATA002")};
    EXPECT_EQ(OpenLeagueCommand(t.session(), league, choose), OpenLeagueResult::Opened);
    // Two calls, both from the two-league runs; the no-league and single-league runs never reach
    // the chooser.
    EXPECT_EQ(chooserCalls, 2);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA002"));
    // The newly opened league moves to the front of the recent list.
    EXPECT_EQ(t.session().Settings.RecentLeagues[0].Name, QStringLiteral("Monday League"));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(LeagueCommandsTest, RecentEntriesOpenTheirLeagueUnlessItIsGone) {
    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    MakeLeague(QStringLiteral("DATA002"), QStringLiteral("Monday League"));
    ProgramSettings& s = t.session().Settings;
    // Newest first. The third entry names a folder that was never made.
    s.RecentLeagues = {{QStringLiteral("Monday League"), QStringLiteral("DATA002")},
                       {QStringLiteral("Sunday League"), QStringLiteral("DATA001")},
                       {QStringLiteral("Gone League"), QStringLiteral("DATA009")}};

    // Index 1 is the Sunday entry. Opening it also moves it to the front, which the next check
    // confirms.
    EXPECT_EQ(OpenRecentLeague(t.session(), league, 1), OpenLeagueResult::Opened);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));
    EXPECT_EQ(s.RecentLeagues[0].Folder, QStringLiteral("DATA001"));

    // The most recent entry is the open league: nothing to do.
    EXPECT_EQ(OpenRecentLeague(t.session(), league, 0), OpenLeagueResult::Opened);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));

    // An entry whose folder is missing shows a message and leaves the open league in place.
    t.prompter.Expect(
        QStringLiteral("This league is longer present! Please select a different league."),
        Answer::Ok, QStringLiteral("Open"));
    EXPECT_EQ(OpenRecentLeague(t.session(), league, 2), OpenLeagueResult::Nothing);
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA001"));
    EXPECT_EQ(s.RecentLeagues.size(), 3); // the entry stays until a delete or re-read
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(LeagueCommandsTest, NewLeaguesAreFreshOrCopiedAndDeletedLeaguesLeaveTheRecentList) {
    std::optional<ChosenLeague> pick;
    QStringList captions;
    // Records each caption so the test can tell which runs asked for a league.
    const LeagueChooser choose = [&](const QString& caption) {
        captions << caption;
        return pick;
    };
    // With no league yet there is nothing to copy. The first new league is made fresh, opened, and
    // followed by a reminder that setup is incomplete.
    t.prompter.Expect(
        QStringLiteral("Set up for this league is incomplete. Don't forget to set "
                       "League Options, Scoring Tables, and Schedule at a later time!"));
    const std::optional<QString> fresh = NewLeagueCommand(t.session(), league, choose, {});
    // Folder numbering starts at DATA001.
    ASSERT_EQ(fresh, std::optional<QString>(QStringLiteral("DATA001")));
    EXPECT_TRUE(league.IsOpen());
    EXPECT_EQ(t.session().LeagueNames, QStringList{QStringLiteral("DATA001")});
    EXPECT_EQ(t.session().Settings.RecentLeagues.at(0).Folder, QStringLiteral("DATA001"));

    // Copying: the question, then the chooser; Cancel at the question stops.
    const QString copyQuestion =
        QStringLiteral("Do you wish to copy setup information from an existing league?");
    // Cancel at the copy question creates nothing and reaches no chooser.
    t.prompter.Expect(copyQuestion, Answer::Cancel, QStringLiteral("New League"));
    EXPECT_FALSE(NewLeagueCommand(t.session(), league, choose, {}));
    // The pick names DATA001 both as label and as folder; it is the copy source for the next run.
    pick = ChosenLeague{QStringLiteral("DATA001"), QStringLiteral("DATA001")};
    t.prompter.Expect(copyQuestion, Answer::Yes)
        .Expect(QStringLiteral("Congratulations, you have successfully set up league DATA002"));
    EXPECT_EQ(NewLeagueCommand(t.session(), league, choose, {}),
              std::optional<QString>(QStringLiteral("DATA002")));
    // Exactly one chooser call across all three runs: only the Yes answer led to it.
    EXPECT_EQ(captions, QStringList{QStringLiteral("Copy Existing League")});
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA002"));

    // The delete command takes its target from the chooser and asks for confirmation first.
    pick = ChosenLeague{QStringLiteral("DATA002"), QStringLiteral("DATA002")};
    t.prompter
        .Expect(QStringLiteral("Are you certain you wish to delete league DATA002??"), Answer::Yes)
        .Expect(QStringLiteral("League DATA002 has been deleted."));
    // Deleting the open league closes it, removes its folder and drops it from the recent list,
    // leaving DATA001 as the only entry.
    EXPECT_TRUE(DeleteLeagueCommand(t.session(), league, choose));
    EXPECT_FALSE(league.IsOpen());
    EXPECT_FALSE(QDir(t.PathOf(QStringLiteral("DATA002"))).exists());
    ASSERT_EQ(t.session().Settings.RecentLeagues.size(), 1);
    EXPECT_EQ(t.session().Settings.RecentLeagues.at(0).Folder, QStringLiteral("DATA001"));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(LeagueCommandsTest, DeleteWithNoLeagueSaysSo) {
    t.prompter.Expect(QStringLiteral("There are no leagues present to delete!"));
    // With no league present, only the message is shown; reaching the chooser would fail the test.
    EXPECT_FALSE(DeleteLeagueCommand(t.session(), league, [](const QString&) {
        ADD_FAILURE() << "no chooser without leagues";
        return std::optional<ChosenLeague>();
    }));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST_F(LeagueCommandsTest, SeveralLeaguesAreWorkedOnOneByOneAndTheOpenOneComesBack) {
    MakeLeague(QStringLiteral("DATA001"), QStringLiteral("Sunday League"));
    MakeLeague(QStringLiteral("DATA002"), QStringLiteral("Monday League"));
    MakeLeague(QStringLiteral("DATA003"), QStringLiteral("Gone League"));
    // DATA002 is open before the run, and the test expects it to be open again afterwards.
    t.session().SelectedLeagueFolder = QStringLiteral("DATA002");
    ASSERT_TRUE(league.OpenTeamFile());
    // A picked league whose team file went away after it was picked.
    ASSERT_TRUE(QFile::remove(t.PathOf(QStringLiteral("DATA003/KVLTEAM.DAT"))));

    QStringList worked;
    QStringList shown;
    // Visits the picks in the given order, opening each one and calling the work lambda on the
    // open league. The show callback gets one progress line for each league that opened.
    const LeagueRunOutcome outcome = ForEachPickedLeague(
        t.session(), league,
        {{QStringLiteral("Sunday League"), QStringLiteral("DATA001")},
         {QStringLiteral("Gone League"), QStringLiteral("DATA003")},
         {QStringLiteral("Monday League"), QStringLiteral("DATA002")}},
        [&](League& open) {
            worked << open.Options.LeagueName.trimmed();
            // The work reports failure for Monday League, so the run counts a problem for it.
            return open.Options.LeagueName.trimmed() != QStringLiteral("Monday League");
        },
        [&](const QString& text) { shown << text; });
    // Gone League reaches neither the work nor the progress callback, because its team file is
    // missing.
    EXPECT_EQ(worked,
              (QStringList{QStringLiteral("Sunday League"), QStringLiteral("Monday League")}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Now processing Sunday League"),
                                  QStringLiteral("Now processing Monday League")}));
    // Processed counts the leagues whose work ran, including the one whose work failed.
    EXPECT_EQ(outcome.Processed, 2);
    EXPECT_EQ(outcome.Problems, 2); // the one that would not open, the one whose work failed
    // The league that was open at the start is open again at the end.
    EXPECT_TRUE(league.IsOpen());
    EXPECT_EQ(t.session().CurrentLeagueFolder, QStringLiteral("DATA002"));
}

TEST_F(LeagueCommandsTest, TheBackupReminderAsksOnlyWhenDataChanged) {
    ProgramSettings& s = t.session().Settings;
    s.BackupReminder = true;
    t.session().DataChanged = false;
    // With the reminder on but nothing changed, closing goes ahead without a question.
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::Close);

    t.session().DataChanged = true;
    const QString text = QStringLiteral(
        "Information has changed and should be backed up. Perform a backup now?\n\nTo turn off "
        "the backup reminder, go to System Options.");
    // Three answers to the same question are queued; the next three calls take them in order.
    t.prompter.Expect(text, Answer::Yes, QStringLiteral("Backup Reminder"))
        .Expect(text, Answer::No)
        .Expect(text, Answer::Cancel);
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::BackupThenClose);
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::Close);
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::StayOpen);

    s.BackupReminder = false;
    // With the reminder turned off, no question is asked even though data has changed.
    EXPECT_EQ(AskBackupReminder(t.session()), ClosingChoice::Close);
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

} // namespace
} // namespace kvl
