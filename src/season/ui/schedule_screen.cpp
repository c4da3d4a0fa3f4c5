/*
 * Edits a league's schedule one week and game at a time: which team sits in each of up to sixteen
 * slots, the line of each slot pair and the week's fantasy-point multiplier. Teams are dragged
 * from the team list onto slot panels, and filled slots are dragged back to the list; two mime
 * formats tell the two kinds of drag apart. Every edit goes straight into league_.Options or
 * league_.Schedule and marks the screen changed. Fill then redraws everything from those, with
 * filling_ set so the widget handlers it triggers do not write the shown values back. OK writes
 * the options and Cancel rereads them.
 */
#include "season/ui/schedule_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "platform/numbers.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/league_schedule.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

namespace kvl {
namespace {

// Payloads carry a team number or a slot number as decimal text. A slot panel accepts only the
// team format and the team list only the slot format, so a filled slot can go back to the list but
// never onto another slot.
const char* const kTeamMime = "application/x-korvella-team";
const char* const kSlotMime = "application/x-korvella-slot";
// Dynamic property set on each slot panel; eventFilter uses it both to recognise a panel and to
// read its slot number, 1 to 16.
const char* const kSlotProperty = "kvlSlot";

// The team list accepts slots dragged back to it and starts drags of teams.
class TeamList : public QListWidget {
public:
    TeamList(ScheduleScreen* screen, QWidget* parent) : QListWidget(parent), screen_(screen) {
        setAcceptDrops(true);
        setDragEnabled(true);
    }

protected:
    // Drags the team number held in the current item's Qt::UserRole, which is LeagueSchedule::Bye
    // for the BYE row. With no current item nothing is dragged.
    void startDrag(Qt::DropActions) override {
        QListWidgetItem* item = currentItem();
        if (!item) {
            return;
        }
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kTeamMime),
                      QByteArray::number(item->data(Qt::UserRole).toInt()));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Only a slot dragged out of a panel may land here; a team drag that started in this list
        // is not accepted back.
        if (event->mimeData()->hasFormat(QString::fromLatin1(kSlotMime))) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        // The slot number is read back from the payload, and the change to the schedule is left to
        // the screen.
        screen_->DropOnList(event->mimeData()->data(QString::fromLatin1(kSlotMime)).toInt());
        event->acceptProposedAction();
    }

private:
    ScheduleScreen* screen_;
};

} // namespace

ScheduleScreen::ScheduleScreen(Session& session, League& league, bool newLeague, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Schedule"),
                 QStringLiteral("Schedule Maintenance  (") + league.Options.LeagueName.trimmed() +
                     u')',
                 parent),
      session_(session), league_(league), weekScroll_(new QScrollBar(Qt::Horizontal, this)),
      weekLabel_(new QLabel(this)), playoffLabel_(new QLabel(QStringLiteral("Playoff Week"), this)),
      teams_(new TeamList(this, this)) {
    session_.MessageTitle = QString::fromLatin1(ScheduleTitle);
    auto* bar = new QMenuBar(this);
    BuildMenu(bar);
    layout()->setMenuBar(bar); // the window's own layout: the bar spans the screen

    weekScroll_->setObjectName(QStringLiteral("scrlWeek"));
    // The scroll covers every schedule week, playoff weeks included, and moving it redraws through
    // ShowWeek.
    weekScroll_->setRange(1, ScheduleWeekCount(league_.Options));
    weekLabel_->setObjectName(QStringLiteral("lblWeek"));
    playoffLabel_->setObjectName(QStringLiteral("lblPlayoff"));
    connect(weekScroll_, &QScrollBar::valueChanged, this, &ScheduleScreen::ShowWeek);
    auto* top = new QHBoxLayout;
    top->addWidget(weekLabel_);
    top->addWidget(weekScroll_, 1);
    top->addWidget(playoffLabel_);
    Body()->addLayout(top);

    auto* gameBox = new QGroupBox(QStringLiteral("Game"), this);
    auto* gameLayout = new QHBoxLayout(gameBox);
    for (int g = 0; g < 2; ++g) {
        gameChoice_[std::size_t(g)] =
            new QRadioButton(g == 0 ? QStringLiteral("Game 1") : QStringLiteral("Game 2"), gameBox);
        gameChoice_[std::size_t(g)]->setObjectName(QStringLiteral("optDoubleHeaders%1").arg(g));
        gameLayout->addWidget(gameChoice_[std::size_t(g)]);
        // Fill checks these buttons itself, and filling_ keeps that from calling ShowGame, which
        // would run Fill again.
        connect(gameChoice_[std::size_t(g)], &QRadioButton::toggled, this, [this, g](bool on) {
            if (on && !filling_) {
                ShowGame(g + 1);
            }
        });
    }
    auto* multiplierBox = new QGroupBox(QStringLiteral("Fantasy Points"), this);
    auto* multiplierLayout = new QHBoxLayout(multiplierBox);
    const QString captions[3] = {QStringLiteral("Normal"), QStringLiteral("Double"),
                                 QStringLiteral("Triple")};
    const QString helps[3] = {QStringLiteral("Don't doulbe or triple fantasy points"),
                              QStringLiteral("Double all fantasy points for this week"),
                              QStringLiteral("Triple all fantasy points for this week")};
    for (int m = 0; m < 3; ++m) {
        auto* choice = new QRadioButton(captions[m], multiplierBox);
        choice->setObjectName(QStringLiteral("optPlayoffPoints%1").arg(m));
        SetHelpText(choice, helps[m]);
        multiplierLayout->addWidget(choice);
        multiplier_[std::size_t(m)] = choice;
        connect(choice, &QRadioButton::toggled, this, [this, m](bool on) {
            if (on && !filling_) {
                // The multiplier index (0 Normal, 1 Double, 2 Triple) is stored for the shown
                // week, not for one game.
                league_.Options.Scoring.WeekMultiplier[std::size_t(week_ - 1)] = int16_t(m);
                MarkChanged();
            }
        });
    }
    auto* choices = new QHBoxLayout;
    choices->addWidget(gameBox);
    choices->addWidget(multiplierBox);
    Body()->addLayout(choices);

    // The games one under another from the top, each with its line.
    auto* grid = new QGridLayout;
    auto* lineHead = new QLabel(QStringLiteral("Line"), this);
    lineHead->setObjectName(QStringLiteral("lblLine"));
    grid->addWidget(lineHead, 0, 2);
    for (int s = 1; s <= 16; ++s) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("pnlTeam%1").arg(s));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumHeight(24);
        panel->setAcceptDrops(true);
        panel->setProperty(kSlotProperty, s);
        panel->installEventFilter(this);
        slots_[std::size_t(s - 1)] = panel;
        // Two slots share a row. Slots 1 and 2 make pair 1 on row 1, slots 3 and 4 make pair 2 on
        // row 2, and so on up to pair 8 on row 8. Odd slots go in column 0 and even slots in
        // column 1, and row 0 holds the heading.
        const int pair = (s + 1) / 2;
        grid->addWidget(panel, pair, (s - 1) % 2);
        // Each even slot closes its row, so the line box for that pair is made once and placed in
        // column 2.
        if (s % 2 == 0) {
            auto* line = new QSpinBox(this);
            line->setObjectName(QStringLiteral("txtVegasLine%1").arg(pair));
            line->setRange(-999, 999);
            SetHelpText(line, QStringLiteral("Enter the line for the home team (- numbers mean "
                                             "home team is favored)"));
            lines_[std::size_t(pair - 1)] = line;
            grid->addWidget(line, pair, 2);
            connect(line, &QSpinBox::valueChanged, this, [this, pair](int value) {
                if (!filling_) {
                    // The line is kept per game, week and pair, so the same pair in the other game
                    // of a double header has its own line.
                    league_.Options.SetLine(game_, week_, pair, int16_t(value));
                    MarkChanged();
                }
            });
        }
    }
    // Row 9 lies below the last pair and takes the spare height, which keeps the games packed at
    // the top.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    teams_->setObjectName(QStringLiteral("lstTeams"));
    auto* middle = new QHBoxLayout;
    middle->addLayout(grid, 3);
    middle->addWidget(teams_, 1);
    Body()->addLayout(middle, 1);

    AddOkCancel([this] { return Save(); }, newLeague);

    const int current = league_.Options.CurrentWeek;
    // A current week of 99 opens the last schedule week. Any other value is clamped to 1 through
    // the week count, so week 0 opens week 1.
    ShowWeek(current == 99 ? ScheduleWeekCount(league_.Options)
                           : std::clamp(current, 1, ScheduleWeekCount(league_.Options)));
    // A new league starts out changed; an existing one is marked changed only once something is
    // edited.
    MarkChanged(newLeague);
}

void ScheduleScreen::BuildMenu(QMenuBar* bar) {
    QMenu* clear = bar->addMenu(QStringLiteral("&Clear"));
    clear->setObjectName(QStringLiteral("mnuClear"));
    QAction* week = clear->addAction(QStringLiteral("Clear &Week"));
    week->setObjectName(QStringLiteral("mnuClearWeek"));
    connect(week, &QAction::triggered, this, &ScheduleScreen::ClearWeekCommand);
    QAction* all = clear->addAction(QStringLiteral("Clear &All Weeks"));
    all->setObjectName(QStringLiteral("mnuClearAll"));
    connect(all, &QAction::triggered, this, &ScheduleScreen::ClearAllWeeksCommand);
    QAction* copy = bar->addAction(QStringLiteral("C&opy Week"));
    copy->setObjectName(QStringLiteral("mnuCopyWeek"));
    connect(copy, &QAction::triggered, this, &ScheduleScreen::CopyWeek);
    QAction* defaults = bar->addAction(QStringLiteral("&Default Schedule"));
    defaults->setObjectName(QStringLiteral("mnuDefaultSchedule"));
    connect(defaults, &QAction::triggered, this, &ScheduleScreen::DefaultSchedule);
}

QString ScheduleScreen::TeamName(int team) const {
    return league_.TeamName(team).trimmed();
}

void ScheduleScreen::ShowWeek(int week) {
    // An out-of-range week is clamped; for example, 25 with a 17-week schedule shows week 17. A
    // playoff week, or a league without double headers, has only game 1, so the game falls back to
    // it.
    week_ = std::clamp(week, 1, ScheduleWeekCount(league_.Options));
    if (IsPlayoffWeek(league_.Options, week_) || league_.Options.DoubleHeaders == 0) {
        game_ = 1;
    }
    Fill();
}

void ScheduleScreen::ShowGame(int game) {
    const bool secondAllowed =
        league_.Options.DoubleHeaders != 0 && !IsPlayoffWeek(league_.Options, week_);
    // Asking for game 2 where no second game exists shows game 1, and any value other than 2 also
    // means game 1.
    game_ = game == 2 && secondAllowed ? 2 : 1;
    Fill();
}

void ScheduleScreen::Fill() {
    // filling_ stays true through the whole redraw, so the toggled and valueChanged handlers
    // connected in the constructor ignore the values set here.
    filling_ = true;
    const LeagueOptions& o = league_.Options;
    // Slots and lines are limited to sixteen teams. For example, 10 teams show slots 1 to 10 and
    // lines for pairs 1 to 5.
    const int teams = std::clamp<int>(o.NumberOfTeams, 0, 16);
    const bool playoff = IsPlayoffWeek(o, week_);
    weekScroll_->setValue(week_);
    weekLabel_->setText(QStringLiteral("Week #") + Str(int64_t(week_)) + u' ' +
                        NflWeekLabel(NflWeekOfLeagueWeek(week_, o.StartWeekOffset)));
    playoffLabel_->setVisible(playoff);
    gameChoice_[0]->setChecked(game_ == 1);
    gameChoice_[1]->setChecked(game_ == 2);
    const bool secondAllowed = o.DoubleHeaders != 0 && !playoff;
    gameChoice_[0]->setEnabled(secondAllowed);
    gameChoice_[1]->setEnabled(secondAllowed);
    for (int s = 1; s <= 16; ++s) {
        QLabel* panel = slots_[std::size_t(s - 1)];
        panel->setVisible(s <= teams);
        const int team = league_.Schedule.Matchups(game_, week_, s);
        // A team number outside 1 to the team count, including the bye, is passed to SlotCaption
        // with an empty name.
        panel->setText(
            SlotCaption(s, team, team > 0 && team <= teams ? TeamName(team) : QString()));
    }
    for (int pair = 1; pair <= 8; ++pair) {
        QSpinBox* line = lines_[std::size_t(pair - 1)];
        line->setVisible(pair <= teams / 2);
        line->setValue(o.Line(game_, week_, pair));
    }
    const int multiplier = o.Scoring.WeekMultiplier[std::size_t(week_ - 1)];
    for (int m = 0; m < 3; ++m) {
        // A stored multiplier outside 0 to 2 shows as Normal, and the stored value is left
        // unchanged.
        multiplier_[std::size_t(m)]->setChecked(
            m == (multiplier >= 0 && multiplier <= 2 ? multiplier : 0));
    }
    teams_->clear();
    // The list holds only the teams UnplacedTeams reports for this game and week, so a team placed
    // in a slot leaves the list until it is dragged back.
    for (int team : UnplacedTeams(o, league_.Schedule, game_, week_)) {
        auto* item = new QListWidgetItem(TeamName(team), teams_);
        item->setData(Qt::UserRole, team);
    }
    // The bye entry is added after the teams and only in playoff weeks, which matches the check in
    // DropOnSlot.
    if (playoff) {
        auto* bye = new QListWidgetItem(QStringLiteral("BYE"), teams_);
        bye->setData(Qt::UserRole, LeagueSchedule::Bye);
    }
    filling_ = false;
}

bool ScheduleScreen::DropOnSlot(int slot, int team) {
    if (team == LeagueSchedule::Bye && !IsPlayoffWeek(league_.Options, week_)) {
        return false; // the bye is offered in playoff weeks only
    }
    // PlaceTeam receives the session and may refuse a placement. A refusal leaves the screen
    // neither redrawn nor marked changed.
    if (!PlaceTeam(session_, league_.Options, league_.Schedule, game_, week_, slot, team)) {
        return false;
    }
    MarkChanged();
    Fill();
    return true;
}

void ScheduleScreen::DropOnList(int slot) {
    // The slot's team is removed from the schedule and, after the redraw, shows in the team list
    // again.
    EmptySlot(league_.Schedule, game_, week_, slot);
    MarkChanged();
    Fill();
}

void ScheduleScreen::ClearWeekCommand() {
    // Clears only the shown game of the shown week.
    ClearWeek(league_.Options, league_.Schedule, game_, week_);
    MarkChanged();
    Fill();
}

void ScheduleScreen::ClearAllWeeksCommand() {
    // Only a reported success marks the change and returns the screen to week 1.
    if (ClearAllWeeks(session_, league_.Options, league_.Schedule)) {
        MarkChanged();
        ShowWeek(1);
    }
}

void ScheduleScreen::CopyWeek() {
    // Only a reported success marks the screen changed, and the shown week is not redrawn here.
    if (CopyWeekCommand(session_, league_.Schedule, game_, week_)) {
        MarkChanged();
    }
}

void ScheduleScreen::DefaultSchedule() {
    // After the default schedule is loaded, the screen goes back to week 1 and redraws from it.
    if (LoadDefaultSchedule(session_, league_.Options, league_.Schedule)) {
        MarkChanged();
        ShowWeek(1);
    }
}

bool ScheduleScreen::Save() {
    // A failed write keeps the screen open with its changes still marked.
    if (!league_.WriteLeagueOptions()) {
        return false;
    }
    // DataChanged is set on the session before the screen's own changed mark is cleared.
    session_.DataChanged = true;
    MarkChanged(false);
    return true;
}

void ScheduleScreen::DiscardChanges() {
    // Every edit here went directly into league_.Options and league_.Schedule, so Cancel reloads
    // the options through ReadLeagueOptions.
    league_.ReadLeagueOptions();
}

bool ScheduleScreen::eventFilter(QObject* watched, QEvent* event) {
    auto* panel = qobject_cast<QLabel*>(watched);
    // Only slot panels carry kSlotProperty; any other watched object goes to the base filter.
    if (!panel || !panel->property(kSlotProperty).isValid()) {
        return FullScreen::eventFilter(watched, event);
    }
    const int slot = panel->property(kSlotProperty).toInt();
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->mimeData()->hasFormat(QString::fromLatin1(kTeamMime))) {
            drag->acceptProposedAction();
        }
        // Returning true keeps the label from handling the drag itself, whether the format was
        // accepted or not.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Only a team payload can arrive here, because DragEnter accepted no other format.
        DropOnSlot(slot, drop->mimeData()->data(QString::fromLatin1(kTeamMime)).toInt());
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::MouseButtonPress:
        // Only a filled slot starts a drag, and a press on an empty slot is swallowed with nothing
        // dragged. exec blocks until the drag ends, so a drop on the team list has already changed
        // the schedule by the time it returns.
        if (league_.Schedule.Matchups(game_, week_, slot) != 0) {
            auto* mime = new QMimeData;
            mime->setData(QString::fromLatin1(kSlotMime), QByteArray::number(slot));
            auto* drag = new QDrag(panel);
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
        }
        return true;
    default:
        return FullScreen::eventFilter(watched, event);
    }
}

} // namespace kvl
