/*
 * Edits a league's options on a four-tab full screen, writing each accepted value into
 * league_.Options when the user leaves a field or flips a control, not when OK is pressed. Fill
 * copies the options into the widgets while filling_ is set, and every handler returns early while
 * filling_ is on, so these updates neither write back nor mark the screen changed. Each text field
 * gets a leave check through OnLeave. CheckFocusedField runs the same check again when the tab
 * changes or OK is pressed, and Refuse returns the user to a refused field. Ok passes the league
 * and the opening snapshot in state_ to ApplyOptionsOk, and DiscardChanges rereads the stored
 * options.
 */
#include "league/ui/options_screen.h"

#include "league/draft_order.h"
#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/nfl_tables.h"
#include "platform/numbers.h"
#include "platform/ui/scroll_page.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

namespace kvl {
namespace {

// Row captions of the lineup grid. Index p names minimum_[p] and maximum_[p] and is also the index
// into LineupMin and LineupMax, so the order has to match those arrays.
const char* const kPositionRows[11] = {"Quarterbacks",   "Running Backs",  "Wide Receivers",
                                       "Tight Ends",     "Kickers",        "Defense - Team",
                                       "Offense - Team", "Special Teams",  "Defensive Linemen",
                                       "Linebackers",    "Defensive Backs"};
// Index of the "Tight Ends" row in kPositionRows. EnableTightEndRow zeroes and disables this row.
constexpr int kTightEnd = 3;
// Largest cap in whole units whose hundredths still fit a signed 32-bit value: 21474836.47 × 100 =
// 2147483647.
constexpr double kMaxSalaryCap = 21474836.47;
// Index of the "Special Teams" row in kPositionRows. Only this row depends on the separate special
// teams check box.
constexpr int kSpecialTeams = 7;

// Small numbers are whole, two characters at most, never negative.
int SmallNumber(const QString& text) {
    // The result is only as good as FormatNumber makes it, and the leave checks below take it as
    // the number the user meant.
    return FormatNumber(text, NumberBoxRule{2, false}).Value;
}

// Amounts are stored in ten-thousandths and shown with two decimals. For example, 125000 is shown
// as "12.50".
QString Money(int64_t tenThousandths) {
    return QString::number(double(tenThousandths) / 10000.0, 'f', 2);
}

// Any nonzero stored flag counts as on, so both -1 and 1 read as checked.
bool On(int16_t flag) {
    return flag != 0;
}
// Writes on as -1 and off as 0, which is the stored form On reads back.
int16_t Flag(bool on) {
    return on ? -1 : 0;
}

} // namespace

// The constructor may adjust the league before the widgets show it. It normalizes the current week
// and turns a zero draft round or pick into 1.
OptionsScreen::OptionsScreen(Session& session, League& league, OptionsTab tab, bool newLeague,
                             QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Options"),
                 QStringLiteral("Options  (") + league.Options.LeagueName.trimmed() + u')', parent),
      session_(session), league_(league), tabs_(new QTabWidget(this)) {
    // Later prompts on this screen, such as the auction reset notice, use this title.
    session_.MessageTitle = QStringLiteral("Options/Setup");
    LeagueOptions& o = league_.Options;
    // CurrentWeekForScreen decides which week the scroll bar and label can show. The result is
    // written back into the options.
    o.CurrentWeek = int16_t(CurrentWeekForScreen(o.CurrentWeek));
    if (league_.Draft.CurrentRound == 0) {
        league_.Draft.CurrentRound = 1;
    }
    if (league_.Draft.CurrentPick == 0) {
        league_.Draft.CurrentPick = 1;
    }
    // Snapshot of the values at opening. TeamsChanged compares against TeamsAtOpening to decide
    // whether the draft must be reset, and ApplyOptionsOk receives the whole state_.
    state_.TeamsAtOpening = o.NumberOfTeams;
    state_.WeekAtOpening = o.CurrentWeek;
    state_.WeekStatsAtOpening = o.CurrentWeekStats;
    state_.CreatingLeague = newLeague;

    tabs_->setObjectName(QStringLiteral("tabOptions"));
    // shownTab_ holds the last tab the user was allowed onto. The lambda ignores signals raised
    // while filling_ is set, and signals that land on the tab already recorded.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // The field being left is checked before another tab shows.
        if (filling_ || index == shownTab_) {
            return;
        }
        // shownTab_ is set before the check runs. A refusal makes Refuse switch tabs, which raises
        // currentChanged again, and this assignment lets that second signal be told apart from the
        // first.
        shownTab_ = index;
        if (!CheckFocusedField()) {
            // Refuse has already switched back to the refused field's tab, so the widget's current
            // index is read again instead of keeping the tab the user clicked.
            shownTab_ = tabs_->currentIndex(); // the refusal showed the field's tab
        }
    });
    // Each page is wrapped in ScrollPage. Tab order must follow OptionsTab, because Refuse and
    // FocusNamed pass int(tab) straight to setCurrentIndex.
    tabs_->addTab(ScrollPage(BuildLeagueTab()), QStringLiteral("&League"));
    tabs_->addTab(ScrollPage(BuildRosterTab()), QStringLiteral("&Roster"));
    tabs_->addTab(ScrollPage(BuildDraftTab()), QStringLiteral("&Draft"));
    tabs_->addTab(ScrollPage(BuildFtpTab()), QStringLiteral("&FTP / Web"));
    Body()->addWidget(tabs_, 1);

    // OK runs Ok, and a false result keeps the screen open. newLeague is forwarded to AddOkCancel.
    AddOkCancel([this] { return Ok(); }, newLeague);

    // Fill runs only after every tab is built, because it writes into widgets from all four pages.
    Fill();
    // The opening tab is selected under filling_, so the tab lambda does not run a leave check
    // before the user has touched anything.
    filling_ = true;
    tabs_->setCurrentIndex(int(tab));
    shownTab_ = int(tab);
    filling_ = false;
    // A new league starts out marked as changed. An existing league starts out unchanged.
    MarkChanged(newLeague);
}

// Every text field is built here. A maxLength of zero or less leaves Qt's default limit in place.
QLineEdit* OptionsScreen::Text(const QString& name, int maxLength, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    if (maxLength > 0) {
        field->setMaxLength(maxLength);
    }
    // textEdited fires only for user typing, not for setText, so Fill and the rewrites done by the
    // leave checks do not mark the screen changed.
    connect(field, &QLineEdit::textEdited, this, &OptionsScreen::Changed);
    return field;
}

// toggled also fires for setChecked made by code, so the filling_ guard stops Fill from pushing
// values back through onToggle.
QCheckBox* OptionsScreen::Check(const QString& name, const QString& caption, QWidget* parent,
                                std::function<void(bool)> onToggle) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // onToggle runs before Changed, so the option is already updated when the screen is marked as
    // changed.
    connect(box, &QCheckBox::toggled, this, [this, onToggle](bool on) {
        if (filling_) {
            return;
        }
        onToggle(on);
        Changed();
    });
    return box;
}

// Builds one radio button per caption with the same parent. Qt makes such siblings mutually
// exclusive, and they are named name plus index, for example "optDivNumber0" to "optDivNumber3".
std::vector<QRadioButton*> OptionsScreen::Choices(const QString& name, const QStringList& captions,
                                                  QWidget* parent,
                                                  std::function<void(int)> onChoose) {
    std::vector<QRadioButton*> choices;
    for (int i = 0; i < captions.size(); ++i) {
        auto* choice = new QRadioButton(captions[i], parent);
        choice->setObjectName(name + QString::number(i));
        // Each click emits toggled(false) on the old button and toggled(true) on the new one. Only
        // the true signal reacts, so onChoose gets the new index exactly once.
        connect(choice, &QRadioButton::toggled, this, [this, i, onChoose](bool on) {
            if (on && !filling_) {
                onChoose(i);
                Changed();
            }
        });
        choices.push_back(choice);
    }
    return choices;
}

// The check is kept in checks_ under the field as well as connected to editingFinished.
// CheckFocusedField can then run it on a tab change or OK, when editingFinished may not have
// fired.
void OptionsScreen::OnLeave(QLineEdit* field, OptionsTab tab,
                            std::function<std::optional<QString>(const QString&)> check) {
    checks_[field] = FieldCheck{tab, check};
    connect(field, &QLineEdit::editingFinished, this, [this, field, tab, check] {
        // Cancel is never held up by a field: leaving it for Cancel, or while
        // the screen closes, checks nothing.
        if (filling_ || closing_ ||
            QApplication::focusWidget() == findChild<QWidget*>(QStringLiteral("cmdCancel"))) {
            return;
        }
        // A check returns a message to refuse the text, or an empty optional to accept it. The
        // checks below store accepted values in league_.Options themselves, so a successful leave
        // check is also the commit.
        if (const std::optional<QString> refused = check(field->text())) {
            Refuse(field, tab, *refused);
        }
    });
}

// Only a focused QLineEdit that was registered through OnLeave is checked. Focus anywhere else
// counts as passing.
bool OptionsScreen::CheckFocusedField() {
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    auto it = field ? checks_.find(field) : checks_.end();
    if (it == checks_.end()) {
        return true;
    }
    if (const std::optional<QString> refused = it->second.Check(field->text())) {
        Refuse(field, it->second.Tab, *refused);
        return false;
    }
    return true;
}

// closing_ is set while the base class handles the close, so a field losing focus during the close
// asks nothing. closing_ stays set only when the close was accepted; a close that was turned down
// restores leave checks.
void OptionsScreen::closeEvent(QCloseEvent* event) {
    closing_ = true;
    FullScreen::closeEvent(event);
    closing_ = event->isAccepted();
}

// The message uses the warning icon. The tab switch comes before setFocus because the field's page
// must be current before the field can take focus.
void OptionsScreen::Refuse(QWidget* field, OptionsTab tab, const QString& message) {
    Prompts().Show(message, QString::fromLatin1(EditErrorTitle), MessageIcon::Warning);
    tabs_->setCurrentIndex(int(tab));
    field->setFocus();
}

// Handlers reach this through Check, Choices and textEdited. Under filling_ the call does nothing,
// so updates made by code never count as user changes.
void OptionsScreen::Changed() {
    if (!filling_) {
        MarkChanged();
    }
}

QWidget* OptionsScreen::BuildLeagueTab() {
    auto* page = new QWidget(this);
    LeagueOptions& o = league_.Options;
    auto* form = new QFormLayout;
    leagueName_ = Text(QStringLiteral("txtLeagueName"), 30, page);
    // The trimmed name is stored only when CheckLeagueName accepts the text.
    OnLeave(leagueName_, OptionsTab::League, [this](const QString& text) {
        std::optional<QString> refused = CheckLeagueName(text);
        if (!refused) {
            league_.Options.LeagueName = text.trimmed();
        }
        return refused;
    });
    teams_ = Text(QStringLiteral("txtMaxTeams"), 2, page);
    // The team count is checked against the current standings sort. TeamsChanged then handles the
    // effects on divisions, the draft and the team list.
    OnLeave(teams_, OptionsTab::League, [this](const QString& text) {
        const int n = SmallNumber(text);
        std::optional<QString> refused = CheckNumberOfTeams(n, league_.Options.StandingsSort);
        if (!refused) {
            TeamsChanged(n);
        }
        return refused;
    });
    regularWeeks_ = Text(QStringLiteral("txtRegularWeeks"), 2, page);
    // Regular weeks are validated against the stored starting week offset.
    OnLeave(regularWeeks_, OptionsTab::League, [this](const QString& text) {
        const int n = SmallNumber(text);
        std::optional<QString> refused = CheckRegularWeeks(n, league_.Options.StartWeekOffset);
        if (!refused) {
            league_.Options.RegularWeeks = int16_t(n);
        }
        return refused;
    });
    week_ = new QScrollBar(Qt::Horizontal, page);
    week_->setObjectName(QStringLiteral("scrlWeek"));
    // Weeks 1 to 20 map one to one. Position 21 is where Fill places an end-of-season week stored
    // as 99.
    week_->setRange(1, 21);
    weekLabel_ = new QLabel(page);
    weekLabel_->setObjectName(QStringLiteral("lblCurrentWeek"));
    connect(week_, &QScrollBar::valueChanged, this, [this](int value) {
        if (filling_) {
            return;
        }
        league_.Options.CurrentWeek = int16_t(value);
        // The NFL starting week can be edited only while the league is at week 1.
        startWeek_->setEnabled(value == 1);
        RefreshWeekLabel();
        Changed();
    });
    auto* weekRow = new QHBoxLayout;
    weekRow->addWidget(week_, 1);
    weekRow->addWidget(weekLabel_);
    startWeek_ = Text(QStringLiteral("txtStartWeek"), 2, page);
    OnLeave(startWeek_, OptionsTab::League, [this](const QString& text) {
        // The field shows the NFL week, but the option keeps an offset. Entering 3 stores
        // StartWeekOffset 2, and Fill shows offset + 1.
        const int s = SmallNumber(text);
        std::optional<QString> refused = CheckStartWeek(s, league_.Options.RegularWeeks);
        if (!refused) {
            league_.Options.StartWeekOffset = int16_t(s - 1);
            // The week label depends on the offset, so it is refreshed here as well as when the
            // scroll bar moves.
            RefreshWeekLabel();
        }
        return refused;
    });
    transactionAmount_ = Text(QStringLiteral("txtDefaultTxAmount"), 12, page);
    OnLeave(transactionAmount_, OptionsTab::League, [this](const QString& text) {
        // Val parses the text and CurrencyFromAmount converts it to the stored unit. This field is
        // never refused.
        league_.Options.DefaultTransactionAmount = CurrencyFromAmount(Val(text));
        return std::optional<QString>();
    });
    form->addRow(QStringLiteral("League Name"), leagueName_);
    form->addRow(QStringLiteral("Number of Teams In League"), teams_);
    form->addRow(QStringLiteral("Number of Regular Weeks"), regularWeeks_);
    form->addRow(QStringLiteral("Current Week"), weekRow);
    form->addRow(QStringLiteral("NFL Starting Week"), startWeek_);
    form->addRow(QStringLiteral("Default Trans Amount"), transactionAmount_);

    divisionFrame_ = new QGroupBox(QStringLiteral("Divisions"), page);
    auto* divisionLayout = new QGridLayout(divisionFrame_);
    // Choice index i stands for no divisions when i is 0, and for i + 1 divisions otherwise.
    divisions_ = Choices(QStringLiteral("optDivNumber"),
                         {QStringLiteral("None"), QStringLiteral("2 divisions"),
                          QStringLiteral("3 divisions"), QStringLiteral("4 divisions")},
                         divisionFrame_, [this](int i) { DivisionsChosen(i, false); });
    for (int i = 0; i < 4; ++i) {
        divisionLayout->addWidget(divisions_[std::size_t(i)], i, 0);
        divisionLayout->addWidget(
            new QLabel(QStringLiteral("Division %1:").arg(i + 1), divisionFrame_), i, 1);
        QLineEdit* name = Text(QStringLiteral("txtDivName%1").arg(i), 20, divisionFrame_);
        divisionNames_[std::size_t(i)] = name;
        divisionLayout->addWidget(name, i, 2);
        // Division name i is committed only when CheckDivisionName accepts it. The stored name is
        // trimmed.
        OnLeave(name, OptionsTab::League, [this, i](const QString& text) {
            std::optional<QString> refused = CheckDivisionName(text);
            if (!refused) {
                league_.Options.DivisionName[std::size_t(i)] = text.trimmed();
            }
            return refused;
        });
    }
    customize_ = new QPushButton(QStringLiteral("Customize"), divisionFrame_);
    customize_->setObjectName(QStringLiteral("cmdCustom"));
    divisionLayout->addWidget(customize_, 4, 2);
    // Eight teams in three divisions gets a fixed message instead of the editor. OpenDivisions is
    // a callable member, and the editor opens only when one has been set.
    connect(customize_, &QPushButton::clicked, this, [this] {
        if (league_.Options.NumberOfTeams == 8 && league_.Options.DivisionCount == 3) {
            Prompts().Show(QString::fromLatin1(EightTeamsThreeDivisions),
                           QStringLiteral("Options"));
        } else if (OpenDivisions) {
            OpenDivisions(league_);
            Changed();
        }
    });

    auto* statsFrame = new QGroupBox(QStringLiteral("Manual Stats Entry Options"), page);
    auto* statsLayout = new QVBoxLayout(statsFrame);
    statsEntry_ =
        Choices(QStringLiteral("optStatsEntry"),
                {QStringLiteral("Display players by fantasy team"),
                 QStringLiteral("Display players by NFL team")},
                statsFrame, [this](int i) { league_.Options.StatsEntryView = int16_t(i); });
    for (QRadioButton* r : statsEntry_) {
        statsLayout->addWidget(r);
    }
    fantasyPlayersOnly_ = Check(QStringLiteral("chkFantasyPlayersOnly"),
                                QStringLiteral("Show only players on a fantasy roster"), statsFrame,
                                [this](bool on) { league_.Options.FantasyPlayersOnly = Flag(on); });
    statsLayout->addWidget(fantasyPlayersOnly_);

    auto* sortFrame = new QGroupBox(QStringLiteral("Standings Sort Order"), page);
    auto* sortLayout = new QGridLayout(sortFrame);
    standings_ = Choices(QStringLiteral("optStandings"),
                         {QStringLiteral("Win\\Loss Record"), QStringLiteral("Total Points Only"),
                          QStringLiteral("Power Rating")},
                         sortFrame, [this](int i) { StandingsChosen(i, false); });
    for (int i = 0; i < 3; ++i) {
        sortLayout->addWidget(standings_[std::size_t(i)], i, 0);
    }
    autoCalcLine_ =
        Check(QStringLiteral("chkAutoCalcLine"), QStringLiteral("Auto calc line for next week"),
              sortFrame, [this](bool on) { league_.Options.AutoCalcLine = Flag(on); });
    doubleHeaders_ = Check(QStringLiteral("chkDoubleHeaders"), QStringLiteral("Double Headers"),
                           sortFrame, [this](bool on) {
                               league_.Options.DoubleHeaders = Flag(on);
                               sameLineup_->setEnabled(on);
                               if (!on) {
                                   sameLineup_->setChecked(false);
                                   league_.Options.SameLineup = 0;
                               }
                           });
    sameLineup_ = Check(QStringLiteral("chkSameLineup"), QStringLiteral("Lineups are the same"),
                        sortFrame, [this](bool on) { league_.Options.SameLineup = Flag(on); });
    sortLayout->addWidget(autoCalcLine_, 3, 0);
    sortLayout->addWidget(doubleHeaders_, 4, 0);
    sortLayout->addWidget(sameLineup_, 5, 0);
    // The secondary sort box sits inside sortFrame and spans rows 0 to 5 of column 1, beside the
    // three sort choices and the three check boxes.
    secondaryFrame_ = new QGroupBox(QStringLiteral("Secondary"), sortFrame);
    auto* secondaryLayout = new QVBoxLayout(secondaryFrame_);
    secondary_ =
        Choices(QStringLiteral("optSecondary"),
                {QStringLiteral("Division Record"), QStringLiteral("Points Scored"),
                 QStringLiteral("Power Rating")},
                secondaryFrame_, [this](int i) { league_.Options.SecondarySort = int16_t(i); });
    for (QRadioButton* r : secondary_) {
        secondaryLayout->addWidget(r);
    }
    sortLayout->addWidget(secondaryFrame_, 0, 1, 6, 1);

    tieBreakerFrame_ = new QGroupBox(QStringLiteral("Tiebreaker Method"), page);
    auto* tieLayout = new QVBoxLayout(tieBreakerFrame_);
    // Index 3, "None", is the tie breaker StandingsChosen forces when the sort is not win/loss.
    tieBreaker_ =
        Choices(QStringLiteral("optTieBreaker"),
                {QStringLiteral("Sudden Death"), QStringLiteral("Reserve Total"),
                 QStringLiteral("Reserve/Sudden Death"), QStringLiteral("None"),
                 QStringLiteral("Home Field Advantage")},
                tieBreakerFrame_, [this](int i) { league_.Options.TieBreaker = int16_t(i); });
    for (QRadioButton* r : tieBreaker_) {
        tieLayout->addWidget(r);
    }
    auto* reserveFrame = new QGroupBox(QStringLiteral("Reserve Total"), page);
    auto* reserveLayout = new QVBoxLayout(reserveFrame);
    reservePoints_ =
        Choices(QStringLiteral("optReservePoints"),
                {QStringLiteral("Never Include"), QStringLiteral("Include only if starters tie"),
                 QStringLiteral("Always Include")},
                reserveFrame, [this](int i) { league_.Options.ReservePoints = int16_t(i); });
    for (QRadioButton* r : reservePoints_) {
        reserveLayout->addWidget(r);
    }

    autoGenerate_ = Check(QStringLiteral("chkAutoGenerate"),
                          QStringLiteral("Auto generate transactions in Team Maintenance."), page,
                          [this](bool on) { league_.Options.AutoGenerateTransactions = Flag(on); });
    salaryCap_ = Check(QStringLiteral("chkSalaryCap"), QStringLiteral("Use Salary Cap"), page,
                       [this](bool on) { league_.Options.UseSalaryCap = Flag(on); });
    salaryCapAmount_ = Text(QStringLiteral("txtSalaryCapAmount"), 12, page);
    OnLeave(salaryCapAmount_, OptionsTab::League, [this](const QString& text) {
        // The cap is kept in hundredths in 32 bits.
        const double amount = Val(text);
        // The cap is compared by absolute value against kMaxSalaryCap. For example, 25000000 is
        // refused, and the message gives the limit through FormatMoneyHundredths(2147483647).
        if (std::abs(amount) > kMaxSalaryCap) {
            return std::optional<QString>(QStringLiteral("The salary cap can not be more than ") +
                                          FormatMoneyHundredths(int64_t(kMaxSalaryCap * 100)) +
                                          u'!');
        }
        // The amount is stored only after it passes the range check, and SalaryCapHundredths makes
        // the conversion.
        league_.Options.SalaryCapAmount = SalaryCapHundredths(amount);
        return std::optional<QString>();
    });
    auto* capRow = new QHBoxLayout;
    capRow->addWidget(salaryCap_);
    capRow->addWidget(new QLabel(QStringLiteral("Salary Cap"), page));
    capRow->addWidget(salaryCapAmount_);

    // The page is a grid of three rows and two columns: the form with divisions, the sort box with
    // the tie breaker and reserve boxes, then the stats options with the remaining check boxes and
    // the salary cap row.
    auto* grid = new QGridLayout(page);
    grid->addLayout(form, 0, 0);
    grid->addWidget(divisionFrame_, 0, 1);
    grid->addWidget(sortFrame, 1, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(tieBreakerFrame_);
    right->addWidget(reserveFrame);
    grid->addLayout(right, 1, 1);
    grid->addWidget(statsFrame, 2, 0);
    auto* bottom = new QVBoxLayout;
    bottom->addWidget(autoGenerate_);
    bottom->addLayout(capRow);
    grid->addLayout(bottom, 2, 1);
    (void)o;
    return page;
}

QWidget* OptionsScreen::BuildRosterTab() {
    auto* page = new QWidget(this);
    LeagueOptions& o = league_.Options;
    // One row per roster check box. The order of boxes has to match rosterFlags in Fill, because
    // both are matched to rosterChecks_ by index.
    struct Box {
        const char* Name;
        const char* Caption;
        std::function<void(bool)> Toggle;
    };
    const Box boxes[9] = {
        {"chkRosterSort", "Sort roster by position",
         [this](bool on) { league_.Options.RosterSortByPosition = Flag(on); }},
        {"chkFlex", "Tightend/Wide Receiver Flex Option",
         [this](bool on) {
             // A tight end/wide receiver flex changes whether the tight end row may hold limits,
             // so the row is re-evaluated.
             league_.Options.FlexTeWr = Flag(on);
             EnableTightEndRow();
         }},
        {"chkSpecialTeams", "Special Teams/Defenses separate positions",
         [this](bool on) {
             league_.Options.SpecialTeamsSeparate = Flag(on);
             // The special teams limit row is editable only while special teams are a separate
             // position. Turning that off zeroes its stored limits and its fields.
             minimum_[kSpecialTeams]->setEnabled(on);
             maximum_[kSpecialTeams]->setEnabled(on);
             if (!on) {
                 league_.Options.LineupMin[kSpecialTeams] = 0;
                 league_.Options.LineupMax[kSpecialTeams] = 0;
                 minimum_[kSpecialTeams]->setText(QStringLiteral("0"));
                 maximum_[kSpecialTeams]->setText(QStringLiteral("0"));
             }
         }},
        {"chkAutoBench", "Auto bench players on their bye week",
         [this](bool on) { league_.Options.AutoBench = Flag(on); }},
        {"chkTeamQB", "Team Quarterback", [this](bool on) { league_.Options.TeamQB = Flag(on); }},
        {"chkTeamKicker", "Team Kicker",
         [this](bool on) { league_.Options.TeamKicker = Flag(on); }},
        {"chkTeamRB", "Team Running Back",
         [this](bool on) {
             // Unlike the other boxes, the team running back and team wide receiver options are
             // stored as "Y" or "N" strings.
             league_.Options.TeamRB = on ? QStringLiteral("Y") : QStringLiteral("N");
         }},
        {"chkTeamWR", "Team Wide Receiver",
         [this](bool on) {
             league_.Options.TeamWR = on ? QStringLiteral("Y") : QStringLiteral("N");
             // Team wide receiver also counts tight ends as wide receivers, so the tight end row
             // is re-evaluated as it is for the flex option.
             EnableTightEndRow();
         }},
        {"chkClearLineup", "Clear lineup each week",
         [this](bool on) { league_.Options.ClearLineupEachWeek = Flag(on); }},
    };
    auto* checks = new QVBoxLayout;
    for (int i = 0; i < 9; ++i) {
        rosterChecks_[std::size_t(i)] =
            Check(QString::fromLatin1(boxes[i].Name), QString::fromLatin1(boxes[i].Caption), page,
                  boxes[i].Toggle);
        checks->addWidget(rosterChecks_[std::size_t(i)]);
    }

    auto* rolloverFrame = new QGroupBox(QStringLiteral("Rollover Options"), page);
    auto* rolloverLayout = new QVBoxLayout(rolloverFrame);
    rollover_ = Choices(
        QStringLiteral("optRollover"),
        {QStringLiteral("Rollover option is never used"), QStringLiteral("Use rollover option")},
        rolloverFrame, [this](int i) {
            // Index 1 means the rollover option is used. Choosing index 0 also unchecks and zeroes
            // the new-player rollover flag and disables it.
            league_.Options.RolloverOption = int16_t(i);
            rolloverNew_->setEnabled(i == 1);
            if (i == 0) {
                rolloverNew_->setChecked(false);
                league_.Options.RolloverNewPlayers = 0;
            }
        });
    for (QRadioButton* r : rollover_) {
        rolloverLayout->addWidget(r);
    }
    rolloverNew_ = Check(QStringLiteral("chkRollover"),
                         QStringLiteral("Set rollover status to Y for new players"), rolloverFrame,
                         [this](bool on) { league_.Options.RolloverNewPlayers = Flag(on); });
    rolloverLayout->addWidget(rolloverNew_);

    auto* duplicateFrame = new QGroupBox(QStringLiteral("Duplicate Player Warning"), page);
    auto* duplicateLayout = new QVBoxLayout(duplicateFrame);
    duplicates_ = Choices(QStringLiteral("optDuplicates"),
                          {QStringLiteral("Don't allow player on more than 1 team"),
                           QStringLiteral("Allow player on more than 1 team"),
                           QStringLiteral("Allow duplicates only if in different conferences")},
                          duplicateFrame, [this](int i) {
                              league_.Options.DuplicatePlayers = int16_t(i);
                              // The maximum number of teams per player can be edited only for
                              // choice 1, which allows a player on more than one team.
                              duplicateMax_->setEnabled(i == 1);
                          });
    for (QRadioButton* r : duplicates_) {
        duplicateLayout->addWidget(r);
    }
    duplicateMax_ = Text(QStringLiteral("txtDuplicateMax"), 2, duplicateFrame);
    OnLeave(duplicateMax_, OptionsTab::Roster, [this](const QString& text) {
        const int d = SmallNumber(text);
        // The limit is checked against the team count as the teams field currently shows it, not
        // against the stored NumberOfTeams.
        std::optional<QString> refused = CheckDuplicateMax(d, teams_->text());
        if (!refused) {
            league_.Options.DuplicateMax = int16_t(d);
        }
        return refused;
    });
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(
        new QLabel(QStringLiteral("Max # of teams that can draft player"), duplicateFrame));
    maxRow->addWidget(duplicateMax_);
    duplicateLayout->addLayout(maxRow);

    auto* limitsFrame = new QGroupBox(QStringLiteral("Lineup Requirements"), page);
    auto* limits = new QGridLayout(limitsFrame);
    limits->addWidget(new QLabel(QStringLiteral("Min"), limitsFrame), 0, 1);
    limits->addWidget(new QLabel(QStringLiteral("Max"), limitsFrame), 0, 2);
    // Row p + 1 of the grid holds position p. Row 0 holds the Min and Max headers.
    for (int p = 0; p < 11; ++p) {
        limits->addWidget(new QLabel(QString::fromLatin1(kPositionRows[p]), limitsFrame), p + 1, 0);
        QLineEdit* min = Text(QStringLiteral("txtMin%1").arg(p), 2, limitsFrame);
        QLineEdit* max = Text(QStringLiteral("txtMax%1").arg(p), 2, limitsFrame);
        minimum_[std::size_t(p)] = min;
        maximum_[std::size_t(p)] = max;
        limits->addWidget(min, p + 1, 1);
        limits->addWidget(max, p + 1, 2);
        OnLeave(min, OptionsTab::Roster, [this, p](const QString& text) {
            LeagueOptions& lo = league_.Options;
            // The new minimum is stored before MinimumLeft sees the pair. Both fields are then
            // rewritten from the stored values, so the screen shows whatever pair MinimumLeft
            // leaves.
            lo.LineupMin[std::size_t(p)] = int16_t(SmallNumber(text));
            MinimumLeft(lo.LineupMin[std::size_t(p)], lo.LineupMax[std::size_t(p)]);
            maximum_[std::size_t(p)]->setText(QString::number(lo.LineupMax[std::size_t(p)]));
            minimum_[std::size_t(p)]->setText(QString::number(lo.LineupMin[std::size_t(p)]));
            return std::optional<QString>();
        });
        OnLeave(max, OptionsTab::Roster, [this, p](const QString& text) {
            LeagueOptions& lo = league_.Options;
            // This mirrors the minimum handler: store the maximum, let MaximumLeft see the pair,
            // then show both stored values again.
            lo.LineupMax[std::size_t(p)] = int16_t(SmallNumber(text));
            MaximumLeft(lo.LineupMin[std::size_t(p)], lo.LineupMax[std::size_t(p)]);
            minimum_[std::size_t(p)]->setText(QString::number(lo.LineupMin[std::size_t(p)]));
            maximum_[std::size_t(p)]->setText(QString::number(lo.LineupMax[std::size_t(p)]));
            return std::optional<QString>();
        });
    }
    // Index 11 of minimum_ is the reserves count. It has no matching maximum field and stores into
    // Reserves.
    minimum_[11] = Text(QStringLiteral("txtMin11"), 2, limitsFrame);
    limits->addWidget(new QLabel(QStringLiteral("Reserves"), limitsFrame), 12, 0);
    limits->addWidget(minimum_[11], 12, 1);
    OnLeave(minimum_[11], OptionsTab::Roster, [this](const QString& text) {
        league_.Options.Reserves = int16_t(SmallNumber(text));
        // ReservesNotice can only inform. The reserves value is stored in any case and never
        // refused.
        if (const std::optional<QString> notice =
                ReservesNotice(league_.Options.Reserves, league_.Options.TieBreaker)) {
            Prompts().Show(*notice, QStringLiteral("Reserves"), MessageIcon::Information);
        }
        return std::optional<QString>();
    });
    starterTotal_ = Text(QStringLiteral("txtStarterTotal"), 2, limitsFrame);
    limits->addWidget(new QLabel(QStringLiteral("Total Number of Starters"), limitsFrame), 13, 0);
    limits->addWidget(starterTotal_, 13, 1);
    OnLeave(starterTotal_, OptionsTab::Roster, [this](const QString& text) {
        // The starter total is checked against the limits as the fields show them, reread through
        // SmallNumber.
        std::array<int16_t, 11> mins{};
        std::array<int16_t, 11> maxs{};
        for (int p = 0; p < 11; ++p) {
            mins[std::size_t(p)] = int16_t(SmallNumber(minimum_[std::size_t(p)]->text()));
            maxs[std::size_t(p)] = int16_t(SmallNumber(maximum_[std::size_t(p)]->text()));
        }
        const int total = SmallNumber(text);
        std::optional<QString> refused = CheckStarterTotal(total, mins, maxs);
        if (!refused) {
            league_.Options.StarterTotal = int16_t(total);
        }
        return refused;
    });
    allowInvalid_ = Check(QStringLiteral("chkAllowInvalidLineup"),
                          QStringLiteral("Allow invalid lineup for Update Standings"), limitsFrame,
                          [this](bool on) { league_.Options.AllowInvalidLineup = Flag(on); });
    limits->addWidget(allowInvalid_, 14, 0, 1, 3);

    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addLayout(checks);
    left->addWidget(rolloverFrame);
    left->addWidget(duplicateFrame);
    left->addStretch();
    layout->addLayout(left);
    layout->addWidget(limitsFrame);
    (void)o;
    return page;
}

QWidget* OptionsScreen::BuildDraftTab() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    auto* typeFrame = new QGroupBox(QStringLiteral("Draft Type"), page);
    auto* typeLayout = new QVBoxLayout(typeFrame);
    draftType_ =
        Choices(QStringLiteral("optDraftType"),
                {QStringLiteral("Regular Draft"), QStringLiteral("Auction Draft")}, typeFrame,
                [this](int i) {
                    bool reset = false;
                    // ChangeDraftType may decline the switch. In that case the radio goes back to
                    // the stored draft type under filling_, so its handler does not fire again.
                    if (!ChangeDraftType(league_, i, Prompts(), reset)) {
                        filling_ = true;
                        draftType_[std::size_t(league_.Options.DraftType == 1)]->setChecked(true);
                        filling_ = false;
                        return;
                    }
                    // The flag is combined with OR, so an earlier reset from a team count change
                    // or Reset Auction is not lost.
                    state_.DraftReset = state_.DraftReset || reset;
                    // Only the options box for the chosen draft type is shown.
                    regularFrame_->setVisible(i == 0);
                    auctionFrame_->setVisible(i == 1);
                });
    for (QRadioButton* r : draftType_) {
        typeLayout->addWidget(r);
    }
    draftTeams_ = new QListWidget(page);
    draftTeams_->setObjectName(QStringLiteral("lstDraftTeams"));
    auto* realign = new QPushButton(QStringLiteral("Realign"), page);
    realign->setObjectName(QStringLiteral("cmdRealign"));
    SetHelpText(realign, QStringLiteral("Realigns teams into different divisions"));
    // Realignment can move team names to other numbers, so the draft team list is rebuilt after
    // OpenRealign, which is called only when set.
    connect(realign, &QPushButton::clicked, this, [this] {
        if (OpenRealign) {
            OpenRealign(league_);
            RefreshDraftTeams();
        }
    });

    regularFrame_ = new QGroupBox(QStringLiteral("Regular Draft Options"), page);
    auto* regular = new QFormLayout(regularFrame_);
    draftRounds_ = Text(QStringLiteral("txtDraftRounds"), 2, regularFrame_);
    OnLeave(draftRounds_, OptionsTab::Draft, [this](const QString& text) {
        const int n = SmallNumber(text);
        std::optional<QString> refused = CheckDraftRounds(n);
        if (!refused) {
            league_.Options.DraftRounds = int16_t(n);
        }
        return refused;
    });
    draftHours_ = Text(QStringLiteral("txtDraftHours"), 2, regularFrame_);
    OnLeave(draftHours_, OptionsTab::Draft, [this](const QString& text) {
        // The hours field has no limit check of its own, unlike minutes and seconds.
        league_.Options.DraftHours = int16_t(SmallNumber(text));
        return std::optional<QString>();
    });
    draftMinutes_ = Text(QStringLiteral("txtDraftMinutes"), 2, regularFrame_);
    OnLeave(draftMinutes_, OptionsTab::Draft, [this](const QString& text) {
        const int n = SmallNumber(text);
        std::optional<QString> refused = CheckDraftMinutes(n);
        if (!refused) {
            league_.Options.DraftMinutes = int16_t(n);
        }
        return refused;
    });
    draftSeconds_ = Text(QStringLiteral("txtDraftSeconds"), 2, regularFrame_);
    OnLeave(draftSeconds_, OptionsTab::Draft, [this](const QString& text) {
        const int n = SmallNumber(text);
        std::optional<QString> refused = CheckDraftSeconds(n);
        if (!refused) {
            league_.Options.DraftSeconds = int16_t(n);
        }
        return refused;
    });
    regular->addRow(QStringLiteral("Rounds"), draftRounds_);
    regular->addRow(QStringLiteral("Hours"), draftHours_);
    regular->addRow(QStringLiteral("Minutes"), draftMinutes_);
    regular->addRow(QStringLiteral("Seconds"), draftSeconds_);
    draftMethod_ =
        Choices(QStringLiteral("optDraftMethod"),
                {QStringLiteral("Random order each round"), QStringLiteral("Serpentine"),
                 QStringLiteral("Same order each round"), QStringLiteral("Reverse standings")},
                regularFrame_, [this](int i) { league_.Options.DraftMethod = int16_t(i); });
    for (QRadioButton* r : draftMethod_) {
        regular->addRow(r);
    }
    auto* calculate = new QPushButton(QStringLiteral("Calculate"), regularFrame_);
    calculate->setObjectName(QStringLiteral("cmdCalculate"));
    SetHelpText(calculate, QStringLiteral("Sets draft order"));
    connect(calculate, &QPushButton::clicked, this, [this] {
        // The draft order is assigned with the session's random source. OrderAssigned is recorded
        // only when AssignDraftOrderForLeague reports success.
        if (AssignDraftOrderForLeague(league_, Prompts(), session_.Svc().Random)) {
            state_.OrderAssigned = true;
            MarkChanged();
        }
    });
    regular->addRow(calculate);

    auctionFrame_ = new QGroupBox(QStringLiteral("Auction Draft Options"), page);
    auto* auction = new QFormLayout(auctionFrame_);
    auctionFunds_ = Text(QStringLiteral("txtAuctionMaxFunds"), 12, auctionFrame_);
    OnLeave(auctionFunds_, OptionsTab::Draft, [this](const QString& text) {
        league_.Options.AuctionMaxFunds = CurrencyFromAmount(Val(text));
        return std::optional<QString>();
    });
    auctionMinBid_ = Text(QStringLiteral("txtAuctionMinBid"), 12, auctionFrame_);
    OnLeave(auctionMinBid_, OptionsTab::Draft, [this](const QString& text) {
        league_.Options.AuctionMinBid = CurrencyFromAmount(Val(text));
        return std::optional<QString>();
    });
    auctionPlayers_ = Text(QStringLiteral("txtAuctionMaxPlayers"), 2, auctionFrame_);
    OnLeave(auctionPlayers_, OptionsTab::Draft, [this](const QString& text) {
        int players = SmallNumber(text);
        std::optional<QString> refused = CheckAuctionMaxPlayers(players);
        if (!refused) {
            league_.Options.AuctionMaxPlayers = int16_t(players);
            // The field is rewritten with the number as parsed, so it shows exactly the stored
            // value.
            auctionPlayers_->setText(QString::number(players));
        }
        return refused;
    });
    auto* reset = new QPushButton(QStringLiteral("Reset Auction"), auctionFrame_);
    reset->setObjectName(QStringLiteral("cmdAuctionReset"));
    connect(reset, &QPushButton::clicked, this, [this] {
        // The draft is reset straight away, not when OK is pressed, and state_ records that this
        // happened.
        ResetDraft(league_.Draft);
        state_.DraftReset = true;
        Prompts().Show(QStringLiteral("Auction information has been reset."),
                       session_.MessageTitle);
        MarkChanged();
    });
    auction->addRow(QStringLiteral("Total funds available for each team:"), auctionFunds_);
    auction->addRow(QStringLiteral("Minimum bid for a player:"), auctionMinBid_);
    auction->addRow(QStringLiteral("Maximum number of players per team:"), auctionPlayers_);
    auction->addRow(reset);

    layout->addWidget(typeFrame, 0, 0);
    layout->addWidget(draftTeams_, 1, 0);
    layout->addWidget(realign, 2, 0);
    // The regular and auction boxes both span rows 0 to 2, in columns 1 and 2. Only one of them is
    // visible at a time.
    layout->addWidget(regularFrame_, 0, 1, 3, 1);
    layout->addWidget(auctionFrame_, 0, 2, 3, 1);
    return page;
}

QWidget* OptionsScreen::BuildFtpTab() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    exportFolder_ = Text(QStringLiteral("txtExportFolder"), 100, page);
    OnLeave(exportFolder_, OptionsTab::FtpWeb, [this](const QString& text) {
        std::optional<QString> refused = CheckExportFolder(text);
        if (!refused) {
            league_.Options.ExportFolder = text.trimmed();
        }
        return refused;
    });
    auto* browse = new QPushButton(QStringLiteral("Browse"), page);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    // A folder picked in the dialog is stored at once and the screen is marked changed. The
    // field's leave check does not run for this path.
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::optional<QString> chosen = Prompts().ChooseFolder(
            {QStringLiteral("Select a Folder"), exportFolder_->text(), {}, {}, 0});
        if (chosen) {
            exportFolder_->setText(*chosen);
            league_.Options.ExportFolder = *chosen;
            MarkChanged();
        }
    });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(exportFolder_, 1);
    folderRow->addWidget(browse);
    form->addRow(QStringLiteral("Export Roster Folder"), folderRow);
    lineupLinkPage_ =
        Check(QStringLiteral("chkCreateLineupLinkPage"), QStringLiteral("Create lineup link page"),
              page, [this](bool on) { league_.Options.CreateLineupLinkPage = Flag(on); });
    form->addRow(lineupLinkPage_);
    // Shared leave handler for fields that only need trimming. It stores the trimmed text into the
    // given LeagueOptions member and never refuses.
    auto trimmed = [this](QLineEdit* field, QString LeagueOptions::*member) {
        OnLeave(field, OptionsTab::FtpWeb, [this, member](const QString& text) {
            league_.Options.*member = text.trimmed();
            return std::optional<QString>();
        });
    };
    returnLinkUrl_ = Text(QStringLiteral("txtReturnLinkURL"), 100, page);
    trimmed(returnLinkUrl_, &LeagueOptions::ReturnLinkUrl);
    returnLinkName_ = Text(QStringLiteral("txtReturnLinkName"), 100, page);
    trimmed(returnLinkName_, &LeagueOptions::ReturnLinkName);
    form->addRow(QStringLiteral("Return Link:"), returnLinkUrl_);
    form->addRow(QStringLiteral("Return Link Caption:"), returnLinkName_);

    auto* ftpFrame = new QGroupBox(QStringLiteral("FTP Logon Information"), page);
    auto* ftp = new QFormLayout(ftpFrame);
    ftpSite_ = Text(QStringLiteral("txtFTPSite"), 100, ftpFrame);
    trimmed(ftpSite_, &LeagueOptions::FtpSite);
    startupFolder_ = Text(QStringLiteral("txtStartupFolder"), 100, ftpFrame);
    OnLeave(startupFolder_, OptionsTab::FtpWeb, [this](const QString& text) {
        std::optional<QString> refused = CheckStartupFolder(text);
        if (!refused) {
            league_.Options.FtpStartupFolder = text.trimmed();
        }
        return refused;
    });
    ftpUser_ = Text(QStringLiteral("txtFTPUserName"), 50, ftpFrame);
    trimmed(ftpUser_, &LeagueOptions::FtpUserName);
    ftpPassword_ = Text(QStringLiteral("txtFTPPassword"), 50, ftpFrame);
    // Password echo mode hides the text on screen only. The option is stored like the other
    // trimmed fields.
    ftpPassword_->setEchoMode(QLineEdit::Password);
    trimmed(ftpPassword_, &LeagueOptions::FtpPassword);
    ftpProxy_ = Text(QStringLiteral("txtFTPProxy"), 100, ftpFrame);
    trimmed(ftpProxy_, &LeagueOptions::FtpProxy);
    ftp->addRow(QStringLiteral("FTP Site    ftp://"), ftpSite_);
    ftp->addRow(QStringLiteral("Startup Folder:"), startupFolder_);
    ftp->addRow(QStringLiteral("User Name:"), ftpUser_);
    ftp->addRow(QStringLiteral("Password:"), ftpPassword_);
    ftp->addRow(QStringLiteral("Proxy Server:"), ftpProxy_);
    form->addRow(ftpFrame);
    return page;
}

// Copies every option into its widget, with filling_ set from start to end so the toggled and
// valueChanged handlers skip writing back. Fill also normalizes a few stored values first.
void OptionsScreen::Fill() {
    filling_ = true;
    LeagueOptions& o = league_.Options;
    // Divisions are available only for eight or more teams. A smaller league is forced to no
    // divisions before the radio is chosen.
    if (o.NumberOfTeams < 8) {
        o.DivisionCount = 0;
    }
    o.DuplicateMax = int16_t(DuplicateMaxForScreen(o.DuplicateMax, o.NumberOfTeams));

    leagueName_->setText(o.LeagueName.trimmed());
    teams_->setText(QString::number(o.NumberOfTeams));
    regularWeeks_->setText(QString::number(o.RegularWeeks));
    // An end-of-season week stored as 99 sits at the scroll bar's last position, 21.
    week_->setValue(o.CurrentWeek == 99 ? 21 : o.CurrentWeek);
    startWeek_->setText(QString::number(o.StartWeekOffset + 1));
    startWeek_->setEnabled(o.CurrentWeek == 1);
    RefreshWeekLabel();
    transactionAmount_->setText(Money(o.DefaultTransactionAmount));
    // Maps the stored division count to a radio index. For example, 3 divisions selects index 2,
    // "3 divisions", while 0, 1 or any value above 4 selects "None".
    const int divisionChoice =
        o.DivisionCount >= 2 && o.DivisionCount <= 4 ? o.DivisionCount - 1 : 0;
    divisions_[std::size_t(divisionChoice)]->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        divisionNames_[std::size_t(i)]->setText(o.DivisionName[std::size_t(i)].trimmed());
    }
    // opening = true keeps stored division names and assignments in place. With no divisions,
    // however, TeamDivision is still cleared.
    DivisionsChosen(divisionChoice, true);
    // Any StatsEntryView other than 1 shows the fantasy team view.
    statsEntry_[std::size_t(o.StatsEntryView == 1)]->setChecked(true);
    fantasyPlayersOnly_->setChecked(On(o.FantasyPlayersOnly));
    // Stored indexes are clamped, so an out-of-range value selects the nearest valid choice
    // instead of indexing past the buttons.
    standings_[std::size_t(std::clamp<int>(o.StandingsSort, 0, 2))]->setChecked(true);
    autoCalcLine_->setChecked(On(o.AutoCalcLine));
    doubleHeaders_->setChecked(On(o.DoubleHeaders));
    sameLineup_->setChecked(On(o.SameLineup));
    sameLineup_->setEnabled(On(o.DoubleHeaders));
    secondary_[std::size_t(std::clamp<int>(o.SecondarySort, 0, 2))]->setChecked(true);
    tieBreaker_[std::size_t(std::clamp<int>(o.TieBreaker, 0, 4))]->setChecked(true);
    reservePoints_[std::size_t(std::clamp<int>(o.ReservePoints, 0, 2))]->setChecked(true);
    // Called after the tie breaker, double header, same lineup and auto-calc boxes are set, so for
    // a sort other than win/loss the forced values replace the stored ones.
    StandingsChosen(std::clamp<int>(o.StandingsSort, 0, 2), true);
    autoGenerate_->setChecked(On(o.AutoGenerateTransactions));
    salaryCap_->setChecked(On(o.UseSalaryCap));
    // The salary cap is kept in hundredths. For example, 1500000 is shown as "15000.00".
    salaryCapAmount_->setText(QString::number(double(o.SalaryCapAmount) / 100.0, 'f', 2));

    const bool rosterFlags[9] = {On(o.RosterSortByPosition),
                                 On(o.FlexTeWr),
                                 On(o.SpecialTeamsSeparate),
                                 On(o.AutoBench),
                                 On(o.TeamQB),
                                 On(o.TeamKicker),
                                 o.TeamRB == QStringLiteral("Y"),
                                 o.TeamWR == QStringLiteral("Y"),
                                 On(o.ClearLineupEachWeek)};
    for (int i = 0; i < 9; ++i) {
        rosterChecks_[std::size_t(i)]->setChecked(rosterFlags[i]);
    }
    rollover_[std::size_t(o.RolloverOption == 1)]->setChecked(true);
    rolloverNew_->setChecked(On(o.RolloverNewPlayers));
    rolloverNew_->setEnabled(o.RolloverOption == 1);
    duplicates_[std::size_t(std::clamp<int>(o.DuplicatePlayers, 0, 2))]->setChecked(true);
    duplicateMax_->setText(QString::number(o.DuplicateMax));
    duplicateMax_->setEnabled(o.DuplicatePlayers == 1);
    for (int p = 0; p < 11; ++p) {
        minimum_[std::size_t(p)]->setText(QString::number(o.LineupMin[std::size_t(p)]));
        maximum_[std::size_t(p)]->setText(QString::number(o.LineupMax[std::size_t(p)]));
    }
    minimum_[11]->setText(QString::number(o.Reserves));
    starterTotal_->setText(QString::number(o.StarterTotal));
    allowInvalid_->setChecked(On(o.AllowInvalidLineup));
    // Because filling_ is still set, this only disables the tight end row and does not zero its
    // stored limits.
    EnableTightEndRow();
    minimum_[kSpecialTeams]->setEnabled(On(o.SpecialTeamsSeparate));
    maximum_[kSpecialTeams]->setEnabled(On(o.SpecialTeamsSeparate));

    // Any DraftType other than 1 counts as a regular draft, both for the radio and for which box
    // is shown.
    draftType_[std::size_t(o.DraftType == 1)]->setChecked(true);
    regularFrame_->setVisible(o.DraftType != 1);
    auctionFrame_->setVisible(o.DraftType == 1);
    draftRounds_->setText(QString::number(o.DraftRounds));
    draftHours_->setText(QString::number(o.DraftHours));
    draftMinutes_->setText(QString::number(o.DraftMinutes));
    draftSeconds_->setText(QString::number(o.DraftSeconds));
    draftMethod_[std::size_t(std::clamp<int>(o.DraftMethod, 0, 3))]->setChecked(true);
    auctionFunds_->setText(Money(o.AuctionMaxFunds));
    auctionMinBid_->setText(Money(o.AuctionMinBid));
    auctionPlayers_->setText(QString::number(o.AuctionMaxPlayers));
    RefreshDraftTeams();

    exportFolder_->setText(o.ExportFolder.trimmed());
    lineupLinkPage_->setChecked(On(o.CreateLineupLinkPage));
    returnLinkUrl_->setText(o.ReturnLinkUrl.trimmed());
    returnLinkName_->setText(o.ReturnLinkName.trimmed());
    ftpSite_->setText(o.FtpSite.trimmed());
    startupFolder_->setText(o.FtpStartupFolder.trimmed());
    ftpUser_->setText(o.FtpUserName.trimmed());
    ftpPassword_->setText(o.FtpPassword.trimmed());
    ftpProxy_->setText(o.FtpProxy.trimmed());
    filling_ = false;
}

void OptionsScreen::RefreshWeekLabel() {
    const LeagueOptions& o = league_.Options;
    // 99 marks the end of the season. Any other week is shown as the NFL week label for the week
    // plus the starting offset, followed by the league week number.
    if (o.CurrentWeek == 99) {
        weekLabel_->setText(QStringLiteral("End Of Season"));
        return;
    }
    weekLabel_->setText(NflWeekLabel(NflWeekOfLeagueWeek(o.CurrentWeek, o.StartWeekOffset)) + u' ' +
                        QString::number(o.CurrentWeek));
}

void OptionsScreen::RefreshDraftTeams() {
    draftTeams_->clear();
    // Teams are numbered from 1. The stored count is clamped to 0..MaxTeams, so a negative count
    // gives an empty list and the loop never passes MaxTeams.
    for (int t = 1; t <= std::clamp<int>(league_.Options.NumberOfTeams, 0, MaxTeams); ++t) {
        draftTeams_->addItem(league_.TeamName(t).trimmed());
    }
}

// Tight ends count as wide receivers under either the flex option or team wide receiver. Then the
// row is disabled and, outside Fill, both its limits are set to 0.
void OptionsScreen::EnableTightEndRow() {
    const LeagueOptions& o = league_.Options;
    const bool asWideReceiver = On(o.FlexTeWr) || o.TeamWR == QStringLiteral("Y");
    if (asWideReceiver && !filling_) {
        league_.Options.LineupMin[kTightEnd] = 0;
        league_.Options.LineupMax[kTightEnd] = 0;
        minimum_[kTightEnd]->setText(QStringLiteral("0"));
        maximum_[kTightEnd]->setText(QStringLiteral("0"));
    }
    minimum_[kTightEnd]->setEnabled(!asWideReceiver);
    maximum_[kTightEnd]->setEnabled(!asWideReceiver);
}

void OptionsScreen::TeamsChanged(int teams) {
    LeagueOptions& o = league_.Options;
    // Default divisions are rebuilt only when the count really changes. Leaving the field with the
    // same number keeps custom divisions.
    if (teams != o.NumberOfTeams) {
        o.NumberOfTeams = int16_t(teams);
        SetDefaultDivisions(o);
    }
    if (teams < 8) {
        o.DivisionCount = 0;
        // filling_ is set around setChecked to keep the radio's handler out, because that handler
        // would call DivisionsChosen(0, false), clear the division names and mark the screen
        // changed. The opening form of the call follows instead.
        filling_ = true;
        divisions_[0]->setChecked(true);
        filling_ = false;
        DivisionsChosen(0, true);
    }
    divisionFrame_->setEnabled(teams >= 8);
    // The draft is reset at most once per visit, and only when the count differs from the count at
    // opening. For example, going from 10 teams to 12 resets it, and returning to 10 does not
    // reset it again.
    if (teams != state_.TeamsAtOpening && !state_.DraftReset) {
        ResetDraft(league_.Draft);
        state_.DraftReset = true;
    }
    RefreshDraftTeams();
}

void OptionsScreen::DivisionsChosen(int choice, bool opening) {
    LeagueOptions& o = league_.Options;
    // Turns a radio index into a division count: 0 gives 0, 1 gives 2, 2 gives 3 and 3 gives 4.
    const int count = choice == 0 ? 0 : choice + 1;
    divisionFrame_->setEnabled(o.NumberOfTeams >= 8);
    if (count == 0) {
        o.DivisionCount = 0;
        // Without divisions every team's division is cleared. The names are cleared only when the
        // user made the choice, not while the screen opens.
        o.TeamDivision.fill(0);
        if (!opening) {
            o.DivisionName.fill(QString());
        }
        customize_->setVisible(false);
        // Secondary choice 0, "Division Record", means nothing without divisions.
        secondary_[0]->setEnabled(false);
    } else {
        o.DivisionCount = int16_t(count);
        // A shape other than the standard one offers Customize. The message and the rebuilt
        // default divisions happen only when the user made the choice.
        const bool standard = IsStandardDivisionShape(o.NumberOfTeams, count);
        customize_->setVisible(!standard);
        if (!standard && !opening) {
            Prompts().Show(NonStandardDivisionsMessage(), QStringLiteral("Options"));
        }
        if (!opening) {
            SetDefaultDivisions(o);
        }
        secondary_[0]->setEnabled(true);
    }
    for (int i = 0; i < 4; ++i) {
        // Name fields past the count are disabled and emptied. For example, with 3 divisions the
        // fourth field, txtDivName3, is cleared, and its stored name is cleared too unless the
        // screen is opening.
        const bool used = i < count;
        divisionNames_[std::size_t(i)]->setEnabled(used);
        if (!used) {
            divisionNames_[std::size_t(i)]->clear();
            if (!opening) {
                o.DivisionName[std::size_t(i)].clear();
            }
        }
    }
}

void OptionsScreen::StandingsChosen(int choice, bool opening) {
    LeagueOptions& o = league_.Options;
    // The sort is stored even while opening, so a clamped value from Fill is written back into the
    // options.
    o.StandingsSort = int16_t(choice);
    const bool wonLost = choice == 0;
    secondaryFrame_->setEnabled(wonLost);
    tieBreakerFrame_->setEnabled(wonLost);
    autoCalcLine_->setEnabled(wonLost);
    doubleHeaders_->setEnabled(wonLost);
    if (!wonLost) {
        // filling_ is saved and restored rather than cleared, because Fill calls this with
        // filling_ already on. The stored values are then set directly, since the guarded handlers
        // did not write them.
        const bool wasFilling = filling_;
        filling_ = true;
        tieBreaker_[3]->setChecked(true);
        doubleHeaders_->setChecked(false);
        sameLineup_->setChecked(false);
        autoCalcLine_->setChecked(false);
        filling_ = wasFilling;
        sameLineup_->setEnabled(false);
        o.TieBreaker = 3;
        o.DoubleHeaders = 0;
        o.SameLineup = 0;
        o.AutoCalcLine = 0;
    } else if (!opening) {
        // StandingsSortNotice judges a win/loss choice against the team count. A notice sends the
        // user to the teams field but does not undo the choice.
        if (const std::optional<QString> notice = StandingsSortNotice(choice, o.NumberOfTeams)) {
            Prompts().Show(*notice, session_.MessageTitle, MessageIcon::Warning);
            tabs_->setCurrentIndex(int(OptionsTab::League));
            teams_->setFocus();
        }
    }
}

void OptionsScreen::FocusNamed(OptionsTab tab, const QString& focus) {
    tabs_->setCurrentIndex(int(tab));
    QString name = focus;
    name.remove(u'(').remove(u')'); // "txtDivName(2)" is the control txtDivName2
    // findChild looks up the control by object name. An unknown name leaves only the tab switch.
    if (QWidget* field = findChild<QWidget*>(name)) {
        field->setFocus();
    }
}

bool OptionsScreen::Ok() {
    // The focused field is checked first, because clicking OK may not have raised its
    // editingFinished signal.
    if (!CheckFocusedField()) {
        return false;
    }
    LeagueOptions& o = league_.Options;
    // All lineup limits, reserves and the starter total are reread from the fields, so what
    // ApplyOptionsOk sees matches the screen.
    for (int p = 0; p < 11; ++p) {
        o.LineupMin[std::size_t(p)] = int16_t(SmallNumber(minimum_[std::size_t(p)]->text()));
        o.LineupMax[std::size_t(p)] = int16_t(SmallNumber(maximum_[std::size_t(p)]->text()));
    }
    o.Reserves = int16_t(SmallNumber(minimum_[11]->text()));
    o.StarterTotal = int16_t(SmallNumber(starterTotal_->text()));
    // ApplyOptionsOk decides whether to save. Focus names the control to go back to, and an empty
    // Focus after a refusal means a current-week question was answered No.
    const OptionsOkResult result = ApplyOptionsOk(league_, state_, Prompts());
    if (!result.Saved) {
        if (!result.Focus.isEmpty()) {
            FocusNamed(result.Tab, result.Focus);
        } else {
            // A current-week question answered No put the week back.
            filling_ = true;
            // The week is shown again under filling_, so putting the scroll bar back does not
            // rewrite CurrentWeek or mark the screen changed.
            week_->setValue(o.CurrentWeek == 99 ? 21 : o.CurrentWeek);
            filling_ = false;
            RefreshWeekLabel();
        }
        return false;
    }
    ProgramSettings& s = session_.Settings;
    // After a save, a second lineup address with an empty first one moves up into the first slot,
    // and the settings are written to the INI file.
    if (s.LineupEmail1.trimmed().isEmpty() && !s.LineupEmail2.trimmed().isEmpty()) {
        s.LineupEmail1 = s.LineupEmail2;
        s.LineupEmail2.clear();
        WriteIni(session_);
    }
    // A successful OK clears the changed mark before the screen reports success.
    MarkChanged(false);
    return true;
}

void OptionsScreen::DiscardChanges() {
    // Every accepted edit went straight into league_.Options, so discarding depends on
    // ReadLeagueOptions replacing those values with the stored ones.
    league_.ReadLeagueOptions();
}

} // namespace kvl
