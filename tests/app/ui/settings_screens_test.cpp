/*
 * Drives the System Options and User Preferences screens and checks list appearance across every
 * screen and dialog. Program gives each test a prepared program folder, settings read as at
 * start-up and an empty league; Desk adds the main window with all screens registered. Controls
 * are found by object name and clicked or typed into. Expected message boxes are announced to the
 * session's scripted prompter beforehand and checked with Done afterwards. Results are judged in
 * the in-memory settings, in single lines of the settings file and, for the mail password, in the
 * secret store. ListFaults compares every item view against what ScreenConventions asks.
 */
#include "app/ui/league_chooser.h"
#include "app/ui/main_window.h"
#include "app/ui/preferences_screen.h"
#include "app/ui/program_screens.h"
#include "app/ui/system_options_screen.h"
#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "platform/ui/colour_button.h"
#include "platform/ui/list_appearance.h"
#include "platform/ui/wallpaper_panel.h"
#include "program/mail_settings.h"
#include "program/recent_leagues.h"
#include "season/ui/add_players_dialog.h"
#include "season/ui/reserve_order_dialog.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>

namespace kvl::test {

namespace {

// The exact prompts the screens are expected to raise, handed to the prompter's Expect.
const QString kMissingFields =
    QStringLiteral("Mail Server, From Display Name and From Email Address fields must be present "
                   "when using the direct email option!");
const QString kNoAt =
    QStringLiteral("Email does not contain an '@' symbol, this is not a valid email address.");
const QString kDiscard = QStringLiteral("Are you sure you wish to discard changes?");

// A program folder with its resource files (the built-in wallpapers among
// them) and a settings file read as at start-up.
struct Program {
    // A constructor cannot use QVERIFY, so a folder that cannot be prepared stops the whole run
    // with qFatal. ReadIni runs after EnsureSettingsFile so the session holds what the file says.
    Program() {
        QString why;
        if (!PrepareProgramFolder(t.Folder(), InstalledResourceFolder(), &why) ||
            !EnsureSettingsFile(t.session())) {
            qFatal("program folder not prepared: %s", qPrintable(why));
        }
        ReadIni(t.session());
    }
    Session& s() { return t.session(); }
    // An unreadable file gives an empty array, so comparisons against it fail instead of crashing.
    QByteArray SettingsBytes() {
        QFile file(t.PathOf(QString::fromLatin1(kSettingsFileName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The files of the program folder that hold `text`.
    QStringList FilesHolding(const QByteArray& text) {
        QStringList found;
        QDirIterator it(t.Folder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) {
                found << file.fileName();
            }
        }
        return found;
    }

    // Members are built in declaration order, so the session exists before league is constructed
    // from it.
    TestSession t;
    League league{t.session()};
};

// Focus tests need an active window. This returns false when the window does not become active
// within QTest's wait.
bool Activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Writes an 8x8 single-colour BMP. A failed save records a test failure, but QVERIFY only returns
// from this helper, so the caller carries on.
void SavePicture(const QString& path, Qt::GlobalColor colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

// Chooses palette entry `entry` from a colour button's menu.
void ChooseColour(QWidget* screen, int button, int entry) {
    // Colour buttons are named ctColorButtonN and their menu entries mnuColourN. Triggering the
    // entry's action has the same effect as choosing it from the menu.
    auto* colour = Control<ColourButton>(screen, QStringLiteral("ctColorButton%1").arg(button));
    QVERIFY(colour && colour->menu());
    QAction* action = colour->menu()->findChild<QAction*>(QStringLiteral("mnuColour%1").arg(entry));
    QVERIFY(action);
    action->trigger();
}

// What is wrong with the list controls of `window` against `c`; `checked`
// counts the lists looked at.
QStringList ListFaults(QWidget* window, const ScreenConventions& c, int& checked) {
    QStringList faults;
    // Header views are item views too, so they are skipped. isAncestorOf stops at window
    // boundaries, so views living in separate windows are not counted against this one.
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(list) || !window->isAncestorOf(list)) {
            continue;
        }
        ++checked;
        const QString name = window->objectName() + u'/' + list->objectName() + u'(' +
                             QString::fromLatin1(list->metaObject()->className()) + u')';
        auto fault = [&](const char* what) { faults << name + QStringLiteral(": ") + what; };
        const QPalette palette = list->palette();
        // Base, text and alternate-base colours must equal the stored colour values as converted
        // by ColourFromValue.
        if (palette.color(QPalette::Base) != ColourFromValue(c.ListBackColor)) {
            fault("background");
        }
        if (palette.color(QPalette::Text) != ColourFromValue(c.ListForeColor)) {
            fault("text colour");
        }
        if (palette.color(QPalette::AlternateBase) != ColourFromValue(c.ListShadeColor)) {
            fault("even-row colour");
        }
        if (list->alternatingRowColors() != c.ListAlternateShading) {
            fault("alternation");
        }
        if (list->font().bold() != c.ListFontBold) {
            fault("bold");
        }
        // The point size must match exactly, and the family must stay the application's, whatever
        // size and weight the settings give.
        if (list->font().pointSizeF() != c.ListFontSize) {
            fault("font size");
        }
        if (list->font().family() != QApplication::font().family()) {
            fault("font family");
        }
        // Grid lines are drawn by a GridLineDelegate whose two flags must match the settings. A
        // QTableView's built-in grid must be off, or lines would be drawn twice.
        auto* grid = qobject_cast<GridLineDelegate*>(list->itemDelegate());
        if (!grid || grid->Horizontal() != c.ListHorizontalLines ||
            grid->Vertical() != c.ListVerticalLines) {
            fault("grid lines");
        }
        if (auto* table = qobject_cast<QTableView*>(list); table && table->showGrid()) {
            fault("the table's own grid");
        }
        auto* tree = qobject_cast<QTreeView*>(list);
        // Tree headings must stay at 8 points whatever size the list font takes.
        if (tree && tree->header()->font().pointSizeF() != 8) {
            fault("heading size");
        }
    }
    return faults;
}

// List settings that differ from the defaults in every respect.
ScreenConventions UnusualLists(ProgramSettings& s) {
    // Every list field is set, so a screen that ignores any one of them shows a fault.
    // ConventionsOf then gives what the screens should display for these values.
    s.ListBackColor = 0xF0E0D0;
    s.ListForeColor = 0x400000;
    s.ListShadeColor = 0xC0FFC0;
    s.ListFontBold = true;
    s.ListAlternateShading = false;
    s.ListHorizontalLines = true;
    s.ListVerticalLines = false;
    s.ListFontSize = 12;
    return ConventionsOf(s);
}

// A player file of three players.
void WritePlayers(TestSession& t) {
    // The header is followed by three records with keys 1 to 3, names padded to 20 characters and
    // all on "GB ". The last check confirms every byte reached the file.
    QByteArray bytes = EncodePlayerHeader(4);
    const char* names[] = {"Able Arm", "Ben Back", "Cal Catch"};
    const char* positions[] = {"QB", "RB", "WR"};
    for (int i = 0; i < 3; ++i) {
        PlayerRecord r;
        r.RecordKey = RecordKeyText(i + 1);
        r.PlayerName = QString::fromLatin1(names[i]).leftJustified(20);
        r.Position = QString::fromLatin1(positions[i]);
        r.NflTeam = QStringLiteral("GB ");
        bytes += EncodePlayerRecord(r);
    }
    QFile file(t.PathOf(QString::fromLatin1(PlayerFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The main window with every screen registered, on a fresh league.
struct Desk : Program {
    // The registry's window lambda reads window only when called, so registering before the window
    // is made works. Declared after players and screens, the window is destroyed first.
    Desk() {
        RegisterProgramScreens(screens, s(), league, players, [this] { return window.get(); });
        window = std::make_unique<MainWindow>(s(), league);
        window->SetPlayerFile(&players);
        window->SetScreens(&screens);
    }
    template <typename Screen>
    Screen* Open(int fileItem, const QString& name) {
        window->MenuItem(QStringLiteral("File"), fileItem)->trigger();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                return qobject_cast<Screen*>(w);
            }
        }
        return nullptr;
    }

    PlayerFile players{t.session()};
    ScreenRegistry screens;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class SettingsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void systemOptionsOkChecksTheMailFieldsAndMovesALoneSecondaryAddress() {
        // Each case gives whether direct mail is chosen, whether the choice is switched back to
        // the mail program, the texts to type, and whether OK should close the screen.
        const struct Case {
            const char* name;
            bool direct;
            bool backToMailProgram;
            const char* server;
            const char* displayName;
            const char* from;
            const char* secondary;
            bool passes;
        } cases[] = {
            {"no server", true, false, "", "Commish", "c@example.org", "", false},
            {"no display name", true, false, "mail.example.org", "", "c@example.org", "", false},
            {"no from address", true, false, "mail.example.org", "Commish", "", "", false},
            {"all three", true, false, "mail.example.org:587", "Commish", "c@example.org", "",
             true},
            {"back to the mail program", true, true, "", "", "", "", true},
            {"secondary alone", false, false, "", "", "", "  b@example.org ", true},
        };
        // Each case gets its own program folder and screen, so no case sees another's saved
        // settings.
        for (const Case& c : cases) {
            Program p;
            SystemOptionsScreen screen(p.s(), p.league);
            screen.show();
            auto* ok = Control<QPushButton>(&screen, QStringLiteral("cmdOK"));
            // OK starts disabled; the texts typed or options clicked below enable it.
            QVERIFY(ok && !ok->isEnabled());
            auto* direct = Control<QRadioButton>(&screen, QStringLiteral("optEmail1"));
            auto* server = Control<QLineEdit>(&screen, QStringLiteral("txtMailServer"));
            QVERIFY(direct && server);
            QVERIFY(!server->isEnabled());
            if (c.direct) {
                direct->click();
                QVERIFY(server->isEnabled());
            }
            const std::pair<const char*, const char*> fields[] = {
                {"txtMailServer", c.server},
                {"txtFromDisplayName", c.displayName},
                {"txtFromEmail", c.from},
                {"txtLineupEmail2", c.secondary}};
            for (const auto& [field, text] : fields) {
                // An empty case text means the field is left untouched.
                if (*text) {
                    TypeInto(Control<QLineEdit>(&screen, QString::fromLatin1(field)),
                             QString::fromLatin1(text));
                }
            }
            // Switching back to the mail program disables the direct fields, so the empty server,
            // name and address no longer block OK.
            if (c.backToMailProgram) {
                Control<QRadioButton>(&screen, QStringLiteral("optEmail0"))->click();
                QVERIFY(!server->isEnabled());
            }
            // Failing cases expect the Missing Fields prompt, answered Ok. The screen then stays
            // open.
            if (!c.passes) {
                p.t.prompter.Expect(kMissingFields, Answer::Ok, QStringLiteral("Missing Fields"));
            }
            QVERIFY2(ok->isEnabled(), c.name);
            ok->click();
            QVERIFY2(p.t.prompter.Done(), qPrintable(QString::fromLatin1(c.name) + u' ' +
                                                     p.t.prompter.Failures().join(u'\n')));
            QVERIFY2(screen.isVisible() != c.passes, c.name);
            if (!c.passes) {
                // The 69th line of the settings file holds the mail method; "1" is written there
                // when direct mail is saved. A "0" here shows that the failed OK saved nothing.
                QVERIFY2(p.SettingsBytes().split('\n').value(68).trimmed() == "0", c.name);
                continue;
            }
            ReadIni(p.s()); // what the file now holds
            const ProgramSettings& s = p.s().Settings;
            // A secondary address given alone is moved into the first lineup address, trimmed, and
            // the second is left empty. The server is stored as typed, port included.
            QCOMPARE(s.EmailMethod, c.direct && !c.backToMailProgram ? 1 : 0);
            QCOMPARE(s.MailServer, QString::fromLatin1(c.server));
            QCOMPARE(s.LineupEmail1, QString::fromLatin1(c.secondary).trimmed());
            QCOMPARE(s.LineupEmail2, QString());
        }
    }

    // Leaving a lineup address without an "@" keeps the focus in it, and
    // neither Cancel (clicked or by Esc) nor the close box is held up.
    void anAddressWithoutAtKeepsTheFocusYetCancelCloses() {
        // way 0 clicks Cancel, way 1 presses Esc inside the field that still holds the bad
        // address, and way 2 closes the window. All three must close after the discard prompt.
        for (int way = 0; way < 3; ++way) {
            Program p;
            SystemOptionsScreen screen(p.s(), p.league);
            QVERIFY(Activate(&screen));
            auto* field = Control<QLineEdit>(&screen, QStringLiteral("txtLineupEmail"));
            auto* other = Control<QCheckBox>(&screen, QStringLiteral("chkOpen"));
            QVERIFY(field && other);
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClicks(field, QStringLiteral("owner.example.org"));
            // Moving focus away from an address with no "@" raises this prompt, and focus comes
            // back to the field. The bad address is not stored in the settings.
            p.t.prompter.Expect(kNoAt, Answer::Ok, QStringLiteral("Invalid Email Address"));
            other->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QCOMPARE(p.s().Settings.LineupEmail1, QString());

            p.t.prompter.Expect(kDiscard, Answer::Yes, QStringLiteral("System Options"));
            if (way == 0) {
                QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdCancel")),
                                  Qt::LeftButton);
            } else if (way == 1) {
                QTest::keyClick(field, Qt::Key_Escape);
            } else {
                screen.close();
            }
            QTRY_VERIFY(!screen.isVisible());
            QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
        }
    }

    void quickScoreCanChangeOnlyUpToWeekOne() {
        const struct {
            bool open;
            int week;
            bool enabled;
        } cases[] = {{false, 0, true}, {true, 1, true}, {true, 2, false}, {true, 99, false}};
        // With no open league the box is enabled. With an open league it is enabled at week 1 and
        // disabled at week 2 and beyond.
        for (const auto& c : cases) {
            Program p;
            if (c.open) {
                QVERIFY(OpenFreshLeague(p.t, p.league));
                p.league.Options.CurrentWeek = c.week;
            }
            SystemOptionsScreen screen(p.s(), p.league);
            QCOMPARE(Control<QCheckBox>(&screen, QStringLiteral("chkQuickScore"))->isEnabled(),
                     c.enabled);
        }
    }

    // OK changes exactly the lines of what was chosen; the password goes to
    // the secret store and into no file.
    void okWritesTheSettingsFileAndThePasswordOnlyToTheStore() {
        Program p;
        // The file is first rewritten as the program writes it, so the expected bytes differ from
        // it only on the changed lines.
        QVERIFY(WriteIni(p.s())); // the file as the program writes it
        // Splitting on '\n' leaves each line ending in '\r'. The replacements below add it back so
        // the joined bytes compare whole.
        QList<QByteArray> lines = p.SettingsBytes().split('\n');
        SystemOptionsScreen screen(p.s(), p.league);
        screen.show();
        Control<QCheckBox>(&screen, QStringLiteral("chkMultipleProcessing"))->click();
        Control<QRadioButton>(&screen, QStringLiteral("optEnterKey1"))->click();
        Control<QRadioButton>(&screen, QStringLiteral("optEmail1"))->click();
        const std::pair<const char*, const char*> typed[] = {
            {"txtMailServer", " smtps://mail.example.org "},
            {"txtFromDisplayName", "The Commish"},
            {"txtFromEmail", "commish@example.org"},
            {"txtMailUser", "commish"},
            {"txtMailPassword", "Pa55 word"}};
        for (const auto& [field, text] : typed) {
            TypeInto(Control<QLineEdit>(&screen, QString::fromLatin1(field)),
                     QString::fromLatin1(text));
        }
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtMailPassword"))->echoMode(),
                 QLineEdit::Password);
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
        QVERIFY(!screen.isVisible());

        // 1-based line numbers with their new text; every other line must stay byte for byte. The
        // server typed with spaces is stored trimmed.
        const std::pair<int, const char*> changed[] = {{26, "1"},
                                                       {27, "True"},
                                                       {69, "1"},
                                                       {70, "The Commish"},
                                                       {71, "commish@example.org"},
                                                       {72, "smtps://mail.example.org"},
                                                       {79, "commish"}};
        for (const auto& [line, text] : changed) {
            lines[line - 1] = QByteArray(text) + '\r';
        }
        QCOMPARE(p.SettingsBytes(), lines.join('\n'));
        // The password is kept only in the secret store, and the search below shows "Pa55" in no
        // file of the folder.
        QCOMPARE(MailPassword(p.s()), QStringLiteral("Pa55 word"));
        QVERIFY(p.FilesHolding("Pa55").isEmpty());
        // An smtps address given without a port yields port 465; the user and password come from
        // the settings and the store.
        const std::optional<SmtpServer> server = SmtpServerOf(p.s());
        QVERIFY(server);
        QCOMPARE(server->Host, QStringLiteral("mail.example.org"));
        QCOMPARE(server->Port, 465);
        QCOMPARE(server->User, QStringLiteral("commish"));
        QCOMPARE(server->Password, QStringLiteral("Pa55 word"));
    }

    // A confirmed Cancel puts back what the screen changed and keeps what
    // this run holds beyond the file: the recent leagues' new order.
    void cancelPutsBackTheSettingsAsTheScreenFoundThem() {
        Program p;
        for (const char* folder : {"DATA001", "DATA002"}) {
            QVERIFY(QDir(p.t.Folder()).mkdir(QString::fromLatin1(folder)));
        }
        // Bravo then Alpha puts Alpha first in the file. Remembering Bravo again afterwards moves
        // it first in memory only.
        RememberRecentLeague(p.s().Settings, QStringLiteral("Bravo"), QStringLiteral("DATA002"));
        RememberRecentLeague(p.s().Settings, QStringLiteral("Alpha"), QStringLiteral("DATA001"));
        QVERIFY(WriteIni(p.s()));
        // Open League moved Bravo up; the file does not know yet.
        RememberRecentLeague(p.s().Settings, QStringLiteral("Bravo"), QStringLiteral("DATA002"));
        p.s().Settings.MailUser = QStringLiteral("commish");
        QVERIFY(SetMailPassword(p.s(), QStringLiteral("old-secret")));
        const QByteArray file = p.SettingsBytes();
        const QString web = p.t.PathOf(QStringLiteral("field.jpg"));
        SavePicture(web, Qt::green);

        {
            PreferencesScreen screen(p.s());
            QVERIFY(Activate(&screen));
            Control<QCheckBox>(&screen, QStringLiteral("chkSuppressSounds"))->click();
            QVERIFY(p.s().Settings.SuppressSounds); // at once
            auto* background = Control<QLineEdit>(&screen, QStringLiteral("txtBackground"));
            background->setFocus();
            QTRY_VERIFY(background->hasFocus());
            QTest::keyClicks(background, web);
            Control<QCheckBox>(&screen, QStringLiteral("chkFontBold"))->setFocus();
            QTRY_COMPARE(p.s().Settings.HtmlBackground, web); // when left
            // Choosing colour entry 3 on the background button changes only the screen's sample;
            // the setting itself waits for OK.
            ChooseColour(&screen, 1, 3);
            QCOMPARE(screen.Sample().ListBackColor, ColourButton::Palette()[3]);
            p.t.prompter.Expect(kDiscard, Answer::Yes, QStringLiteral("User Preferences"));
            QTest::keyClick(&screen, Qt::Key_Escape);
            QVERIFY(!screen.isVisible());
        }
        {
            SystemOptionsScreen screen(p.s(), p.league);
            QVERIFY(Activate(&screen));
            auto* password = Control<QLineEdit>(&screen, QStringLiteral("txtMailPassword"));
            Control<QRadioButton>(&screen, QStringLiteral("optEmail1"))->click();
            password->setFocus();
            QTRY_VERIFY(password->hasFocus());
            QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(password, QStringLiteral("new-secret"));
            Control<QLineEdit>(&screen, QStringLiteral("txtMailUser"))->setFocus();
            QTRY_COMPARE(MailPassword(p.s()), QStringLiteral("new-secret")); // when left
            Control<QCheckBox>(&screen, QStringLiteral("chkOpen"))->click();
            p.t.prompter.Expect(kDiscard, Answer::Yes, QStringLiteral("System Options"));
            Control<QPushButton>(&screen, QStringLiteral("cmdCancel"))->click();
            QVERIFY(!screen.isVisible());
        }
        // After both cancels, sounds, background, mail method, the open-last-league box and the
        // old password are all as they were. The in-memory recent order, Bravo first, also
        // survives although the file still lists Alpha first.
        const ProgramSettings& s = p.s().Settings;
        QVERIFY(!s.SuppressSounds);
        QCOMPARE(s.HtmlBackground, QString());
        QCOMPARE(s.EmailMethod, 0);
        QVERIFY(s.OpenLastLeague);
        QCOMPARE(MailPassword(p.s()), QStringLiteral("old-secret"));
        QCOMPARE(s.RecentLeagues.size(), 2);
        QCOMPARE(s.RecentLeagues[0].Folder, QStringLiteral("DATA002"));
        QCOMPARE(s.RecentLeagues[1].Folder, QStringLiteral("DATA001"));
        QCOMPARE(p.SettingsBytes(), file); // nothing written
        QVERIFY2(p.t.prompter.Done(), qPrintable(p.t.prompter.Failures().join(u'\n')));
        QVERIFY(p.t.errors.reports.isEmpty());
    }

    // A stored size of 9 opens as 8 in both the size box and the sample list. The sample has nine
    // rows, with "Team N" in its second column and "Column N" as headings.
    void anOddListFontSizeOpensAsEightAndTheEvenRowColourFollowsShading() {
        Program p;
        p.s().Settings.ListFontSize = 9;
        p.s().Settings.ListAlternateShading = true;
        PreferencesScreen screen(p.s());
        screen.show();
        auto* size = Control<QComboBox>(&screen, QStringLiteral("cboFontSize"));
        QCOMPARE(size->currentText(), QStringLiteral("8"));
        auto* list = Control<QTreeView>(&screen, QStringLiteral("lstBox"));
        QCOMPARE(list->font().pointSizeF(), 8.0);
        QCOMPARE(list->model()->rowCount(), 9);
        QCOMPARE(list->model()->index(8, 1).data().toString(), QStringLiteral("Team 9"));
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Column 1"));

        auto* alternate = Control<QCheckBox>(&screen, QStringLiteral("chkAlternate"));
        auto* evenButton = Control<QWidget>(&screen, QStringLiteral("ctColorButton2"));
        auto* evenLabel = Control<QLabel>(&screen, QStringLiteral("lblColor2"));
        auto* backLabel = Control<QLabel>(&screen, QStringLiteral("lblColor1"));
        QCOMPARE(evenLabel->text(), QStringLiteral("Background  (even rows)"));
        // Shading starts on, so the first click turns it off and the second turns it back on. The
        // even-row button and label show only while it is on, and the background label's text
        // changes to match.
        for (const bool on : {false, true}) {
            alternate->click();
            QCOMPARE(alternate->isChecked(), on);
            QCOMPARE(list->alternatingRowColors(), on);
            QCOMPARE(evenButton->isVisible(), on);
            QCOMPARE(evenLabel->isVisible(), on);
            QCOMPARE(backLabel->text(),
                     on ? QStringLiteral("Background (odd rows)") : QStringLiteral("Background"));
        }
        // The sample follows each list setting at once.
        Control<QCheckBox>(&screen, QStringLiteral("chkFontBold"))->click();
        QVERIFY(list->font().bold());
        // Starting from the settings the folder was prepared with, this click leaves vertical
        // lines off and horizontal lines on.
        Control<QCheckBox>(&screen, QStringLiteral("chkVertical"))->click();
        auto* grid = qobject_cast<GridLineDelegate*>(list->itemDelegate());
        QVERIFY(grid && !grid->Vertical() && grid->Horizontal());
        ChooseColour(&screen, 0, 4);
        QCOMPARE(list->palette().color(QPalette::Text),
                 ColourFromValue(ColourButton::Palette()[4]));
        // Text colour entry 4 shows in the sample at once, but the setting stays 0 until OK. After
        // OK the size is stored as 8 and the 74th line of the file reads "8".
        QCOMPARE(p.s().Settings.ListForeColor, int64_t(0)); // only OK stores it
        Control<QPushButton>(&screen, QStringLiteral("cmdOK"))->click();
        QVERIFY(!screen.isVisible());
        QCOMPARE(p.s().Settings.ListFontSize, 8.0);
        QCOMPARE(p.SettingsBytes().split('\n').value(73), QByteArray("8\r"));
        QVERIFY(p.s().Settings.ListFontBold);
        QVERIFY(!p.s().Settings.ListVerticalLines);
        QCOMPARE(p.s().Settings.ListForeColor, ColourButton::Palette()[4]);
    }

    // Each case makes one wallpaper choice on the Preferences screen opened from the File menu. It
    // then checks the previewed value, the stored setting, the file line, the main window's
    // picture and a freshly built screen's picture.
    void wallpaperChoicesReachTheMainWindow() {
        enum Action { Button, None, Custom, Team };
        const struct Case {
            const char* name;
            Action action;
            int index;          // the button, or the team
            const char* file;   // the custom file, or the team picture made beforehand
            const char* stored; // the Wallpaper value after; "=" the path of the custom file
            const char* message;
        } cases[] = {
            {"built-in 3", Button, 2, "", "BG3.gif", ""},
            {"built-in 8", Button, 7, "", "BG8.gif", ""},
            {"none", None, 0, "", "", ""},
            {"custom", Custom, 0, "mine.bmp", "=", ""},
            {"team picture", Team, FindNflTeam(QStringLiteral("GB")), "nflbg/gb.BMP",
             "nflbg/gb.BMP", ""},
            {"team picture missing", Team, FindNflTeam(QStringLiteral("DAL")), "", "BG1.gif",
             "Background file for this team not found!"},
            {"shipped team picture", Team, FindNflTeam(QStringLiteral("DAL")), "", "NFLBG/DAL.bmp",
             ""},
            {"not a picture", Custom, 0, "notes.gif", "BG1.gif", "is not a picture"},
        };
        // For example, Button with index 2 clicks "cmdWP12" and stores BG3.gif. cmdWP18 chooses
        // none, and cmdWP19 asks the prompter for a file.
        for (const Case& c : cases) {
            Desk d;
            // Every case starts from BG1.gif applied to the shown main window. A refused choice
            // must leave BG1.gif in place.
            d.s().Settings.Wallpaper = QStringLiteral("BG1.gif");
            d.window->ApplySettings();
            d.window->show();
            QVERIFY(!d.window->Wallpaper().isNull());
            const QString file = d.t.PathOf(QString::fromLatin1(c.file));
            // Team cases, except the shipped-picture case, remove the shipped NFLBG folder. Only
            // the picture the case writes can then be found, and DAL finds none.
            if (c.action == Team &&
                QString::fromLatin1(c.name) != QStringLiteral("shipped team picture")) {
                // Without the program's own pictures, only those the case makes.
                QVERIFY(QDir(d.t.PathOf(QStringLiteral("NFLBG"))).removeRecursively());
            }
            // The "not a picture" case writes plain text under a .gif name, so the screen must
            // reject it by content rather than by extension.
            if (*c.file && QString::fromLatin1(c.name) != QStringLiteral("not a picture")) {
                QDir(d.t.Folder()).mkpath(QFileInfo(file).path());
                SavePicture(file, Qt::darkGreen);
            } else if (*c.file) {
                QFile text(file);
                QVERIFY(text.open(QIODevice::WriteOnly));
                text.write("not a picture\n");
            }
            auto* screen = d.Open<PreferencesScreen>(23, QStringLiteral("Preferences"));
            QVERIFY2(screen, c.name);
            QCOMPARE(screen->windowTitle(), QStringLiteral("User Preferences"));
            QCOMPARE(d.s().MessageTitle, QStringLiteral("User Preferences"));
            switch (c.action) {
            case Button:
                Control<QPushButton>(screen, QStringLiteral("cmdWP1%1").arg(c.index))->click();
                break;
            case None:
                Control<QPushButton>(screen, QStringLiteral("cmdWP18"))->click();
                break;
            case Custom:
                d.t.prompter.ExpectFile(file);
                Control<QPushButton>(screen, QStringLiteral("cmdWP19"))->click();
                break;
            case Team: {
                auto* teams = Control<QComboBox>(screen, QStringLiteral("cmbNFL"));
                QCOMPARE(teams->count(), 32);
                teams->setCurrentIndex(c.index);
                // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so
                // the test emits it to act as the user would.
                Q_EMIT teams->activated(c.index);
                // A team without a picture clears the box's selection to -1; a found one keeps the
                // chosen index.
                QCOMPARE(teams->currentIndex(), *c.message ? -1 : c.index);
                break;
            }
            }
            // "=" stands for the custom file's full path, since that path depends on the session
            // folder.
            const QString stored = QString::fromLatin1(c.stored) == QStringLiteral("=")
                                       ? file
                                       : QString::fromLatin1(c.stored);
            QCOMPARE(screen->PreviewValue(), stored);
            auto* preview = Control<WallpaperPanel>(screen, QStringLiteral("pnlWallPaper"));
            QCOMPARE(preview->Picture().isNull(), stored.isEmpty());
            // Cases with a message expect exactly one unscripted message, with the team or picture
            // title. They then cancel, so the setting stays BG1.gif.
            if (*c.message) {
                // A scripted prompter records what it was not told to expect.
                QCOMPARE(d.t.prompter.Messages().size(), 1);
                QVERIFY2(d.t.prompter.Messages()[0].Text.contains(QString::fromLatin1(c.message)),
                         c.name);
                QCOMPARE(d.t.prompter.Messages()[0].Title, c.action == Team
                                                               ? QStringLiteral("Team Not Found")
                                                               : QStringLiteral("Invalid Picture"));
                Control<QPushButton>(screen, QStringLiteral("cmdCancel"))->click(); // unchanged
            } else {
                QVERIFY(d.t.prompter.Done());
                Control<QPushButton>(screen, QStringLiteral("cmdOK"))->click();
            }
            QApplication::processEvents();
            QVERIFY2(d.window->isVisible(), c.name);
            QCOMPARE(d.s().Settings.Wallpaper, stored);
            if (stored.isEmpty()) {
                QVERIFY2(d.window->Wallpaper().isNull(), c.name);
                // Choosing no wallpaper stores an empty 46th line in the file, holding only its
                // '\r'.
                QCOMPARE(d.SettingsBytes().split('\n').value(45), QByteArray("\r"));
            } else {
                QCOMPARE(d.window->Wallpaper().toImage(),
                         QPixmap(WallpaperPath(d.s(), stored)).toImage());
            }
            // Every full-size screen now shows it too.
            PreferencesScreen again(d.s());
            QCOMPARE(again.Wallpaper().isNull(), stored.isEmpty());
        }
    }

    // Every list of every screen and dialog shows the list settings.
    void everyListOfEveryScreenAndDialogTakesTheListSettings() {
        // The player file and an open league are needed so that screens requiring them can be
        // created and show their lists.
        Desk d;
        WritePlayers(d.t);
        QVERIFY(d.players.OpenNFLFile());
        QVERIFY(OpenFreshLeague(d.t, d.league));
        const ScreenConventions c = UnusualLists(d.s().Settings);
        int checked = 0;
        QStringList faults;
        QStringList opened;
        // Each registered screen that agrees to open is shown, checked and closed; refused ones
        // are skipped. The checks at the end make sure that TeamMaintenance and Preferences opened
        // and that at least 15 lists were seen, so the test cannot pass by looking at nothing.
        for (const QString& name : d.screens.Names()) {
            FullScreen* screen = d.screens.Create(name, ScreenRequest{1, false});
            if (!screen) {
                continue;
            }
            opened << name;
            screen->show();
            QApplication::processEvents();
            faults << ListFaults(screen, c, checked);
            screen->CloseSaved();
            delete screen;
        }
        {
            // These dialogs are not registered screens, so each is built directly with minimal
            // data (an empty roster, a single league) and checked while shown.
            AddPlayersDialog dialog(d.s(), d.league, d.players, nullptr);
            dialog.show();
            faults << ListFaults(&dialog, c, checked);
        }
        {
            WeekRoster roster{};
            ReserveOrderDialog dialog(
                d.s(), roster, 1, [](int) { return QStringLiteral("x"); }, nullptr);
            dialog.show();
            faults << ListFaults(&dialog, c, checked);
        }
        {
            MultiSelectDialog dialog(d.s(), {{QStringLiteral("One"), QStringLiteral("DATA001")}},
                                     QString(), nullptr);
            dialog.show();
            faults << ListFaults(&dialog, c, checked);
        }
        // The league chooser runs modally. The driver inspects the dialog named "OpenLeague" when
        // it appears and closes it, and count confirms that it appeared exactly once.
        ModalDriver chooser(QStringLiteral("OpenLeague"), [&](QWidget* dialog) {
            faults << ListFaults(dialog, c, checked);
            dialog->close();
        });
        LeagueChooserDialog::Choose(d.s(), QStringLiteral("Open League"), nullptr);
        QCOMPARE(chooser.count, 1);
        qInfo("%lld screens and %d lists looked at", static_cast<long long>(opened.size()),
              checked);
        QVERIFY(opened.contains(QStringLiteral("TeamMaintenance")));
        QVERIFY(opened.contains(QStringLiteral("Preferences")));
        QVERIFY(checked >= 15);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

KVL_SCREEN_TEST(SettingsScreensTest);

} // namespace kvl::test

#include "settings_screens_test.moc"
