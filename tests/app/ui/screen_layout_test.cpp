// Every screen and dialog of the program, laid out at the design size of
// 640 x 480 and at twice that: nothing squeezed below what it needs, nothing
// drawn over its neighbour, no clipped caption, no access key used twice
// where one keystroke can reach both, no menu item folded out of sight.
// Each screen leaves a screenshot at both sizes in the build folder (or in
// $KVL_SCREENSHOT_DIR), so a reviewer can look at them.

#include "app/ui/main_window.h"
#include "app/ui/program_screens.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "platform/program_folder.h"
#include "platform/ui/full_screen.h"
#include "program/program_settings.h"
#include "support/ui/screen_harness.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <map>

namespace kvl::test {
namespace {

// The design size comes first: CheckWindow saves screenshots of the tab pages other than the
// starting one only at kSizes.front(), so reordering this list changes which size gets those
// pictures.
const QList<QSize> kSizes = {QSize(640, 480), QSize(1280, 960)};

// Builds the tag used in problem lines. It is the class name, then the object name. When the
// object name is empty it falls back to the first 30 characters of a label's text, a button's text
// or a group box's title, in quotes. Any other unnamed widget gets its class name and a trailing
// space.
QString Describe(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            name = QLatin1Char('"') + label->text().left(30) + QLatin1Char('"');
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            name = QLatin1Char('"') + button->text().left(30) + QLatin1Char('"');
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            name = QLatin1Char('"') + box->title().left(30) + QLatin1Char('"');
        }
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// Widgets whose children are their own business (an item view's viewport,
// a spin box's line edit, a tab bar's scroll buttons).
bool IsCompound(const QWidget* w) {
    // QScrollArea also matches here through QAbstractScrollArea, which is why Walk deals with
    // scroll areas before it asks this. CheckOverlaps also uses this test to leave out the
    // children of compound widgets.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QToolButton*>(w) || qobject_cast<const QSplitter*>(w) ||
           w->inherits("QDateTimeEdit") || w->inherits("QCalendarWidget");
}

// Separate windows are left out so that a dialog or popup parented to a screen is not counted as
// part of that screen's layout.
bool IsInternal(const QWidget* w) {
    // Qt's own parts, but a tab widget's pages are the screen's.
    const bool qtPart = w->objectName().startsWith(QLatin1String("qt_")) &&
                        w->objectName() != QLatin1String("qt_tabwidget_stackedwidget");
    return qtPart || w->isWindow() || w->inherits("QScrollBar") || w->inherits("QRubberBand") ||
           w->inherits("QSizeGrip") || w->inherits("QFocusFrame");
}

// The visible widgets under `root` that the checks look at: inside compound
// widgets only the compound itself, but a scroll area's own page is walked.
void Walk(QWidget* root, QWidget* w, QList<QWidget*>& out) {
    // Depth-first over direct children. Visibility is judged relative to root, so a widget counts
    // when it would show once root is shown, even while root itself is hidden.
    for (QObject* child : w->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || IsInternal(widget) || !widget->isVisibleTo(root)) {
            continue;
        }
        out << widget;
        // A scroll area's viewport and bars are never listed. Only a QScrollArea's page is added
        // and walked, because that page holds the screen's own controls. Item views and other
        // scroll areas stop here.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
                out << scroll->widget();
                Walk(root, scroll->widget(), out);
            }
            continue;
        }
        if (!IsCompound(widget)) {
            Walk(root, widget, out);
        }
    }
}

// A widget fails when it is more than one pixel below its minimum size hint in either direction.
// For example, with a hint of 100x24, a width of 98 fails (98 + 1 < 100) but 99 passes. Widgets
// with an invalid hint or a horizontal policy of Ignored are not judged.
QStringList CheckSizes(const QList<QWidget*>& widgets) {
    QStringList problems;
    for (QWidget* w : widgets) {
        const QSize hint = w->minimumSizeHint();
        if (!hint.isValid() || w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
            continue;
        }
        if (w->width() + 1 < hint.width() || w->height() + 1 < hint.height()) {
            problems << QStringLiteral("%1 is %2x%3, needs %4x%5")
                            .arg(Describe(w))
                            .arg(w->width())
                            .arg(w->height())
                            .arg(hint.width())
                            .arg(hint.height());
        }
    }
    return problems;
}

// Only siblings are compared, so widgets are grouped by parent widget, and children of compound
// widgets are dropped. A widget with no parent widget is never compared.
QStringList CheckOverlaps(const QList<QWidget*>& widgets) {
    std::map<QWidget*, QList<QWidget*>> byParent;
    for (QWidget* w : widgets) {
        if (w->parentWidget() && !IsCompound(w->parentWidget())) {
            byParent[w->parentWidget()] << w;
        }
    }
    QStringList problems;
    for (const auto& [parent, children] : byParent) {
        for (qsizetype i = 0; i < children.size(); ++i) {
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                const QRect overlap = children[i]->geometry() & children[j]->geometry();
                // An intersection must be at least 2 pixels both wide and high. Edges that touch,
                // or a shared 1-pixel border between neighbours, do not count.
                if (overlap.width() > 1 && overlap.height() > 1) {
                    problems << QStringLiteral("%1 overlaps %2")
                                    .arg(Describe(children[i]), Describe(children[j]));
                }
            }
        }
    }
    return problems;
}

// Turns a caption with mnemonic markers into the text that is drawn. "&&" means a literal
// ampersand, so it is parked as the private-use character U+E000 while the single markers are
// removed, then put back. For example, "Save && &Exit" becomes "Save & Exit".
QString Displayed(QString text) {
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(u'&');
    text.replace(QChar(0xE000), u'&');
    return text;
}

QStringList CheckCaptions(const QList<QWidget*>& widgets) {
    QStringList problems;
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Wrapping labels, empty labels, picture labels and possible rich text are skipped,
            // because their drawn width cannot be measured as plain lines of text.
            if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull() ||
                Qt::mightBeRichText(label->text())) {
                continue;
            }
            // Each line of a multi-line caption is measured on its own against the content width,
            // less the margin on both sides and the indent. One pixel of slack is allowed.
            const int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
            for (const QString& line : Displayed(label->text()).split(u'\n')) {
                if (label->fontMetrics().horizontalAdvance(line) > room + 1) {
                    problems << QStringLiteral("%1 is cut (%2 of %3 pixels)")
                                    .arg(Describe(w))
                                    .arg(room)
                                    .arg(label->fontMetrics().horizontalAdvance(line));
                }
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Buttons are judged by their size hint rather than by measuring the text, so icon and
            // frame padding count as well, with the same one pixel of slack.
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width() + 1) {
                problems << QStringLiteral("%1 is cut (%2 of %3 pixels)")
                                .arg(Describe(w))
                                .arg(button->width())
                                .arg(button->sizeHint().width());
            }
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            // The displayed title must fit inside the box's width with 16 pixels to spare; an
            // empty title is never reported.
            const int title = box->fontMetrics().horizontalAdvance(Displayed(box->title()));
            if (!box->title().isEmpty() && title + 16 > box->width()) {
                problems << QStringLiteral("%1's title is cut").arg(Describe(w));
            }
        }
    }
    return problems;
}

// Returns the upper-cased character after the first lone '&', stepping over "&&" pairs. For
// example, "&&Tom &Jerry" gives 'J'. A caption with no marker, or with '&' as its last character,
// gives a null QChar.
QChar AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            return text[i + 1].toUpper();
        }
    }
    return {};
}

// Access keys one Alt press can reach at the moment: the visible controls,
// the visible tabs and the screen's menu titles.
QStringList CheckAccessKeys(QWidget* root, const QList<QWidget*>& widgets) {
    // Keys are stored upper-cased, so "&a" on one control and "&A" on another collide. Disabled
    // widgets are skipped, along with everything a disabled tab widget or menu bar would add.
    // Labels count only when they have a buddy, since only then does the key move focus.
    std::map<QChar, QStringList> owners;
    const auto add = [&owners](const QString& text, const QString& who) {
        const QChar key = AccessKey(text);
        if (!key.isNull()) {
            owners[key] << who;
        }
    };
    for (QWidget* w : widgets) {
        if (!w->isEnabled()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            add(label->text(), Describe(w));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(button->text(), Describe(w));
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            add(box->title(), Describe(w));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
                    // Tabs must be both visible and enabled to count. The owner is named by its
                    // raw tab text, markers included.
                    add(tabs->tabText(i), QStringLiteral("tab ") + tabs->tabText(i));
                }
            }
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions()) {
                if (a->isVisible()) {
                    add(a->text(), QStringLiteral("menu ") + a->text());
                }
            }
        }
    }
    Q_UNUSED(root);
    QStringList problems;
    // The map keeps keys in order, so shared keys are reported sorted by key. A key is reported
    // only when two or more owners hold it.
    for (const auto& [key, who] : owners) {
        if (who.size() > 1) {
            problems << QStringLiteral("Alt+%1 is shared by %2").arg(key).arg(who.join(", "));
        }
    }
    return problems;
}

QStringList CheckMenus(const QList<QWidget*>& widgets) {
    QStringList problems;
    for (QWidget* w : widgets) {
        auto* bar = qobject_cast<QMenuBar*>(w);
        if (!bar) {
            continue;
        }
        for (QAction* a : bar->actions()) {
            // A visible action with an empty geometry, or one not wholly inside the bar, has been
            // pushed out of the bar's visible row.
            const QRect place = bar->actionGeometry(a);
            if (a->isVisible() && (place.isEmpty() || !bar->rect().contains(place))) {
                problems << QStringLiteral("menu %1 is folded out of sight").arg(a->text());
            }
        }
        // The bar's overflow button is looked up by that object name. It is reported once per bar,
        // apart from the per-action lines above.
        if (auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
            more && more->isVisible()) {
            problems << QStringLiteral("the menu bar folds items into its overflow");
        }
    }
    return problems;
}

QString ScreenshotFolder() {
    // An empty or unset variable falls back to a screenshots folder beside the executable. mkpath
    // runs on every call, so the folder exists before each save.
    const QString chosen = qEnvironmentVariable("KVL_SCREENSHOT_DIR");
    const QString folder =
        chosen.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots")
                         : chosen;
    QDir().mkpath(folder);
    return folder;
}

// Every check on a window as it now stands, with each tab page shown in turn.
QStringList CheckWindow(QWidget* window, const QString& name, QSize size) {
    // Each problem line starts with the screen name and requested size, then the tab name when a
    // tab page other than the starting one is checked.
    QStringList problems;
    const QString at =
        QStringLiteral("%1 at %2x%3: ").arg(name).arg(size.width()).arg(size.height());
    // The requested size is compared with what the window actually took. A window whose own
    // minimum is larger grows past the request, and this reports the size it needed.
    if (window->size() != size) {
        problems << at + QStringLiteral("the window needs %1x%2")
                             .arg(window->width())
                             .arg(window->height());
    }
    // Events are processed first so layouts settle. The widget list is rebuilt each time, because
    // switching tab pages shows different widgets.
    const auto checkNow = [&](const QString& where) {
        QApplication::processEvents();
        QList<QWidget*> widgets;
        Walk(window, window, widgets);
        for (const QString& p : CheckSizes(widgets) + CheckOverlaps(widgets) +
                                    CheckCaptions(widgets) + CheckAccessKeys(window, widgets) +
                                    CheckMenus(widgets)) {
            problems << at + where + p;
        }
    };
    // The starting state is checked and photographed at every size.
    checkNow(QString());
    window->grab().save(QStringLiteral("%1/%2-%3x%4.png")
                            .arg(ScreenshotFolder(), name)
                            .arg(size.width())
                            .arg(size.height()));
    // This also finds nested tab widgets. One on a hidden page of another is skipped, because it
    // is not visible at that moment.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window)) {
            continue;
        }
        // The starting page was already covered by the first check. Hidden tabs are skipped, but
        // disabled tabs are still shown and checked. The starting index is put back afterwards so
        // later tab widgets and the caller see the screen as it was.
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == first || !tabs->isTabVisible(i)) {
                continue;
            }
            tabs->setCurrentIndex(i);
            const QString tabName = Displayed(tabs->tabText(i));
            checkNow(QStringLiteral("tab ") + tabName + QStringLiteral(": "));
            // Extra pages are photographed at the design size only. The file name uses the tab's
            // displayed text with each run of other characters turned into one underscore. For
            // example, "&Mail Setup" on "Options" gives "Options-Mail_Setup-640x480.png".
            if (size == kSizes.front()) {
                window->grab().save(
                    QStringLiteral("%1/%2-%3-%4x%5.png")
                        .arg(ScreenshotFolder(), name,
                             QString(tabName).replace(
                                 QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                 QStringLiteral("_")))
                        .arg(size.width())
                        .arg(size.height()));
            }
        }
        tabs->setCurrentIndex(first);
    }
    return problems;
}

// Checks modal dialogs as they come up, then closes them.
class DialogChecker {
public:
    // Every 5 ms, whenever the event loop runs (including inside a modal dialog's own loop), this
    // looks at the active modal widget. A FullScreen is closed with CloseSaved and not checked. A
    // QDialog is checked at its current size and then rejected, which ends its exec so the code
    // that opened it goes on. Anything else is just closed.
    DialogChecker() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // CheckWindow processes events, which can fire this timer again while a check is still
            // running. busy_ keeps that nested tick from starting a second check.
            if (!modal || busy_) {
                return;
            }
            busy_ = true;
            if (auto* screen = qobject_cast<FullScreen*>(modal)) {
                screen->CloseSaved();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                const QString name =
                    dialog->objectName().isEmpty() ? Current : dialog->objectName();
                // A dialog with no object name is reported under Current, so the test must set
                // Current before whatever opens the dialog.
                problems += CheckWindow(dialog, name, dialog->size());
                dialog->done(QDialog::Rejected);
            } else {
                modal->close();
            }
            busy_ = false;
        });
        timer_.start();
    }
    // The name given to dialogs that have no object name, set by the test before each screen or
    // action.
    QString Current;
    // Problems from every dialog checked so far; the test adds them to its own list at the end.
    QStringList problems;

private:
    QTimer timer_;
    bool busy_ = false;
};

} // namespace

class ScreenLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs the main window, then every registered screen, then every registered action, and checks
    // each at both sizes. Dialogs they raise are caught by a DialogChecker. All problems are
    // printed before the single verdict, so one run lists every fault.
    void everyScreenHoldsAtTheDesignSizeAndAtTwiceIt() {
        TestSession t;
        // A program folder with players and a played league when one is given
        // (the demo folder), otherwise a fresh league of its own.
        const QString given = qEnvironmentVariable("KVL_LAYOUT_FOLDER");
        // A given folder is copied in with an external "cp -a" before the program folder is
        // prepared. Both paths later open DATA001, so a given folder must contain it.
        if (!given.isEmpty()) {
            QVERIFY2(QProcess::execute(
                         QStringLiteral("cp"),
                         {QStringLiteral("-a"), given + QStringLiteral("/."), t.Folder()}) == 0,
                     qPrintable(given));
        }
        QString why;
        QVERIFY2(PrepareProgramFolder(t.Folder(), InstalledResourceFolder(), &why),
                 qPrintable(why));
        // Without a given folder, an empty DATA001 with a fresh team file is made. No player file
        // is opened in that case (see below).
        if (given.isEmpty()) {
            QDir(t.Folder()).mkdir(QStringLiteral("DATA001"));
            QVERIFY(CreateTeamFile(t.Folder(), QStringLiteral("DATA001"), t.errors));
        }
        FindAllLeagues(t.session());
        League league(t.session());
        t.session().SelectedLeagueFolder = QStringLiteral("DATA001");
        QVERIFY(league.OpenTeamFile());
        // The settings a first start writes, so lists get their colours.
        QVERIFY(EnsureSettingsFile(t.session()));
        ReadIni(t.session());
        PlayerFile players(t.session());
        if (!given.isEmpty()) {
            QVERIFY(players.OpenNFLFile());
        }
        // Screens are registered before the window exists. The lambda reads windowPointer when it
        // is called, so it returns the window once it has been set below.
        MainWindow* windowPointer = nullptr;
        ScreenRegistry screens;
        RegisterProgramScreens(screens, t.session(), league, players,
                               [&windowPointer] { return windowPointer; });
        MainWindow window(t.session(), league);
        windowPointer = &window;
        window.SetPlayerFile(&players);
        window.SetScreens(&screens);

        QStringList problems;
        // The window is resized before it is shown, and events are processed so the layout has
        // settled before it is checked.
        for (const QSize size : kSizes) {
            window.resize(size);
            window.show();
            QApplication::processEvents();
            problems += CheckWindow(&window, QStringLiteral("MainWindow"), size);
        }
        window.hide();

        // Created only after the main window is hidden, it stays alive for the rest of the test.
        // It therefore catches modal dialogs raised while screens open and while actions run.
        DialogChecker dialogs;
        for (const QString& name : screens.ScreenNames()) {
            if (name == QStringLiteral("ReportPreview")) {
                continue; // opened by a report run, with its pages
            }
            // Each screen is built anew for each size and deleted after CloseSaved, so the second
            // size does not inherit the first size's layout. A refused screen breaks out before
            // either size is tried.
            for (const QSize size : kSizes) {
                dialogs.Current = name;
                FullScreen* screen = screens.Create(name);
                if (!screen) {
                    break; // refused on this league (a draft needs its order), with a message
                }
                screen->resize(size);
                screen->show();
                QApplication::processEvents();
                problems += CheckWindow(screen, name, size);
                screen->CloseSaved();
                QApplication::processEvents();
                delete screen;
            }
        }
        // Run may block in a modal dialog. The checker's timer checks and closes that dialog,
        // which lets Run return.
        for (const QString& name : screens.ActionNames()) {
            dialogs.Current = name;
            screens.Run(name);
            QApplication::processEvents();
        }
        problems += dialogs.problems;
        // A dialog raised more than once under the same name and size reports the same lines
        // again; each line is kept once.
        problems.removeDuplicates();
        for (const QString& problem : problems) {
            qInfo().noquote() << problem;
        }
        QVERIFY2(
            problems.isEmpty(),
            qPrintable(QStringLiteral("%1 layout problems, listed above").arg(problems.size())));
    }
};

KVL_SCREEN_TEST(ScreenLayoutTest);

} // namespace kvl::test

#include "screen_layout_test.moc"
