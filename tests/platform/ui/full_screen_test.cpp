/*
 * Tests the full-screen base class through SampleScreen, a small screen with two text fields and
 * OK and Cancel buttons. The Fixture opens it over a main window so the tests can see the main
 * window stepping aside and coming back, the title string being swapped, the prompts raised on
 * closing with changes, the Enter-key setting, focus highlighting and help text, printing and list
 * styling. Prompts go to the TestSession's prompter, which is told in advance which questions to
 * expect and what to answer.
 */
#include "platform/ui/full_screen.h"
#include "support/ui/screen_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvl::test {

namespace {

// A small screen with two fields and OK / Cancel.
class SampleScreen : public FullScreen {
public:
    // The OK button starts disabled; the tests show it is enabled once MarkChanged runs, which
    // here happens only when the first field is edited by the user.
    SampleScreen(ScreenContext context)
        : FullScreen(std::move(context), QStringLiteral("Sample"),
                     QStringLiteral("Sample Screen")) {
        first = new QLineEdit(QStringLiteral("first"), this);
        first->setObjectName(QStringLiteral("txtFirst"));
        second = new QLineEdit(this);
        second->setObjectName(QStringLiteral("txtSecond"));
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setEnabled(false);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        Body()->addWidget(first);
        Body()->addWidget(second);
        Body()->addWidget(ok);
        Body()->addWidget(cancel);
        SetOkCancel(ok, cancel);
        SetHelpText(first, QStringLiteral("Enter the first value."));
        connect(ok, &QPushButton::clicked, this, [this] {
            ++saves;
            // Closing through CloseSaved after a save is what lets the screen close without the
            // discard question.
            CloseSaved();
        });
        connect(first, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    }
    // Counts calls so a test can check that a confirmed discard happens exactly once.
    void DiscardChanges() override { ++discards; }

    QLineEdit* first;
    QLineEdit* second;
    QPushButton* ok;
    QPushButton* cancel;
    int saves = 0;
    int discards = 0;
};

struct Fixture {
    explicit Fixture(int enterKeyMode = 0) {
        ScreenConventions c;
        c.EnterKeyMode = enterKeyMode;
        // Colours are stored with red in the low byte, so 16776960 (0xFFFF00) is red 0, green 255,
        // blue 255, the QColor(0, 255, 255) checked in the focus test.
        c.FocusBackColor = 16776960; // cyan
        title = QStringLiteral("Korvella");
        // The screen is given a pointer to title, so opening and closing it can swap the caption
        // shown by the caller.
        screen = std::make_unique<SampleScreen>(ScreenContext{t.prompter, c, &title, {}});
        main.setGeometry(100, 100, 700, 500);
        main.show();
        screen->OpenOver(&main);
        // Making the screen active lets key clicks and focus changes reach it as they would for a
        // user.
        QApplication::setActiveWindow(screen.get());
    }
    TestSession t;
    QString title;
    QMainWindow main;
    std::unique_ptr<SampleScreen> screen;
};

} // namespace

class FullScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesTheMainWindowsPlaceAndGivesItBack() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.screen.get()));
        QVERIFY(f.main.isHidden());
        QVERIFY(!f.main.isEnabled());
        QCOMPARE(f.title, QStringLiteral("Sample Screen"));
        // The screen is moved and resized before closing so the next check shows the main window
        // taking over the screen's last geometry, not its own old one.
        f.screen->setGeometry(150, 160, 720, 520);
        QTest::keyClick(f.screen->first, Qt::Key_Escape);
        QVERIFY(f.screen->isHidden());
        QVERIFY(f.main.isVisible());
        QVERIFY(f.main.isEnabled());
        QCOMPARE(f.main.geometry(), QRect(150, 160, 720, 520));
        QCOMPARE(f.title, QStringLiteral("Korvella"));
        // Nothing was changed, so closing must not have asked the prompter anything beyond what it
        // was told to expect.
        QVERIFY(f.t.prompter.Done());
    }

    void unsavedChangesAskBeforeClosing() {
        Fixture f;
        f.screen->first->setFocus();
        QTest::keyClicks(f.screen->first, QStringLiteral("x"));
        QVERIFY(f.screen->IsChanged());
        QVERIFY(f.screen->ok->isEnabled());

        // The third argument is the caption expected on the question, the screen's own caption.
        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"), Answer::No,
                            QStringLiteral("Sample Screen"));
        QTest::keyClick(f.screen->first, Qt::Key_Escape);
        QVERIFY(f.screen->isVisible());
        // No is the default button, so pressing Enter on the question keeps the changes.
        QCOMPARE(f.t.prompter.Messages().at(0).DefaultButton, std::optional<Answer>(Answer::No));

        f.t.prompter.Expect(QStringLiteral("Are you sure you wish to discard changes?"),
                            Answer::Yes);
        // Cancel asks the same question as Escape; this time Yes closes the screen and runs
        // DiscardChanges.
        QTest::mouseClick(f.screen->cancel, Qt::LeftButton);
        QVERIFY(f.screen->isHidden());
        QCOMPARE(f.screen->discards, 1);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }

    void enterMovesOnOrPressesOkBySetting() {
        {
            Fixture f(0);
            f.screen->first->setFocus();
            QTRY_VERIFY(f.screen->first->hasFocus());
            QTest::keyClick(f.screen->first, Qt::Key_Return);
            // With mode 0, Enter acts like Tab and moves focus to the next field without saving.
            QVERIFY(f.screen->second->hasFocus());
            QCOMPARE(f.screen->saves, 0);
        }
        {
            Fixture f(1);
            f.screen->first->setFocus();
            QTest::keyClicks(f.screen->first, QStringLiteral("x"));
            // With mode 1 and a change made, Enter presses OK.
            QTest::keyClick(f.screen->first, Qt::Key_Return);
            QCOMPARE(f.screen->saves, 1);
            QVERIFY(f.screen->isHidden()); // saved: no discard question
            QVERIFY(f.t.prompter.Done());
        }
        {
            Fixture f(0);
            f.screen->cancel->setFocus();
            // Nothing was changed, so Cancel closes at once without asking.
            QTest::keyClick(f.screen->cancel, Qt::Key_Return); // Enter on a button presses it
            QVERIFY(f.screen->isHidden());
        }
    }

    void aFocusedFieldIsHighlightedAndExplained() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));
        f.screen->second->setFocus();
        QTRY_VERIFY(f.screen->second->hasFocus());
        // The normal colour is read from a widget that never has focus, as a baseline for the
        // check after focus leaves.
        const QColor normal = f.screen->cancel->palette().color(QPalette::Base);
        f.screen->first->setFocus();
        QTRY_COMPARE(f.screen->first->palette().color(QPalette::Base), QColor(0, 255, 255));
        // Focusing a field selects all its text.
        QTRY_COMPARE(f.screen->first->selectedText(), QStringLiteral("first"));
        QCOMPARE(f.screen->HelpLine()->text(), QStringLiteral("Enter the first value."));
        QCOMPARE(f.screen->first->toolTip(), QStringLiteral("Enter the first value."));

        f.screen->cancel->setFocus();
        QTRY_COMPARE(f.screen->first->palette().color(QPalette::Base), normal);
        // Cancel shows its own built-in help text, since no SetHelpText call was made for it.
        QCOMPARE(f.screen->HelpLine()->text(),
                 QStringLiteral("Click this button to close without saving changes."));
    }

    void printScreenReportsAFailedPrint() {
        ScreenConventions c;
        TestSession t;
        QString title;
        int printed = 0;
        // The print callback returns false to make printing fail; the screen must then report the
        // failure.
        SampleScreen screen(ScreenContext{t.prompter, c, &title, [&](QWidget&) {
                                              ++printed;
                                              return false;
                                          }});
        screen.show();
        t.prompter.Expect(QStringLiteral("Error - form could not be printed!"), Answer::Ok,
                          QStringLiteral("Printer Error"));
        // The screen acts on the key release, not the press.
        QTest::keyRelease(&screen, Qt::Key_Print);
        QCOMPARE(printed, 1);
        QVERIFY2(t.prompter.Done(), qPrintable(t.prompter.Failures().join(u'\n')));
    }

    void listsTakeTheListSettings() {
        ScreenConventions c;
        c.ListBackColor = 0x0000FF; // red
        c.ListForeColor = 0xFF0000; // blue
        // 12648447 is 0xC0FFFF, so with red in the low byte it becomes QColor(255, 255, 192).
        c.ListShadeColor = 12648447;
        c.ListAlternateShading = false;
        c.ListFontBold = true;
        c.ListFontSize = 12;
        c.ListHorizontalLines = false;
        c.ListVerticalLines = false;
        TestSession t;
        // No title pointer is given, so this screen has no caller caption to swap.
        SampleScreen screen(ScreenContext{t.prompter, c, nullptr, {}});
        QTableWidget list(3, 2, &screen);
        screen.ApplyListAppearance(&list);
        QCOMPARE(list.palette().color(QPalette::Base), QColor(255, 0, 0));
        QCOMPARE(list.palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(list.palette().color(QPalette::AlternateBase), QColor(255, 255, 192));
        QVERIFY(!list.alternatingRowColors());
        QVERIFY(list.font().bold());
        QCOMPARE(list.font().pointSizeF(), 12.0);
        QVERIFY(!list.showGrid());
        // A size passed to ApplyListAppearance wins over the ListFontSize setting.
        screen.ApplyListAppearance(&list, 10);
        QCOMPARE(list.font().pointSizeF(), 10.0);
    }
};

KVL_SCREEN_TEST(FullScreenTest);

} // namespace kvl::test

#include "full_screen_test.moc"
