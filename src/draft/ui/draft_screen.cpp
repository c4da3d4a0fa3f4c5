#include "draft/ui/draft_screen.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/file_store.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/salaries.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

constexpr int KeyRole = Qt::UserRole;
const char* const kPositionLabels[] = {"QB", "RB", "WR", "TE", "K", "DT",
                                       "TO", "ST", "DL", "LB", "DB"};

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

int SkipDialogChooser::SkipChoice(int preselected) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("frmSkip"));
    dialog.setWindowTitle(QStringLiteral("Skip Pick for Owner"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QButtonGroup(&dialog);
    const char* const texts[] = {
        "Allow more time for owner to make a selection.",
        "Move the pick for this owner to the next pick in the draft.",
        "Completely skip this pick. No player is drafted for the owner for this round/pick."};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(texts[i]), &dialog);
        option->setObjectName(QStringLiteral("optSkip%1").arg(i));
        option->setChecked(i == preselected);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdSkipOK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    // Esc (reject) gives more time.
    return dialog.exec() == QDialog::Accepted ? std::max(0, group->checkedId()) : 0;
}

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
        const PickPlace stored{league.Draft.CurrentRound, league.Draft.CurrentPick};
        screen->resumeRound_->setRange(1, stored.Round);
        screen->resumeRound_->setValue(stored.Round);
        screen->resumePick_->setRange(1, std::max(1, int(league.Options.NumberOfTeams)));
        screen->resumePick_->setValue(stored.Pick);
        screen->panels_->setCurrentIndex(1);
    }
    return screen;
}

DraftScreen::DraftScreen(Session& session, League& league, PlayerFile& players,
                         DraftChooser* chooser)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Draft"),
                 QStringLiteral("Start/Resume Draft (") + league.Options.LeagueName.trimmed() +
                     u')'),
      session_(session), league_(league), timer_(new QTimer(this)),
      panels_(new QStackedWidget(this)) {
    session.MessageTitle = QString::fromLatin1(DraftTitle);
    if (chooser == nullptr) {
        ownChooser_ = std::make_unique<SkipDialogChooser>(this);
        chooser = ownChooser_.get();
    }
    run_ = std::make_unique<DraftRun>(league, players, Prompts(), *chooser);
    clock_ = PickClock(run_->ClockLength());
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &DraftScreen::Tick);
    Body()->addWidget(panels_);
    BuildDraftPanel();
    BuildResumePanel();
}

DraftScreen::~DraftScreen() = default;

void DraftScreen::BuildDraftPanel() {
    auto* panel = new QWidget(panels_);
    auto* grid = new QGridLayout(panel);
    round_ = new QLabel(panel);
    round_->setObjectName(QStringLiteral("lblRound"));
    pick_ = new QLabel(panel);
    pick_->setObjectName(QStringLiteral("lblPick"));
    team_ = new QLabel(panel);
    team_->setObjectName(QStringLiteral("lblTeam"));
    onDeck_ = new QLabel(panel);
    onDeck_->setObjectName(QStringLiteral("lblOnDeck"));
    lastPick_ = new QLabel(panel);
    lastPick_->setObjectName(QStringLiteral("lblLastPick"));
    clockLabel_ = new QLabel(panel);
    clockLabel_->setObjectName(QStringLiteral("picClock"));
    clockLabel_->setAutoFillBackground(true);
    clockLabel_->setAlignment(Qt::AlignCenter);
    QFont big = clockLabel_->font();
    big.setPointSize(big.pointSize() * 2);
    clockLabel_->setFont(big);
    clockLabel_->installEventFilter(this);

    auto* searchLabel = new QLabel(QStringLiteral("Searc&h:"), panel);
    search_ = new QLineEdit(panel);
    search_->setObjectName(QStringLiteral("txtPick"));
    search_->setMaxLength(20);
    searchLabel->setBuddy(search_);
    SetHelpText(search_,
                QStringLiteral("Enter name of player to be drafted (last name, first name)"));
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this, &DraftScreen::Search);

    available_ = new QTreeWidget(panel);
    available_->setObjectName(QStringLiteral("lstRoster"));
    QStringList headers{QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Pos")};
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

    teamRoster_ = new QListWidget(panel);
    teamRoster_->setObjectName(QStringLiteral("lstTeamRoster"));
    prior_ = new QTreeWidget(panel);
    prior_->setObjectName(QStringLiteral("lstPicks"));
    prior_->setHeaderLabels({QStringLiteral("Round"), QStringLiteral("Pick"),
                             QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Pos"),
                             QStringLiteral("Fantasy Team")});
    prior_->setRootIsDecorated(false);
    // Newest first until a header is clicked; a second click reverses.
    prior_->header()->setSectionsClickable(true);
    prior_->header()->setSortIndicatorShown(true);
    connect(prior_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool again = prior_->header()->sortIndicatorSection() == column &&
                           prior_->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        prior_->sortItems(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });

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
    for (QPushButton* b : {skip, reverse_, trade, resetButton_, timerButton_, esc}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_);
    grid->addLayout(info, 0, 0);
    grid->addLayout(searchRow, 1, 0);
    grid->addWidget(available_, 2, 0, 2, 1);
    grid->addWidget(team_, 0, 1);
    grid->addWidget(teamRoster_, 1, 1, 2, 1);
    grid->addLayout(counters, 3, 1);
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->addWidget(prior_, 4, 0, 1, 3);
    panels_->addWidget(panel);
}

void DraftScreen::BuildResumePanel() {
    auto* panel = new QWidget(panels_);
    auto* layout = new QVBoxLayout(panel);
    auto* note = new QLabel(QStringLiteral("Enter the round and pick where to resume the draft. "
                                           "You can start at any point prior to the round/pick "
                                           "when the draft was suspended."),
                            panel);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* roundLabel = new QLabel(panel);
    roundLabel->setObjectName(QStringLiteral("lblResumeRound"));
    auto* pickLabel = new QLabel(panel);
    pickLabel->setObjectName(QStringLiteral("lblResumePick"));
    resumeRound_ = new QScrollBar(Qt::Horizontal, panel);
    resumeRound_->setObjectName(QStringLiteral("scrRound"));
    resumePick_ = new QScrollBar(Qt::Horizontal, panel);
    resumePick_->setObjectName(QStringLiteral("scrPick"));
    connect(resumeRound_, &QScrollBar::valueChanged, roundLabel, [roundLabel](int v) {
        roundLabel->setText(QStringLiteral("Round ") + Str(int64_t(v)));
    });
    connect(resumePick_, &QScrollBar::valueChanged, pickLabel,
            [pickLabel](int v) { pickLabel->setText(QStringLiteral("Pick ") + Str(int64_t(v))); });
    layout->addWidget(roundLabel);
    layout->addWidget(resumeRound_);
    layout->addWidget(pickLabel);
    layout->addWidget(resumePick_);
    auto* ok = Button(panel, "cmdResumeOK", "OK");
    auto* cancel = Button(panel, "cmdResumeCancel", "Cancel");
    connect(ok, &QPushButton::clicked, this, [this] {
        if (run_->Resume(resumeRound_->value(), resumePick_->value())) {
            ShowDraftPanel();
        }
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        closing_ = true;
        CloseSaved();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    layout->addStretch();
    panels_->addWidget(panel);
}

void DraftScreen::ShowDraftPanel() {
    panels_->setCurrentIndex(0);
    DisplayRoundInfo();
}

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

void DraftScreen::FillPrior() {
    prior_->clear();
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

void DraftScreen::DisplayRoundInfo() {
    if (run_->CurrentStage() != DraftRun::Stage::Drafting) {
        return;
    }
    timer_->stop();
    reverse_->setEnabled(run_->CanReverse());
    round_->setText(run_->RoundText());
    pick_->setText(run_->PickText());
    team_->setText(run_->TeamTitle());
    onDeck_->setText(run_->OnDeckText());
    lastPick_->setText(run_->LastPickText());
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
    if (text.isEmpty()) {
        available_->clearSelection();
        return;
    }
    for (int i = 0; i < available_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = available_->topLevelItem(i);
        if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
            available_->setCurrentItem(item);
            available_->scrollToItem(item);
            return;
        }
    }
    QApplication::beep();
}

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

void DraftScreen::TradePicks() {
    timer_->stop();
    clock_.Stop();
    const int owner = run_->OnClockTeam();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmTrade"));
    dialog.setWindowTitle(QStringLiteral("Trade"));
    auto* grid = new QGridLayout(&dialog);
    auto* note = new QLabel(QStringLiteral("Check each pick to be traded for each team and then "
                                           "click Perform Trade to make the trade. When all "
                                           "trades are completed, click Done Trading."),
                            &dialog);
    note->setWordWrap(true);
    grid->addWidget(note, 0, 0, 1, 2);
    std::array<QComboBox*, 2> teams{};
    std::array<QListWidget*, 2> lists{};
    const int count = std::clamp<int>(league_.Options.NumberOfTeams, 1, DraftRecord::Picks);
    const auto fill = [this, &teams, &lists](int side) {
        QListWidget* list = lists[std::size_t(side)];
        list->clear();
        const int team = teams[std::size_t(side)]->currentData().toInt();
        for (const auto& [place, text] : run_->TradeList(team)) {
            auto* item = new QListWidgetItem(text, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(Qt::UserRole, QPoint(place.Round, place.Pick));
        }
    };
    for (int side = 0; side < 2; ++side) {
        auto* box = new QComboBox(&dialog);
        box->setObjectName(QStringLiteral("cboTeam%1").arg(side + 1));
        for (int t = 1; t <= count; ++t) {
            box->addItem(league_.TeamName(t).trimmed(), t);
        }
        box->setCurrentIndex(std::min(side, count - 1));
        auto* list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstTrade%1").arg(side + 1));
        teams[std::size_t(side)] = box;
        lists[std::size_t(side)] = list;
        grid->addWidget(box, 1, side);
        grid->addWidget(list, 2, side);
        connect(box, &QComboBox::currentIndexChanged, &dialog, [fill, side] { fill(side); });
        fill(side);
    }
    auto* status = new QLabel(QStringLiteral("Select the picks to be traded for each team and "
                                             "then click Perform Trade."),
                              &dialog);
    grid->addWidget(status, 3, 0, 1, 2);
    auto* perform = new QPushButton(QStringLiteral("&Perform Trade"), &dialog);
    perform->setObjectName(QStringLiteral("cmdPerformTrade"));
    auto* done = new QPushButton(QStringLiteral("&Done Trading"), &dialog);
    done->setObjectName(QStringLiteral("cmdDoneTrading"));
    grid->addWidget(perform, 4, 0);
    grid->addWidget(done, 4, 1);
    connect(perform, &QPushButton::clicked, &dialog, [this, &teams, &lists, fill] {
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
        if (run_->Trade(teams[0]->currentData().toInt(), teams[1]->currentData().toInt(),
                        checked[0], checked[1])) {
            fill(0);
            fill(1);
        }
    });
    connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
    // The prior picks show the new owners, and the cap total is counted again.
    if (run_->OnClockTeam() != owner) {
        DisplayRoundInfo();
        return;
    }
    FillPrior();
    if (clock_.Enabled()) {
        clock_.Start();
    }
    ShowClock();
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
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QTreeWidgetItem* item = available_->currentItem(); item && item->isSelected()) {
                PickRow(item);
                return true;
            }
            return watched == search_;
        }
        if (watched == search_) {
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
