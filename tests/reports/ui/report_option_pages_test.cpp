/*
 * Checks that the report option pages carry every field both ways. Each page kind is built on a
 * parent widget. Show then fills all pages from one ReportOptions, and Store on every kind must
 * give back the same value. The test also checks that a single page writes only its own fields. It
 * compares a pages object built as a stream panel with one built for tabs: the panel has a single
 * week range, stores a negative leader row as 0, and does not tie the lineup reserves box to the
 * transaction activity box.
 */
#include "reports/report_options.h"
#include "reports/ui/report_option_pages.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QWidget>

namespace kvl::test {

namespace {

// Options that differ from the defaults in every field a page shows.
ReportOptions UnusualOptions() {
    ReportOptions o;
    o.WeeklyScoring = 0;
    o.ReserveOption = 2;
    o.TeamRosterOrder = 1;
    o.Ytd = 3;
    o.LineupsGroupBy = 1;
    o.LeadersInclude = 2;
    o.FreeAgentSort = {3, 1, 2};
    o.RosterNflOpponent = false;
    o.KeepWeeklyScoring = false;
    o.KeepRoster = false;
    o.KeepLineups = false;
    o.KeepAverages = false;
    o.KeepCoaching = false;
    o.LineupDisplay = 1;
    o.LineupOpponent = true;
    o.LineupReserves = false;
    o.Transactions = 1;
    o.FreeAgentMinimum = 7;
    // Each leader row gets its own values so that a swapped row shows up. For i = 0 the row is on,
    // with min points -2 and max players 1; for i = 1 it is off, with min 1 and max 2.
    for (int i = 0; i < LeaderPositions; ++i) {
        const auto p = std::size_t(i);
        o.Leaders[p] = i % 2 == 0;
        o.LeaderMinPoints[p] = i * 3 - 2;
        o.LeaderMaxPlayers[p] = i + 1;
    }
    return o;
}

// The yes/no fields the pages show; each is also shown alone against the
// others, so that no box can stand in for another unnoticed.
constexpr bool ReportOptions::*kFlags[] = {
    &ReportOptions::RosterNflOpponent, &ReportOptions::KeepWeeklyScoring,
    &ReportOptions::KeepRoster,        &ReportOptions::KeepLineups,
    &ReportOptions::KeepAverages,      &ReportOptions::KeepCoaching,
    &ReportOptions::LineupOpponent,    &ReportOptions::LineupReserves,
};

} // namespace

class ReportOptionPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds every page kind. Then, for the unusual options and for each copy with one flag
    // flipped, it shows the options and stores all kinds into a fresh ReportOptions, which must
    // equal what was shown.
    void eachPageStoresWhatItShows() {
        QWidget parent;
        ReportOptionPages pages(ReportOptionPages::Use::Tabs);
        for (const int kind : ReportOptionPages::Kinds) {
            QVERIFY(pages.BuildPage(kind, &parent));
        }
        // After every kind in Kinds has been built, BuildPage for kind 1 is expected to return a
        // false value.
        QVERIFY(!pages.BuildPage(1, &parent));
        QList<ReportOptions> cases{UnusualOptions()};
        for (const auto flag : kFlags) {
            ReportOptions one = UnusualOptions();
            // This gives 1 + 8 cases. If two boxes were bound to the same field, or one box to the
            // wrong field, one of the flipped cases would come back different.
            one.*flag = !(one.*flag);
            cases << one;
        }
        for (const ReportOptions& shown : cases) {
            pages.Show(shown);
            // stored starts from defaults, so a field that no page writes keeps its default and
            // fails the equality check against the unusual value.
            ReportOptions stored;
            for (const int kind : ReportOptionPages::Kinds) {
                pages.Store(kind, stored);
            }
            QVERIFY(stored == shown);
        }

        // A page stores its own fields only.
        pages.Show(UnusualOptions());
        ReportOptions weekly;
        // Only kind 0 is stored into defaults. WeeklyScoring takes the page's 0, while Ytd and the
        // leader maxima keep their defaults, so page 0 does not write them.
        pages.Store(0, weekly);
        QCOMPARE(weekly.WeeklyScoring, 0);
        QCOMPARE(weekly.Ytd, ReportOptions{}.Ytd);
        QVERIFY(weekly.LeaderMaxPlayers == ReportOptions{}.LeaderMaxPlayers);
    }

    void streamPanelHasOneWeekRangeAndKeepsLeaderRowsInRange() {
        QWidget tabsParent;
        ReportOptionPages tabs(ReportOptionPages::Use::Tabs);
        QWidget panelParent;
        ReportOptionPages panel(ReportOptionPages::Use::StreamPanel);
        // The same four kinds are built into a tabs object and a stream-panel object so their
        // differences can be compared directly.
        for (const int kind : {3, 4, 5, 12}) {
            tabs.BuildPage(kind, &tabsParent);
            panel.BuildPage(kind, &panelParent);
        }
        // Tabs have week-range pairs 1 and 3. The panel has neither the accessors nor child line
        // edits for them, only pair 0.
        for (const int pair : {1, 3}) {
            QVERIFY(tabs.FromWeek(pair) && tabs.ToWeek(pair));
            QVERIFY(!panel.FromWeek(pair) && !panel.ToWeek(pair));
            QVERIFY(!panelParent.findChild<QLineEdit*>(QStringLiteral("txtFromWeek%1").arg(pair)));
        }
        QVERIFY(panel.FromWeek(0) && panel.ToWeek(0));

        // The same "-5" goes into row 0's max-players field on both parents. Storing page 5 gives
        // -5 from the tabs and 0 from the panel.
        for (QWidget* parent : {&tabsParent, &panelParent}) {
            Control<QLineEdit>(parent, QStringLiteral("txtLeaderMaxPlayers0"))
                ->setText(QStringLiteral("-5"));
        }
        ReportOptions fromTabs;
        tabs.Store(5, fromTabs);
        QCOMPARE(fromTabs.LeaderMaxPlayers[0], -5);
        ReportOptions fromPanel;
        panel.Store(5, fromPanel);
        QCOMPARE(fromPanel.LeaderMaxPlayers[0], 0);

        // On the tabs the lineup reserves and the transaction activity are
        // one box; the panel shows one page and stores what that page shows.
        for (QWidget* parent : {&tabsParent, &panelParent}) {
            Control<QCheckBox>(parent, QStringLiteral("chkLineupReserves"))->setChecked(false);
            Control<QCheckBox>(parent, QStringLiteral("chkTranActivity"))->setChecked(true);
        }
        // On the tabs, checking activity after unchecking reserves checks reserves again. On the
        // panel, reserves stays unchecked.
        QVERIFY(Control<QCheckBox>(&tabsParent, QStringLiteral("chkLineupReserves"))->isChecked());
        QVERIFY(
            !Control<QCheckBox>(&panelParent, QStringLiteral("chkLineupReserves"))->isChecked());
    }
};

KVL_SCREEN_TEST(ReportOptionPagesTest);

} // namespace kvl::test

#include "report_option_pages_test.moc"
