#include "nfl/nfl_tables.h"
#include "nfl/ui/team_info_screen.h"
#include "program/program_settings.h"
#include "support/ui/screen_harness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace kvl::test {

namespace {

// Cancel shows this text when there are changes: No keeps the screen open, Yes closes it.
const QString kDiscard = QStringLiteral("Are you sure you wish to discard changes?");

// A program folder with its settings file read, a short team schedule file
// (Arizona with a Sunday night game, Atlanta without) and no pictures.
struct Program {
    // qFatal stops the whole run, since no test here can work without the settings and schedule
    // files.
    Program() {
        if (!EnsureSettingsFile(t.session())) {
            qFatal("settings file not written");
        }
        ReadIni(t.session());
        QFile file(t.PathOf(QString::fromLatin1(TeamScheduleFileName)));
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("schedule file not written");
        }
        // Only the first team's second game carries the trailing asterisk, and the tests expect
        // the Sunday night note only for that team; the second team's block is the last text in
        // the file.
        file.write("Arizona Cardinals         2022 Schedule\r\n"
                   "  1   Sep. 11th  Kansas City Chiefs\r\n"
                   "  2   Sep. 18th  at Las Vegas Raiders *\r\n"
                   "\r\n"
                   "Atlanta Falcons           2022 Schedule\r\n"
                   "  1   Sep. 11th  New Orleans Saints\r\n");
    }
    Session& s() { return t.session(); }
    // Line n of KVLW.INI as written, without its line end.
    QByteArray FileLine(int n) {
        QFile file(t.PathOf(QString::fromLatin1(kSettingsFileName)));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // Lines are counted from 1; value returns an empty array when the file has fewer lines, so
        // a missing line compares as empty instead of failing.
        QByteArray line = file.readAll().split('\n').value(n - 1);
        // The settings file uses CR LF, so splitting on LF leaves a CR to chop.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        return line;
    }
    // Parses the whole bye setting, changes one team by its index in table order, and writes the
    // text back to the session only; the file on disk is untouched.
    void SetBye(int team, int week) {
        ByeWeeks byes = ReadByeWeekSetting(s().Settings.ByeWeek);
        byes.Week[std::size_t(team)] = week;
        s().Settings.ByeWeek = ByeWeekSettingText(byes);
    }
    TestSession t;
};

// Collects the list's texts in display order so whole lists can be compared at once.
QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    return items;
}

// Creates the folder first because QImage::save does not, and it does not exist in a fresh program
// folder.
void SavePicture(const QString& path, Qt::GlobalColor colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "BMP");
}

} // namespace

class TeamInfoScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsEachTeamsByeScheduleAndPicture() {
        Program p;
        p.SetBye(0, 13);
        p.SetBye(1, 9);
        // Week 0 yields a label with the date part empty, as checked for the third team below.
        p.SetBye(2, 0);
        // The picture is found whatever the case of its folder and name.
        SavePicture(p.t.PathOf(QStringLiteral("nflbg/atl.BMP")), Qt::red);
        TeamInfoScreen screen(p.s(), QStringLiteral("Demo League"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("NFL Team Information  (Demo League)"));
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cboTeam"));
        auto* bye = Control<QSlider>(&screen, QStringLiteral("sldBye"));
        auto* label = Control<QLabel>(&screen, QStringLiteral("lblBye"));
        auto* schedule = Control<QListWidget>(&screen, QStringLiteral("lstTeamSchedule"));
        QVERIFY(team && bye && label && schedule);
        // The combo follows the team table order: 32 entries, the last equal to NflTeamTable(31).
        QCOMPARE(team->count(), 32);
        QCOMPARE(team->itemText(31), NflTeamTable(31));
        QCOMPARE(bye->minimum(), 0);
        // The slider spans 0 to 17; a stored week above 17 is handled in
        // aByeWeekBeyondTheSliderSurvivesViewing.
        QCOMPARE(bye->maximum(), 17);

        // Arizona: no picture yet, a Sunday night game, so the note.
        QCOMPARE(team->currentIndex(), 0);
        QVERIFY(screen.TeamPicture().isNull());
        QCOMPARE(bye->value(), 13);
        // The label joins the week number and its date text with two spaces.
        QCOMPARE(label->text(), QStringLiteral("NFL Bye Week # 13  Dec. 4th"));
        QCOMPARE(Items(schedule), (QStringList{"  1   Sep. 11th  Kansas City Chiefs",
                                               "  2   Sep. 18th  at Las Vegas Raiders *", "",
                                               QString::fromLatin1(SundayNightNote)}));

        // Atlanta: its picture, no note, the file's last line ends the list.
        team->setCurrentIndex(1);
        QCOMPARE(screen.TeamPicture().toImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(bye->value(), 9);
        QCOMPARE(label->text(), QStringLiteral("NFL Bye Week # 9  Nov. 6th"));
        QCOMPARE(Items(schedule), QStringList{"  1   Sep. 11th  New Orleans Saints"});

        // Baltimore: no schedule; no picture, so Atlanta's stays behind it.
        team->setCurrentIndex(2);
        QCOMPARE(Items(schedule), QStringList{QString::fromLatin1(ScheduleNotFound)});
        QVERIFY(!screen.TeamPicture().isNull());
        QCOMPARE(label->text(), QStringLiteral("NFL Bye Week # 0  "));

        // Choosing teams changed nothing.
        QVERIFY(!screen.IsChanged());
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
    }

    void missingScheduleFileSaysNotFoundForEveryTeam() {
        Program p;
        // remove must succeed, which proves the fixture wrote the file.
        QVERIFY(QFile::remove(p.t.PathOf(QString::fromLatin1(TeamScheduleFileName))));
        TeamInfoScreen screen(p.s(), QString());
        // An empty league name still gets its parentheses in the title.
        QCOMPARE(screen.windowTitle(), QStringLiteral("NFL Team Information  ()"));
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cboTeam"));
        auto* schedule = Control<QListWidget>(&screen, QStringLiteral("lstTeamSchedule"));
        // Checks the first, a middle and the last team index.
        for (int i : {0, 17, 31}) {
            team->setCurrentIndex(i);
            QCOMPARE(Items(schedule), QStringList{QString::fromLatin1(ScheduleNotFound)});
        }
    }

    void okWritesTheMovedByeWeeks() {
        Program p;
        // Taken before the screen opens so the expected line is built from the same starting byes.
        const QString before = p.s().Settings.ByeWeek;
        TeamInfoScreen screen(p.s(), QString());
        // Shown so that closing on OK can be observed through isVisible.
        screen.show();
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cboTeam"));
        auto* bye = Control<QSlider>(&screen, QStringLiteral("sldBye"));
        team->setCurrentIndex(FindNflTeam(QStringLiteral("GB")));
        // Slider moves apply to the selected team, so the team is chosen first.
        bye->setValue(5);
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblBye"))->text(),
                 QStringLiteral("NFL Bye Week # 5  Oct. 9th"));
        team->setCurrentIndex(FindNflTeam(QStringLiteral("WAS")));
        bye->setValue(0);
        QVERIFY(screen.IsChanged());
        ByeWeeks expected = ReadByeWeekSetting(before);
        expected.Week[std::size_t(FindNflTeam(QStringLiteral("GB")))] = 5;
        expected.Week[std::size_t(FindNflTeam(QStringLiteral("WAS")))] = 0;
        const QString line = ByeWeekSettingText(expected);
        // Guards against passing trivially if the new byes happened to equal the old setting.
        QVERIFY(line != before);
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(!screen.isVisible());
        QCOMPARE(p.s().Settings.ByeWeek, line);
        QCOMPARE(p.FileLine(25), line.toLatin1());
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
    }

    void cancelPutsBackTheByeWeeksAndNothingElse() {
        Program p;
        const QString before = p.s().Settings.ByeWeek;
        // Compared after Cancel to show the file was not rewritten.
        const QByteArray fileBefore = p.FileLine(25);
        // Held in memory only, as after Open League: Cancel must not lose it.
        p.s().Settings.RecentLeagues = {{QStringLiteral("Second"), QStringLiteral("DATA002")},
                                        {QStringLiteral("First"), QStringLiteral("DATA001")}};
        TeamInfoScreen screen(p.s(), QString());
        screen.show();
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cboTeam"));
        auto* bye = Control<QSlider>(&screen, QStringLiteral("sldBye"));
        // Team 0 gets week 3, then team 20 gets week 16; both reach the session setting before any
        // button is pressed.
        bye->setValue(3);
        team->setCurrentIndex(20);
        bye->setValue(16);
        QCOMPARE(ReadByeWeekSetting(p.s().Settings.ByeWeek).Week[0], 3);
        QCOMPARE(ReadByeWeekSetting(p.s().Settings.ByeWeek).Week[20], 16);

        // No keeps the screen open with the changes.
        p.t.prompter.Expect(kDiscard, Answer::No);
        Control<QPushButton>(&screen, QStringLiteral("cmdCancel"))->click();
        QVERIFY(screen.isVisible());
        QCOMPARE(ReadByeWeekSetting(p.s().Settings.ByeWeek).Week[20], 16);

        p.t.prompter.Expect(kDiscard, Answer::Yes);
        Control<QPushButton>(&screen, QStringLiteral("cmdCancel"))->click();
        QVERIFY(!screen.isVisible());
        // Yes restores the bye setting as it was when the screen opened, while RecentLeagues keeps
        // the in-memory value set after reading: only the byes are put back, not the whole file.
        QCOMPARE(p.s().Settings.ByeWeek, before);
        QCOMPARE(p.s().Settings.RecentLeagues.size(), 2);
        QCOMPARE(p.s().Settings.RecentLeagues[0].Folder, QStringLiteral("DATA002"));
        QCOMPARE(p.FileLine(25), fileBefore);
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
    }

    void aByeWeekBeyondTheSliderSurvivesViewing() {
        Program p;
        // 19 is above the slider's maximum of 17.
        p.SetBye(3, 19);
        TeamInfoScreen screen(p.s(), QString());
        screen.show();
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cboTeam"));
        auto* bye = Control<QSlider>(&screen, QStringLiteral("sldBye"));
        team->setCurrentIndex(3);
        // The slider is clamped to 17 while the label still shows the stored 19, and viewing alone
        // marks nothing changed.
        QCOMPARE(bye->value(), 17);
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblBye"))->text(),
                 QStringLiteral("NFL Bye Week # 19  Jan. 15th"));
        QVERIFY(!screen.IsChanged());
        // Another team's change is saved; the viewed team keeps its week.
        team->setCurrentIndex(4);
        bye->setValue(7);
        // Returning to team 3 moves the slider to 17 again without storing 17 over 19.
        team->setCurrentIndex(3);
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        const ByeWeeks written = ReadByeWeekSetting(QString::fromLatin1(p.FileLine(25)));
        QCOMPARE(written.Week[3], 19);
        QCOMPARE(written.Week[4], 7);

        // Moving the slider is what changes it.
        TeamInfoScreen again(p.s(), QString());
        again.show();
        Control<QComboBox>(&again, QStringLiteral("cboTeam"))->setCurrentIndex(3);
        Control<QSlider>(&again, QStringLiteral("sldBye"))->setValue(12);
        Control<QPushButton>(&again, QStringLiteral("cmdOK"))->click();
        QCOMPARE(ReadByeWeekSetting(QString::fromLatin1(p.FileLine(25))).Week[3], 12);
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
    }

    void webButtonOpensTheTeamsAddress() {
        Program p;
        TeamInfoScreen screen(p.s(), QString());
        auto* team = Control<QComboBox>(&screen, QStringLiteral("cboTeam"));
        auto* web = Control<QPushButton>(&screen, QStringLiteral("cmdWeb"));
        team->setCurrentIndex(FindNflTeam(QStringLiteral("SF")));
        web->click();
        // processes.opened records each address passed to the launcher, in order.
        QCOMPARE(p.t.processes.opened,
                 QStringList{NflTeamWebAddress(FindNflTeam(QStringLiteral("SF")))});
        QVERIFY(p.t.processes.opened[0].startsWith(u"https://"_qs));

        // With no browser to take it, the user is told.
        p.t.processes.openWorks = false;
        team->setCurrentIndex(0);
        p.t.prompter.Expect(QStringLiteral("No web browser could be started for ") +
                            NflTeamWebAddress(0) +
                            QStringLiteral(". Open the address in a browser yourself."));
        web->click();
        QCOMPARE(p.t.processes.opened.size(), 2);
        // The web button never marks the screen changed.
        QVERIFY(!screen.IsChanged());
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(TeamInfoScreenTest);

} // namespace kvl::test

#include "team_info_screen_test.moc"
