/*
 * Runs the live draft over a DraftRun, with DraftDialogs supplying the modal panels the run asks
 * for (skip choice, team choice, resume point, trade) unless the caller passes its own chooser.
 * Create opens the run and either shows the draft panel at once or shows an empty waiting panel
 * and asks for the resume point once the event loop runs. After each pick, skip, reversal or
 * trade, DisplayRoundInfo redraws every label and list from the run and resets the pick clock,
 * whose one-second QTimer can play a whistle or skip the owner when time runs out. Every path that
 * ends the draft sets closing_ before CloseSaved, because closeEvent refuses to close the draft
 * panel otherwise.
 */
#include "draft/ui/draft_screen.h"

#include "draft/ui/draft_widgets.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/salaries.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {

// Returns the chosen option's index: 0 for more time, 1 to move the pick, 2 to skip it outright;
// preselected decides which radio button starts checked.
int DraftDialogs::SkipChoice(int preselected) {
    DraftPanel dialog(parent_, "frmSkip", QStringLiteral("Skip Pick for Owner"), enterKeyMode_);
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QButtonGroup(&dialog);
    const char* const texts[] = {
        "Allow more time for owner to make a selection.",
        "Move the pick for this owner to the next pick in the draft.",
        "Completely skip this pick. No player is drafted for the owner for this round/pick."};
    // Each button's id in the group is its index in texts, so checkedId is the answer; when none
    // is checked it is -1, which the max at the end turns into 0.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(texts[i]), &dialog);
        option->setObjectName(QStringLiteral("optSkip%1").arg(i));
        option->setChecked(i == preselected);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    auto* ok = DialogButton(&dialog, "cmdSkipOK", "OK");
    dialog.SetOk(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    // Esc (reject) gives more time.
    return dialog.exec() == QDialog::Accepted ? std::max(0, group->checkedId()) : 0;
}

// Returns a team number from 1 to the clamped team count, or nothing on Cancel or Esc; with a
// count of 0 the list is empty and OK does nothing.
std::optional<int> DraftDialogs::ChooseTeam(const QString& prompt) {
    DraftPanel dialog(parent_, "frmTeam", QString::fromLatin1(DraftTitle), enterKeyMode_);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("lblTeamPrompt"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstTeams"));
    const int teams = std::clamp<int>(league_.Options.NumberOfTeams, 0, DraftRecord::Picks);
    for (int t = 1; t <= teams; ++t) {
        auto* item = new QListWidgetItem(league_.TeamName(t).trimmed(), list);
        item->setData(Qt::UserRole, t);
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* ok = DialogButton(&dialog, "cmdTeamOK", "OK");
    auto* cancel = DialogButton(&dialog, "cmdTeamCancel", "Cancel");
    dialog.SetOk(ok);
    // OK accepts only with a row current, while a double click accepts directly, so the current
    // item is checked again after exec.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, list] {
        if (list->currentItem() != nullptr) {
            dialog.accept();
        }
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr) {
        return std::nullopt;
    }
    return list->currentItem()->data(Qt::UserRole).toInt();
}

// The round range runs from 1 to the stored round, so a later round cannot be chosen, and the pick
// range is 1 to NumberOfTeams in every round; values are set after the ranges, so a stored place
// of {0, 0} is shown as round 1, pick 1.
std::optional<PickPlace> DraftDialogs::ResumePoint(PickPlace stored) {
    DraftPanel dialog(parent_, "frmResume", QString::fromLatin1(DraftTitle), enterKeyMode_);
    auto* layout = new QVBoxLayout(&dialog);
    auto* note = new QLabel(QStringLiteral("Enter the round and pick where to resume the draft. "
                                           "You can start at any point prior to the round/pick "
                                           "when the draft was suspended."),
                            &dialog);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* roundLabel = new QLabel(&dialog);
    roundLabel->setObjectName(QStringLiteral("lblResumeRound"));
    auto* pickLabel = new QLabel(&dialog);
    pickLabel->setObjectName(QStringLiteral("lblResumePick"));
    auto* round = new QScrollBar(Qt::Horizontal, &dialog);
    round->setObjectName(QStringLiteral("scrRound"));
    auto* pick = new QScrollBar(Qt::Horizontal, &dialog);
    pick->setObjectName(QStringLiteral("scrPick"));
    // The labels follow the bars, and are also set explicitly below because setValue emits nothing
    // when the clamped value does not change.
    QObject::connect(round, &QScrollBar::valueChanged, roundLabel, [roundLabel](int v) {
        roundLabel->setText(QStringLiteral("Round ") + Str(int64_t(v)));
    });
    QObject::connect(pick, &QScrollBar::valueChanged, pickLabel, [pickLabel](int v) {
        pickLabel->setText(QStringLiteral("Pick ") + Str(int64_t(v)));
    });
    // A click in the bar's trough moves one round or pick rather than a page.
    round->setPageStep(1);
    pick->setPageStep(1);
    round->setRange(1, std::max(1, stored.Round));
    pick->setRange(1, std::max(1, int(league_.Options.NumberOfTeams)));
    round->setValue(stored.Round);
    pick->setValue(stored.Pick);
    roundLabel->setText(QStringLiteral("Round ") + Str(int64_t(round->value())));
    pickLabel->setText(QStringLiteral("Pick ") + Str(int64_t(pick->value())));
    for (QWidget* w : {static_cast<QWidget*>(roundLabel), static_cast<QWidget*>(round),
                       static_cast<QWidget*>(pickLabel), static_cast<QWidget*>(pick)}) {
        layout->addWidget(w);
    }
    auto* ok = DialogButton(&dialog, "cmdResumeOK", "OK");
    auto* cancel = DialogButton(&dialog, "cmdResumeCancel", "Cancel");
    dialog.SetOk(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    dialog.resize(420, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return PickPlace{round->value(), pick->value()};
}

// Each list row carries its round and pick as a QPoint; Perform Trade gathers the checked rows of
// both sides and hands them to run.Trade, and on success both lists are refilled from the run so
// traded picks move across and all checks clear; Done Trading only closes, since each trade was
// applied when performed.
void DraftDialogs::TradePanel(DraftRun& run, int first, int second) {
    DraftPanel dialog(parent_, "frmTrade", QStringLiteral("Trade"), enterKeyMode_);
    auto* grid = new QGridLayout(&dialog);
    auto* note = new QLabel(QStringLiteral("Check each pick to be traded for each team and then "
                                           "click Perform Trade to make the trade. When all "
                                           "trades are completed, click Done Trading."),
                            &dialog);
    note->setWordWrap(true);
    grid->addWidget(note, 0, 0, 1, 2);
    const std::array<int, 2> teams{first, second};
    std::array<QListWidget*, 2> lists{};
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The lambda holds references to teams and lists, which live until exec below returns, so the
    // Perform handler's copy of it stays usable while the dialog is open.
    const auto fill = [&run, &teams, &lists](int side) {
        QListWidget* list = lists[std::size_t(side)];
        list->clear();
        for (const auto& [place, text] : run.TradeList(teams[std::size_t(side)])) {
            auto* item = new QListWidgetItem(text, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(Qt::UserRole, QPoint(place.Round, place.Pick));
        }
    };
    for (int side = 0; side < 2; ++side) {
        auto* name = new QLabel(league_.TeamName(teams[std::size_t(side)]).trimmed(), &dialog);
        name->setObjectName(QStringLiteral("lblTrade%1").arg(side + 1));
        auto* list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstTrade%1").arg(side + 1));
        // Round and pick line up in their two-character columns.
        list->setFont(fixed);
        list->setMinimumWidth(260);
        lists[std::size_t(side)] = list;
        grid->addWidget(name, 1, side);
        grid->addWidget(list, 2, side);
        fill(side);
    }
    auto* status = new QLabel(QStringLiteral("Select the picks to be traded for each team and "
                                             "then click Perform Trade."),
                              &dialog);
    status->setObjectName(QStringLiteral("lblTradeStatus"));
    grid->addWidget(status, 3, 0, 1, 2);
    auto* perform = DialogButton(&dialog, "cmdPerformTrade", "&Perform Trade");
    auto* done = DialogButton(&dialog, "cmdDoneTrading", "&Done Trading");
    dialog.SetOk(perform);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(perform);
    row->addWidget(done);
    grid->addLayout(row, 4, 0, 1, 2);
    QObject::connect(perform, &QPushButton::clicked, &dialog, [&run, &teams, &lists, fill] {
        std::array<std::vector<PickPlace>, 2> checked;
        for (int side = 0; side < 2; ++side) {
            QListWidget* list = lists[std::size_t(side)];
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->checkState() == Qt::Checked) {
                    const QPoint p = list->item(i)->data(Qt::UserRole).toPoint();
                    checked[std::size_t(side)].push_back({p.x(), p.y()});
                }
            }
        }
        if (run.Trade(teams[0], teams[1], checked[0], checked[1])) {
            fill(0);
            fill(1);
        }
    });
    QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
}

// Returns null, after deleting the screen, when the run cannot open; otherwise a resumed draft
// first shows the blank waiting panel and asks for the resume point through a zero-delay timer, so
// the question comes up after the screen itself is shown.
DraftScreen* DraftScreen::Create(Session& session, League& league, PlayerFile& players,
                                 DraftChooser* chooser) {
    auto* screen = new DraftScreen(session, league, players, chooser);
    const DraftRun::Stage stage = screen->run_->Open();
    if (stage == DraftRun::Stage::Closed) {
        delete screen;
        return nullptr;
    }
    if (stage == DraftRun::Stage::Drafting) {
        screen->ShowDraftPanel();
    } else {
        // The resume panel comes up over the screen once it shows.
        screen->panels_->setCurrentIndex(1);
        QTimer::singleShot(0, screen, &DraftScreen::AskResume);
    }
    return screen;
}

// The stage check makes a late timer call harmless; declining the resume point closes the screen,
// with closing_ set so closeEvent lets it go.
void DraftScreen::AskResume() {
    if (run_->CurrentStage() != DraftRun::Stage::Resume) {
        return;
    }
    if (run_->AskResume()) {
        ShowDraftPanel();
        return;
    }
    closing_ = true;
    CloseSaved();
}

// Without a chooser the screen makes and owns a DraftDialogs; a chooser passed in is used through
// a reference held by the run, so it has to outlive the screen. The draft panel is built first and
// the waiting panel second, giving the indices 0 and 1 that Create, closeEvent and keyPressEvent
// rely on.
DraftScreen::DraftScreen(Session& session, League& league, PlayerFile& players,
                         DraftChooser* chooser)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Draft"),
                 QStringLiteral("Start/Resume Draft (") + league.Options.LeagueName.trimmed() +
                     u')'),
      session_(session), league_(league), timer_(new QTimer(this)),
      panels_(new QStackedWidget(this)) {
    session.MessageTitle = QString::fromLatin1(DraftTitle);
    if (chooser == nullptr) {
        ownChooser_ = std::make_unique<DraftDialogs>(this, Conventions().EnterKeyMode, league);
        chooser = ownChooser_.get();
    }
    run_ = std::make_unique<DraftRun>(league, players, Prompts(), *chooser);
    clock_ = PickClock(run_->ClockLength());
    // One tick per second; each timeout advances the pick clock by one Tick.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &DraftScreen::Tick);
    Body()->addWidget(panels_);
    BuildDraftPanel();
    BuildWaitingPanel();
}

DraftScreen::~DraftScreen() = default;

void DraftScreen::BuildDraftPanel() {
    auto* panel = new QWidget(panels_);
    auto* grid = new QGridLayout(panel);
    round_ = new QLabel(panel);
    round_->setObjectName(QStringLiteral("lblRound"));
    pick_ = new QLabel(panel);
    pick_->setObjectName(QStringLiteral("lblPick"));
    // The team list's title shows "&" where the name has "&&".
    team_ = new QGroupBox(panel);
    team_->setObjectName(QStringLiteral("fraTeam"));
    onDeck_ = new QLabel(panel);
    onDeck_->setObjectName(QStringLiteral("lblOnDeck"));
    lastPick_ = new QLabel(panel);
    lastPick_->setObjectName(QStringLiteral("lblLastPick"));
    clockLabel_ = new QLabel(panel);
    clockLabel_->setObjectName(QStringLiteral("picClock"));
    // Without auto fill the Window colour that ShowClock sets in the palette would not be painted
    // behind the text.
    clockLabel_->setAutoFillBackground(true);
    clockLabel_->setAlignment(Qt::AlignCenter);
    QFont big = clockLabel_->font();
    big.setPointSize(big.pointSize() * 2);
    clockLabel_->setFont(big);
    // Watched so that a click on the clock toggles it (see eventFilter).
    clockLabel_->installEventFilter(this);

    auto* searchLabel = new QLabel(QStringLiteral("Searc&h:"), panel);
    search_ = new QLineEdit(panel);
    search_->setObjectName(QStringLiteral("txtPick"));
    search_->setMaxLength(20);
    searchLabel->setBuddy(search_);
    SetHelpText(search_,
                QStringLiteral("Enter name of player to be drafted (last name, first name)"));
    // Watched so that Enter picks the selected row and the navigation keys move through the list
    // while typing.
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this, &DraftScreen::Search);

    available_ = new QTreeWidget(panel);
    available_->setObjectName(QStringLiteral("lstRoster"));
    QStringList headers{QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Pos")};
    // Column 3 exists only under a salary cap, the same test FillAvailable uses before writing
    // that column.
    if (league_.Options.UseSalaryCap != 0) {
        headers << QStringLiteral("Salary");
    }
    available_->setHeaderLabels(headers);
    available_->setRootIsDecorated(false);
    available_->setSortingEnabled(true);
    available_->sortByColumn(0, Qt::AscendingOrder);
    SetHelpText(available_, QStringLiteral("Click on the player drafted."));
    // One gesture makes one pick: the click picks, and the second press of a
    // double click is swallowed before it can reach the refilled list.
    available_->viewport()->installEventFilter(this);
    available_->installEventFilter(this);
    connect(available_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { PickRow(item); });
    available_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(available_, &QTreeWidget::customContextMenuRequested, this, &DraftScreen::ShowByeMenu);

    teamRoster_ = new QListWidget(panel);
    teamRoster_->setObjectName(QStringLiteral("lstTeamRoster"));
    prior_ = new QTreeWidget(panel);
    prior_->setObjectName(QStringLiteral("lstPicks"));
    prior_->setHeaderLabels({QStringLiteral("Round"), QStringLiteral("Pick"),
                             QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Pos"),
                             QStringLiteral("Fantasy Team")});
    prior_->setRootIsDecorated(false);
    // Newest first until a header is clicked; a second click reverses.
    SortOnHeaderClicks(prior_);

    // Eleven read-only counters whose order matches kPositionLabels and the array from
    // PositionCounts.
    auto* counters = new QGridLayout;
    for (int i = 0; i < 11; ++i) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(QStringLiteral("txtLineup%1").arg(i));
        box->setReadOnly(true);
        box->setMaximumWidth(40);
        counters_[std::size_t(i)] = box;
        counters->addWidget(new QLabel(QString::fromLatin1(kPositionLabels[i]), panel), 0, i);
        counters->addWidget(box, 1, i);
    }

    auto* skip = Button(panel, "cmdSkip", "S&kip Owner");
    auto* trade = Button(panel, "cmdTrade", "Tra&de Picks");
    connect(trade, &QPushButton::clicked, this, &DraftScreen::TradePicks);
    reverse_ = Button(panel, "cmdReverse", "Reverse &Last Pick");
    resetButton_ = Button(panel, "cmdResetTimer", "&Reset Timer");
    timerButton_ = Button(panel, "cmdTimer", "&Start Timer");
    auto* viewTeam = Button(panel, "cmdViewTeam", "&View Team");
    auto* picks = Button(panel, "cmdPicks", "View Pr&ior Picks");
    auto* manual = Button(panel, "cmdManual", "&Manual Entry");
    connect(viewTeam, &QPushButton::clicked, this, &DraftScreen::ViewTeam);
    connect(picks, &QPushButton::clicked, this, &DraftScreen::ViewPriorPicks);
    connect(manual, &QPushButton::clicked, this, &DraftScreen::ManualEntry);
    auto* esc = Button(panel, "cmdDraftEsc", "&Esc");
    SetHelpText(esc, QStringLiteral("Stop (or suspend) the draft"));
    connect(skip, &QPushButton::clicked, this, [this] { Skip(false); });
    connect(reverse_, &QPushButton::clicked, this, [this] {
        if (run_->Reverse()) {
            DisplayRoundInfo();
        }
    });
    connect(resetButton_, &QPushButton::clicked, this, [this] {
        clock_.Reset();
        ShowClock();
    });
    connect(timerButton_, &QPushButton::clicked, this, [this] {
        clock_.Toggle();
        ShowClock();
    });
    connect(esc, &QPushButton::clicked, this, &DraftScreen::StopDraft);
    // With no pick clock the clock and both timer buttons stay disabled for the whole draft.
    if (!clock_.Enabled()) {
        clockLabel_->setEnabled(false);
        resetButton_->setEnabled(false);
        timerButton_->setEnabled(false);
    }

    auto* info = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(round_), static_cast<QWidget*>(pick_),
                       static_cast<QWidget*>(onDeck_), static_cast<QWidget*>(lastPick_),
                       static_cast<QWidget*>(clockLabel_)}) {
        info->addWidget(w);
    }
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {skip, reverse_, trade, viewTeam, picks, manual, resetButton_, timerButton_, esc}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_);
    // Column 0 holds the info labels, search and player list, column 1 the on-clock team box,
    // column 2 the buttons, and the prior picks span the bottom row.
    grid->addLayout(info, 0, 0);
    grid->addLayout(searchRow, 1, 0);
    grid->addWidget(available_, 2, 0, 2, 1);
    auto* teamBox = new QVBoxLayout(team_);
    teamBox->addWidget(teamRoster_, 1);
    counters->setRowStretch(2, 1);
    teamBox->addLayout(counters);
    grid->addWidget(team_, 0, 1, 4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->addWidget(prior_, 4, 0, 1, 3);
    panels_->addWidget(panel);
}

void DraftScreen::BuildWaitingPanel() {
    // Behind the resume panel: nothing of the draft shows before its pick
    // is chosen.
    auto* panel = new QWidget(panels_);
    panels_->addWidget(panel);
}

void DraftScreen::ShowDraftPanel() {
    panels_->setCurrentIndex(0);
    DisplayRoundInfo();
}

// Sorting is off while items go in, then switched back on, which sorts the whole list once by the
// current sort column; each row stores the player's key in KeyRole on column 0, which every pick
// and lookup reads instead of the shown text.
void DraftScreen::FillAvailable() {
    // Refilling drops every index a pending mouse release could still point at.
    available_->setSortingEnabled(false);
    available_->clear();
    const bool salaries = league_.Options.UseSalaryCap != 0;
    QList<QTreeWidgetItem*> items;
    for (const AvailableRow& row : run_->Available()) {
        auto* item =
            new QTreeWidgetItem(QStringList{row.ShownName(), row.Player.Team, row.Player.Pos});
        item->setData(0, KeyRole, row.Player.Key);
        if (salaries) {
            item->setText(3, FormatSalaryEntry(run_->Salary(row.Player.Key)));
            item->setTextAlignment(3, Qt::AlignRight);
        }
        items << item;
    }
    available_->addTopLevelItems(items);
    available_->setSortingEnabled(true);
}

// Each row is inserted at the top, so the last row Prior returns is shown first.
void DraftScreen::FillPrior() {
    prior_->clear();
    // Newest first, which is no column's order.
    prior_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    for (const PriorRow& row : run_->Prior()) {
        auto* item = new QTreeWidgetItem(QStringList{
            QString(), QString(), row.Skipped ? QStringLiteral("Pick Skipped") : row.Player.Name,
            row.Player.Team, row.Player.Pos, run_->FantasyTeamOf(row)});
        // Numbers, so that round 10 sorts after round 9.
        item->setData(0, Qt::DisplayRole, row.Place.Round);
        item->setData(1, Qt::DisplayRole, row.Place.Pick);
        prior_->insertTopLevelItem(0, item); // newest first
    }
}

// Does nothing outside the Drafting stage; otherwise it stops the timer, refreshes every label and
// list, re-enables the player list, selects its first row, clears the search, resets an enabled
// clock, and lets ShowClock start the timer only if the clock is running.
void DraftScreen::DisplayRoundInfo() {
    if (run_->CurrentStage() != DraftRun::Stage::Drafting) {
        return;
    }
    timer_->stop();
    reverse_->setEnabled(run_->CanReverse());
    round_->setText(run_->RoundText());
    pick_->setText(run_->PickText());
    team_->setTitle(run_->TeamTitle());
    onDeck_->setText(run_->OnDeckText());
    lastPick_->setText(run_->LastPickText());
    FillTeamRoster();
    FillAvailable();
    FillPrior();
    available_->setEnabled(true);
    if (available_->topLevelItemCount() > 0) {
        available_->setCurrentItem(available_->topLevelItem(0));
        available_->scrollToTop();
    }
    search_->clear();
    if (clock_.Enabled()) {
        clock_.Reset();
    }
    ShowClock();
    search_->setFocus();
}

// Rows are tab-separated name, team and position, and a skipped pick shows as "Pick Skipped"; the
// counters are then filled from the run's eleven position counts.
void DraftScreen::FillTeamRoster() {
    teamRoster_->clear();
    for (const TeamPickLine& line : run_->OnClockPicks()) {
        teamRoster_->addItem(line.Skipped ? QStringLiteral("Pick Skipped")
                                          : line.Player.Name + u'\t' + line.Player.Team + u'\t' +
                                                line.Player.Pos);
    }
    const std::array<int, 11> counts = run_->PositionCounts();
    for (int i = 0; i < 11; ++i) {
        counters_[std::size_t(i)]->setText(QString::number(counts[std::size_t(i)]));
    }
}

// Used after a dialog or partial refresh paused the clock; it calls Start rather than the Reset
// that DisplayRoundInfo uses.
void DraftScreen::RestartClock() {
    if (clock_.Enabled()) {
        clock_.Start();
    }
    ShowClock();
}

// Any colour other than green or yellow paints red; the one-second timer follows clock_.Running,
// so it ticks only while the clock runs.
void DraftScreen::ShowClock() {
    clockLabel_->setText(clock_.Text());
    QPalette palette = clockLabel_->palette();
    const PickClock::Colour colour = clock_.CurrentColour();
    palette.setColor(QPalette::Window, colour == PickClock::Colour::Green    ? Qt::green
                                       : colour == PickClock::Colour::Yellow ? Qt::yellow
                                                                             : Qt::red);
    clockLabel_->setPalette(palette);
    timerButton_->setText(clock_.ToggleCaption());
    if (clock_.Running()) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

void DraftScreen::Tick() {
    const PickClock::Event event = clock_.Tick();
    ShowClock();
    if (event == PickClock::Event::Whistle && !session_.Settings.SuppressSounds) {
        const QString sounds = FindFileNoCase(session_.ProgramFolder, QStringLiteral("Sounds"));
        const QString whistle =
            sounds.isEmpty() ? QString() : FindFileNoCase(sounds, QStringLiteral("Whistle.wav"));
        if (!whistle.isEmpty()) {
            session_.Svc().Sound.Play(whistle);
        }
    } else if (event == PickClock::Event::Expired) {
        Skip(true);
    }
}

// Ignores null rows, a disabled list and any stage but Drafting; the list stays disabled while
// run_->Pick works, so a second click during its prompts cannot start another pick. If the pick
// ends the draft the screen closes, and if Pick reports no pick the list is re-enabled without a
// redraw.
void DraftScreen::PickRow(QTreeWidgetItem* item) {
    if (item == nullptr || !available_->isEnabled() ||
        run_->CurrentStage() != DraftRun::Stage::Drafting) {
        return;
    }
    const int key = item->data(0, KeyRole).toInt();
    available_->setEnabled(false);
    const bool made = run_->Pick(key);
    if (run_->CurrentStage() == DraftRun::Stage::Closed) {
        closing_ = true;
        CloseSaved();
        return;
    }
    available_->setEnabled(true);
    if (made) {
        DisplayRoundInfo();
    }
}

void DraftScreen::Search(const QString& text) {
    SearchList(available_, text);
}

// Timer and clock stop first so no tick arrives while the skip choice is open; expired tells the
// run whether the clock ran out.
void DraftScreen::Skip(bool expired) {
    timer_->stop();
    clock_.Stop();
    run_->SkipOwner(expired);
    if (run_->CurrentStage() == DraftRun::Stage::Closed) {
        closing_ = true;
        CloseSaved();
        return;
    }
    DisplayRoundInfo();
}

// When the run declines to stop, the draft goes on and an enabled clock starts again without a
// reset.
void DraftScreen::StopDraft() {
    timer_->stop();
    clock_.Stop();
    if (run_->Stop()) {
        closing_ = true;
        CloseSaved();
        return;
    }
    if (clock_.Enabled()) {
        clock_.Start();
    }
    ShowClock();
}

// The owner on the clock is noted before trading; if the trade changed who is on the clock
// everything is redrawn and the clock reset, otherwise only the prior picks and team list are
// refreshed and the clock resumes.
void DraftScreen::TradePicks() {
    timer_->stop();
    clock_.Stop();
    const int owner = run_->OnClockTeam();
    run_->TradePicks();
    if (run_->OnClockTeam() != owner) {
        DisplayRoundInfo();
        return;
    }
    // The prior picks show the new owners; the team's list and its counters
    // are counted again.
    FillPrior();
    FillTeamRoster();
    RestartClock();
}

// The team name's "&" is doubled so the group box title shows it instead of taking it as a
// shortcut marker; the cap line appears only under a salary cap, and only cancelling the team
// choice restarts the clock here.
void DraftScreen::ViewTeam() {
    const std::optional<int> team = run_->ChooseTeamToView();
    if (!team) {
        RestartClock();
        return;
    }
    DraftPanel dialog(this, "frmViewTeam", QString::fromLatin1(DraftTitle),
                      Conventions().EnterKeyMode);
    auto* layout = new QVBoxLayout(&dialog);
    auto* frame = new QGroupBox(
        league_.TeamName(*team).trimmed().replace(u'&', QStringLiteral("&&")), &dialog);
    frame->setObjectName(QStringLiteral("fraViewTeam"));
    auto* inFrame = new QVBoxLayout(frame);
    layout->addWidget(frame);
    if (league_.Options.UseSalaryCap != 0) {
        auto* cap = new QLabel(run_->CapLine(*team), &dialog);
        cap->setObjectName(QStringLiteral("lblCapLine"));
        inFrame->addWidget(cap);
    }
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("lstViewTeam"));
    list->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Position")});
    list->setRootIsDecorated(false);
    for (const TeamPickLine& line : run_->TeamPicks(*team)) {
        list->addTopLevelItem(new QTreeWidgetItem(
            line.Skipped ? QStringList{QStringLiteral("Pick Skipped")}
                         : QStringList{line.Player.Name, line.Player.Team, line.Player.Pos}));
    }
    ApplyListAppearance(list);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    inFrame->addWidget(list);
    AddCloseRow(dialog, layout, "cmdViewOK");
    dialog.resize(std::max(480, dialog.sizeHint().width()), 420);
    dialog.exec();
}

// Works on a copy of the prior rows sorted by round and then pick, with both numbers stored as
// integers so that round 10 sorts after round 9; the dialog is at least 640 by 420, and a 1200 by
// 900 screen gives 900 by 600.
void DraftScreen::ViewPriorPicks() {
    DraftPanel dialog(this, "frmPriorPicks", QString::fromLatin1(DraftTitle),
                      Conventions().EnterKeyMode);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("lstPriorPicks"));
    list->setHeaderLabels({QStringLiteral("Round"), QStringLiteral("Pick"), QStringLiteral("Name"),
                           QStringLiteral("Team"), QStringLiteral("Pos"),
                           QStringLiteral("Fantasy Team")});
    list->setRootIsDecorated(false);
    std::vector<PriorRow> rows = run_->Prior();
    std::sort(rows.begin(), rows.end(), [](const PriorRow& a, const PriorRow& b) {
        return std::pair(a.Place.Round, a.Place.Pick) < std::pair(b.Place.Round, b.Place.Pick);
    });
    for (const PriorRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{
            QString(), QString(), row.Skipped ? QStringLiteral("Pick Skipped") : row.Player.Name,
            row.Player.Team, row.Player.Pos, run_->FantasyTeamOf(row)});
        item->setData(0, Qt::DisplayRole, row.Place.Round);
        item->setData(1, Qt::DisplayRole, row.Place.Pick);
        list->addTopLevelItem(item);
    }
    // Rows went in by round and pick, and a sort keeps equal rows in order.
    list->sortItems(0, Qt::AscendingOrder);
    SortOnHeaderClicks(list);
    ApplyListAppearance(list);
    layout->addWidget(list);
    auto* hint = new QLabel(
        QStringLiteral("Click on the column header to sort the list by that column. Click the "
                       "column header a second time to reverse the sort order. For example, "
                       "clicking on the Team column will sort by team so you can quickly identify "
                       "all players drafted for that team so far."),
        &dialog);
    hint->setObjectName(QStringLiteral("lblPicksHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    AddCloseRow(dialog, layout, "cmdPicksOK");
    dialog.resize(std::max(640, width() * 3 / 4), std::max(420, height() * 2 / 3));
    dialog.exec();
}

// byName is true when the player list is sorted by the Name column, and the run decides from it
// whether manual entry is allowed; the dialog calls run_->ManualEntry for each entry and returns
// the new player's key, after which the list is re-sorted by name, refilled and scrolled to that
// player, and the clock resumes in every case.
void DraftScreen::ManualEntry() {
    timer_->stop();
    clock_.Stop();
    const bool byName = available_->sortColumn() == 0;
    if (!run_->ManualEntryAllowed(byName)) {
        RestartClock();
        return;
    }
    const std::optional<int> added = RunManualEntryDialog(
        this, Conventions().EnterKeyMode, run_->ManualPositions(),
        [this](const QString& name, const QString& team, const QString& position) {
            return run_->ManualEntry(name, team, position);
        });
    if (added) {
        // SortUndrafted: back in name order, the new player selected.
        available_->sortByColumn(0, Qt::AscendingOrder);
        FillAvailable();
        for (int i = 0; i < available_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = available_->topLevelItem(i);
            if (item->data(0, KeyRole).toInt() == *added) {
                available_->setCurrentItem(item);
                available_->scrollToItem(item);
                break;
            }
        }
    }
    RestartClock();
}

// Opens only over a row; the single entry's text comes from the run for that row's player key, and
// choosing it has no effect.
void DraftScreen::ShowByeMenu(const QPoint& position) {
    QTreeWidgetItem* item = available_->itemAt(position);
    if (item == nullptr) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuBye"));
    menu.addAction(run_->ByeMenuText(item->data(0, KeyRole).toInt()));
    menu.exec(available_->viewport()->mapToGlobal(position));
}

void DraftScreen::closeEvent(QCloseEvent* event) {
    // The draft panel closes only through Esc, which stops the draft.
    if (!closing_ && panels_->currentIndex() == 0) {
        event->ignore();
        return;
    }
    FullScreen::closeEvent(event);
}

void DraftScreen::keyPressEvent(QKeyEvent* event) {
    // On the draft panel Esc asks the run to stop, which it may decline; on the waiting panel it
    // closes at once.
    if (event->key() == Qt::Key_Escape) {
        if (panels_->currentIndex() == 0) {
            StopDraft();
        } else {
            closing_ = true;
            CloseSaved();
        }
        return;
    }
    FullScreen::keyPressEvent(event);
}

bool DraftScreen::eventFilter(QObject* watched, QEvent* event) {
    // Swallowing the double click here keeps its second press from making another pick in the
    // refilled list.
    if (watched == available_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        return true;
    }
    if (watched == clockLabel_ && event->type() == QEvent::MouseButtonPress) {
        clock_.Toggle();
        ShowClock();
        return true;
    }
    if ((watched == search_ || watched == available_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter picks the current row only when it is also selected; with no selection Enter is
        // swallowed in the search box but passed on in the list.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QTreeWidgetItem* item = available_->currentItem(); item && item->isSelected()) {
                PickRow(item);
                return true;
            }
            return watched == search_;
        }
        if (watched == search_) {
            // These keys typed in the search box are sent to the list, so the selection moves
            // while the text keeps focus.
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QApplication::sendEvent(available_, event);
                return true;
            default:
                break;
            }
        }
    }
    return FullScreen::eventFilter(watched, event);
}

} // namespace kvl
