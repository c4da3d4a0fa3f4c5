#pragma once

#include "reports/report_options.h"
#include "reports/report_streams.h"

#include <array>
#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kvl {

struct LeagueOptions;

// A check box, a text field and a button under their control names, as the
// report screens build them.
QCheckBox* NamedCheckBox(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* NamedLineEdit(QWidget* parent, const QString& name, int maxLength);
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);
// The whole number a field holds; none for another text or no field.
std::optional<int> FieldNumber(const QLineEdit* field);

// The option pages of the reports that have options: weekly scoring (0),
// team rosters (2), lineups (3), transactions (4), leaders (5), free agents
// (10), averages (12) and coaching (13). Each page is built once; the
// controls keep the names the reports screen gives them, wherever the page
// is shown.
//
// Controls: optWeeklyScoring0..2, optReserveOption0..2, chkKeepTogether0,
// optTeamRoster0/1, optYTD0..3, chkDisplayNFLOpponent, chkKeepTogether2,
// optLineups0/1, fraDisplay with optDisplay0/1, chkLineupOpponent,
// chkLineupReserves, chkKeepTogether3, optTransactions0..2, chkTranActivity,
// optLeaders0..2, chkLeaders0..10, txtLeaderMinPoints0..10,
// txtLeaderMaxPlayers0..10, chkFreePosition0..10, txtFAMinimum, lstSort,
// lstFreeNFL, chkKeepTogether12/13, txtFromWeek0..3 / txtToWeek0..3.
class ReportOptionPages {
public:
    enum class Use {
        // The reports screen's tabs: every page with its week range, and the
        // lineup reserves and transaction activity boxes kept as one.
        Tabs,
        // A stream report's options panel: one report's page at a time, the
        // transactions page alone with a week range.
        StreamPanel,
    };

    explicit ReportOptionPages(Use use);
    ReportOptionPages(const ReportOptionPages&) = delete;
    ReportOptionPages& operator=(const ReportOptionPages&) = delete;

    // The report kinds that have a page, in catalogue order.
    static constexpr int Kinds[] = {0, 2, 3, 4, 5, 10, 12, 13};
    static bool HasPage(int kind);

    // Builds the page of `kind` under `parent`; null for a kind without one.
    QWidget* BuildPage(int kind, QWidget* parent);
    // The page built for `kind`, or null.
    QWidget* Page(int kind) const { return HasPage(kind) ? pages_[std::size_t(kind)] : nullptr; }

    // Shows the options on the pages built so far.
    void Show(const ReportOptions& options);
    // Reads what the page of `kind` shows onto the options; the fields of
    // other kinds stay as they are.
    void Store(int kind, ReportOptions& options) const;
    // The free-agent positions and NFL teams chosen on the free-agents page.
    void StoreFreeAgents(StreamReportSettings& settings) const;

    // What the reports screen opens with for the league: the current week
    // named, the week ranges, the choices the league rules out.
    void ApplyLeague(const LeagueOptions& league, int week, bool quickScore);

    // The week range of pair 0 (transactions), 1 (leaders), 2 (free agents)
    // or 3 (averages); null when its page is not built.
    QLineEdit* FromWeek(int pair) const { return fromWeek_[std::size_t(pair)]; }
    QLineEdit* ToWeek(int pair) const { return toWeek_[std::size_t(pair)]; }

private:
    QWidget* BuildWeekly(QWidget* parent);
    QWidget* BuildRoster(QWidget* parent);
    QWidget* BuildLineups(QWidget* parent);
    QWidget* BuildTransactions(QWidget* parent);
    QWidget* BuildLeaders(QWidget* parent);
    QWidget* BuildFreeAgents(QWidget* parent);
    QWidget* BuildKeepTogether(int kind, QWidget* parent);
    void AddWeekPair(QWidget* parent, QGridLayout* grid, int row, int pair);
    void LinkActivity();

    Use use_;
    std::array<QWidget*, 14> pages_{};
    std::array<QRadioButton*, 3> weeklyScoring_{};
    std::array<QRadioButton*, 3> reserveOption_{};
    std::array<QRadioButton*, 2> teamRoster_{};
    std::array<QRadioButton*, 4> ytd_{};
    std::array<QRadioButton*, 2> lineups_{};
    std::array<QRadioButton*, 2> display_{};
    std::array<QRadioButton*, 3> transactions_{};
    std::array<QRadioButton*, 3> leaders_{};
    std::array<QCheckBox*, 14> keepTogether_{};
    QGroupBox* displayFrame_ = nullptr;
    QCheckBox* nflOpponent_ = nullptr;
    QCheckBox* lineupOpponent_ = nullptr;
    QCheckBox* lineupReserves_ = nullptr;
    QCheckBox* tranActivity_ = nullptr;
    std::array<QCheckBox*, LeaderPositions> leaderChecks_{};
    std::array<QLineEdit*, LeaderPositions> leaderMin_{};
    std::array<QLineEdit*, LeaderPositions> leaderMax_{};
    std::array<QCheckBox*, LeaderPositions> freePositions_{};
    std::array<QLineEdit*, 4> fromWeek_{};
    std::array<QLineEdit*, 4> toWeek_{};
    QLineEdit* faMinimum_ = nullptr;
    QListWidget* sortList_ = nullptr;
    QListWidget* freeNfl_ = nullptr;
};

} // namespace kvl
