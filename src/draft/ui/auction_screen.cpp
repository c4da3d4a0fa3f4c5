/*
 * Runs the auction draft screen over an AuctionRun. Create opens the run and returns no screen
 * unless the league's draft type is 1 and the run reaches Running. The user highlights a player,
 * types a bid and clicks a team (or presses Enter). SellTo passes the three to AuctionRun::Sell,
 * and DisplayRoundInfo then refills every list and label from the run. The other buttons reverse a
 * sale, add a player by hand, show prior sales or suspend. The screen closes only once the run
 * lets it, through CloseAfterRun setting closing_ before CloseSaved.
 */
#include "draft/ui/auction_screen.h"

#include "draft/ui/draft_widgets.h"
#include "league/league.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

// A flat list: setRootIsDecorated(false) removes the expand indent, since no row ever has
// children.
QTreeWidget* List(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    return list;
}

// One sale row for both prior-sale lists; column 3 is the price in hundredths, right-aligned.
QTreeWidgetItem* SaleItem(const AuctionSale& sale, const QString& fantasyTeam) {
    auto* item =
        new QTreeWidgetItem(QStringList{sale.Player.Name, sale.Player.Team, sale.Player.Pos,
                                        FormatMoneyHundredths(sale.Price), fantasyTeam});
    item->setTextAlignment(3, Qt::AlignRight);
    return item;
}

} // namespace

AuctionScreen* AuctionScreen::Create(Session& session, League& league, PlayerFile& players) {
    // Only draft type 1 is an auction; any other league gets no screen.
    if (league.Options.DraftType != 1) {
        return nullptr;
    }
    auto* screen = new AuctionScreen(session, league, players);
    // Open may ask questions and refuse; any stage other than Running deletes the unshown screen
    // and gives the caller null.
    if (screen->run_->Open() != AuctionRun::Stage::Running) {
        delete screen;
        return nullptr;
    }
    // The lists are filled only after Open succeeded, because they read the run's state.
    screen->DisplayRoundInfo();
    return screen;
}

AuctionScreen::AuctionScreen(Session& session, League& league, PlayerFile& players)
    : FullScreen(ScreenContextOf(session), QStringLiteral("AuctionDraft"),
                 QStringLiteral("Start/Resume Auction")),
      league_(league) {
    // Messages raised while the auction runs carry the draft title.
    session.MessageTitle = QString::fromLatin1(DraftTitle);
    // Build follows the run's creation, but only its handlers use run_, and those fire after
    // construction.
    run_ = std::make_unique<AuctionRun>(league, players, Prompts());
    Build();
}

AuctionScreen::~AuctionScreen() = default;

void AuctionScreen::Build() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* hint = new QLabel(QStringLiteral("First highlight player, then enter the amount bid for "
                                           "the player, and then click on the team that bid for "
                                           "the player."),
                            panel);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);

    auto* searchLabel = new QLabel(QStringLiteral("Searc&h:"), panel);
    search_ = new QLineEdit(panel);
    search_->setObjectName(QStringLiteral("txtPick"));
    search_->setMaxLength(20);
    searchLabel->setBuddy(search_);
    SetHelpText(search_,
                QStringLiteral("Enter name of player to search for (last name, first name)"));
    // The filter lets Enter and navigation keys typed here act on the lists; see eventFilter.
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { SearchList(available_, text); });

    available_ = List(panel, "lstRoster",
                      {QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Position")});
    // Name order is column 0 ascending; ManualEntry reads sortColumn() == 0 to tell whether the
    // list is in name order.
    available_->setSortingEnabled(true);
    available_->sortByColumn(0, Qt::AscendingOrder);
    available_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(available_, &QTreeWidget::customContextMenuRequested, this,
            &AuctionScreen::ShowByeMenu);

    auto* bidLabel = new QLabel(QStringLiteral("Bid Amount:"), panel);
    bid_ = new QLineEdit(panel);
    bid_->setObjectName(QStringLiteral("txtBidAmount"));
    bid_->setAlignment(Qt::AlignRight);
    bidLabel->setBuddy(bid_);
    SetHelpText(bid_, QStringLiteral("Enter amount bid for current player"));
    // Checked when focus leaves the bid box. A refusal sets bidRefused_ so SellTo knows the
    // message was already shown; an accepted bid is rewritten in its normalised text.
    CheckOnLeave(bid_, [this] {
        const std::optional<int32_t> cents = ParseBid(bid_->text());
        if (!cents) {
            bidRefused_ = true;
            Prompts().Show(QStringLiteral("Illegal bid amount!"), QStringLiteral("Invalid Entry"));
            return false;
        }
        // Whole cents, so that a reversal refunds exactly what was charged.
        bid_->setText(BidText(*cents));
        return true;
    });

    teams_ = List(panel, "lstTeams",
                  {QStringLiteral("Team"), QStringLiteral("Drafted"), QStringLiteral("Remaining")});
    teams_->setContextMenuPolicy(Qt::CustomContextMenu);
    teams_->installEventFilter(this);
    // A click on a team sells the highlighted player to that team at the bid in the box.
    connect(teams_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { SellTo(item); });
    // A right-click on a team opens its view, with the sales and position counts.
    connect(teams_, &QTreeWidget::customContextMenuRequested, this, &AuctionScreen::ViewTeam);

    remaining_ = new QLabel(panel);
    remaining_->setObjectName(QStringLiteral("lblRemaining"));
    lastPick_ = new QLabel(panel);
    lastPick_->setObjectName(QStringLiteral("lblLastPick"));

    reverse_ = Button(panel, "cmdReverse", "&Reverse Last Pick");
    SetHelpText(reverse_, QStringLiteral("Reverses the last pick (backs up to previous pick)"));
    connect(reverse_, &QPushButton::clicked, this, [this] {
        // Reverse returns true only when a sale was undone; only then is the screen refreshed.
        if (run_->Reverse()) {
            DisplayRoundInfo();
        }
    });
    auto* manual = Button(panel, "cmdManual", "&Manual Entry");
    SetHelpText(manual, QStringLiteral("Manually add a player not listed"));
    connect(manual, &QPushButton::clicked, this, &AuctionScreen::ManualEntry);
    auto* picks = Button(panel, "cmdPicks", "&View Prior Picks");
    SetHelpText(picks, QStringLiteral("View all prior players auctioned"));
    connect(picks, &QPushButton::clicked, this, &AuctionScreen::ViewPriorPicks);
    auto* esc = Button(panel, "cmdDraftEsc", "&Suspend Auction");
    SetHelpText(esc, QStringLiteral("Suspend the auction"));
    connect(esc, &QPushButton::clicked, this, &AuctionScreen::Suspend);

    prior_ = List(panel, "lstPicks",
                  {QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Position"),
                   QStringLiteral("Amount"), QStringLiteral("Fantasy Team")});

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_);
    auto* bidRow = new QHBoxLayout;
    bidRow->addWidget(bidLabel);
    bidRow->addWidget(bid_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {reverse_, manual, picks, esc}) {
        buttons->addWidget(b);
    }
    // In every list the first column takes the spare width and the others fit their contents; the
    // prior list also stretches its Fantasy Team column.
    for (QTreeWidget* list : {available_, teams_, prior_}) {
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    prior_->header()->setSectionResizeMode(4, QHeaderView::Stretch);

    grid->addWidget(hint, 0, 0, 1, 2);
    grid->addLayout(searchRow, 1, 0);
    grid->addWidget(available_, 2, 0);
    grid->addLayout(bidRow, 1, 1);
    grid->addWidget(teams_, 2, 1);
    grid->addWidget(remaining_, 3, 0, 1, 2);
    grid->addWidget(lastPick_, 4, 0, 1, 2);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->addWidget(prior_, 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The available and team lists share three parts of the spare height, and the prior list gets
    // two.
    grid->setRowStretch(2, 3);
    grid->setRowStretch(6, 2);
    Body()->addWidget(panel);
}

// Refreshes everything from the run after a sale or reversal. The bid box goes back to the run's
// minimum bid and bidRefused_ is cleared. Both selections are cleared, so the next sale needs a
// fresh highlight and team click, and focus returns to the search box.
void AuctionScreen::DisplayRoundInfo() {
    reverse_->setEnabled(run_->CanReverse());
    lastPick_->setText(run_->LastSaleText());
    remaining_->setText(run_->LeftText());
    bid_->setText(run_->MinimumBidText());
    bidRefused_ = false;
    FillAvailable();
    FillTeams();
    FillPrior();
    search_->clear();
    available_->clearSelection();
    available_->setCurrentItem(nullptr);
    teams_->clearSelection();
    teams_->setCurrentItem(nullptr);
    search_->setFocus();
}

void AuctionScreen::FillAvailable() {
    // Sorting is off while filling, so rows are not re-sorted one by one; turning it back on sorts
    // once by the header's current column.
    available_->setSortingEnabled(false);
    available_->clear();
    QList<QTreeWidgetItem*> items;
    for (const DraftPlayer& p : run_->Available()) {
        auto* item = new QTreeWidgetItem(QStringList{p.Name, p.Team, p.Pos});
        // The player's key rides in KeyRole so that a row stays identifiable whatever column the
        // list is sorted by.
        item->setData(0, KeyRole, p.Key);
        items << item;
    }
    available_->addTopLevelItems(items);
    available_->setSortingEnabled(true);
}

void AuctionScreen::FillTeams() {
    teams_->clear();
    for (const AuctionTeam& t : run_->Teams()) {
        auto* item = new QTreeWidgetItem(
            QStringList{t.Name, QString::number(t.Drafted), FormatMoneyCurrency(t.Remaining)});
        // The team number in KeyRole is what SellTo and ViewTeam read; the visible name is never
        // parsed.
        item->setData(0, KeyRole, t.Team);
        item->setTextAlignment(1, Qt::AlignRight);
        item->setTextAlignment(2, Qt::AlignRight);
        teams_->addTopLevelItem(item);
    }
}

void AuctionScreen::FillPrior() {
    prior_->clear();
    for (const AuctionSale& sale : run_->PriorSales()) {
        // Each sale is inserted at row 0, so the list shows the run's order reversed.
        prior_->insertTopLevelItem(0, SaleItem(sale, run_->TeamName(sale.Owner))); // newest first
    }
}

// Ignored unless the auction is running, so clicks after a close do nothing.
void AuctionScreen::SellTo(QTreeWidgetItem* teamItem) {
    if (run_->CurrentStage() != AuctionRun::Stage::Running) {
        return;
    }
    QTreeWidgetItem* player = available_->currentItem();
    // The current item must also be selected, because currentItem can remain set after
    // clearSelection; no highlighted player gives key 0.
    const int key =
        player != nullptr && player->isSelected() ? player->data(0, KeyRole).toInt() : 0;
    const int team = teamItem != nullptr ? teamItem->data(0, KeyRole).toInt() : 0;
    // A highlighted player with no team to sell to does nothing. With no player, Sell still gets
    // key 0 and decides what to say.
    if (key != 0 && team == 0) {
        return;
    }
    // Only when the box already refused and the text still does not parse is the sale dropped
    // without a second message.
    if (key != 0 && bidRefused_ && !ParseBid(bid_->text())) {
        // Leaving the bid box has just said why.
        teams_->clearSelection();
        return;
    }
    const bool sold = run_->Sell(key, team, bid_->text());
    // Sell can move the run to Closed; the screen then closes instead of refreshing.
    if (run_->CurrentStage() == AuctionRun::Stage::Closed) {
        CloseAfterRun();
        return;
    }
    if (sold) {
        DisplayRoundInfo();
        return;
    }
    // A refused sale keeps the highlighted player and the bid, clearing only the team so another
    // team can be clicked.
    teams_->clearSelection();
    teams_->setCurrentItem(nullptr);
}

void AuctionScreen::ViewTeam(const QPoint& position) {
    // A right-click on empty space opens nothing.
    QTreeWidgetItem* item = teams_->itemAt(position);
    if (item == nullptr) {
        return;
    }
    const int team = item->data(0, KeyRole).toInt();
    DraftPanel dialog(this, "frmViewTeam", QString::fromLatin1(DraftTitle),
                      Conventions().EnterKeyMode);
    auto* layout = new QVBoxLayout(&dialog);
    // Each '&' is doubled so the team name shows literally instead of marking a shortcut letter in
    // the frame title.
    auto* frame = new QGroupBox(run_->TeamName(team).replace(u'&', QStringLiteral("&&")), &dialog);
    frame->setObjectName(QStringLiteral("fraViewTeam"));
    auto* inFrame = new QVBoxLayout(frame);
    layout->addWidget(frame);
    auto* list = List(&dialog, "lstViewTeam",
                      {QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Position"),
                       QStringLiteral("Price")});
    for (const AuctionSale& sale : run_->TeamSales(team)) {
        auto* row =
            new QTreeWidgetItem(QStringList{sale.Player.Name, sale.Player.Team, sale.Player.Pos,
                                            FormatMoneyHundredths(sale.Price)});
        row->setTextAlignment(3, Qt::AlignRight);
        list->addTopLevelItem(row);
    }
    ApplyListAppearance(list);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    inFrame->addWidget(list);
    auto* positions = new QGroupBox(QStringLiteral("Number of Players Drafted by Position"), frame);
    positions->setObjectName(QStringLiteral("fraPositions"));
    auto* counters = new QGridLayout(positions);
    // Eleven read-only counters, each labelled from kPositionLabels at the same index as its
    // count.
    const std::array<int, 11> counts = run_->PositionCounts(team);
    for (int i = 0; i < 11; ++i) {
        auto* box = new QLineEdit(QString::number(counts[std::size_t(i)]), positions);
        box->setObjectName(QStringLiteral("txtLineup%1").arg(i));
        box->setReadOnly(true);
        box->setMaximumWidth(40);
        counters->addWidget(new QLabel(QString::fromLatin1(kPositionLabels[i]), positions), 0, i);
        counters->addWidget(box, 1, i);
    }
    inFrame->addWidget(positions);
    AddCloseRow(dialog, layout, "cmdViewOK");
    // At least 480 pixels wide, wider when the contents ask for it; the height is fixed at 420.
    dialog.resize(std::max(480, dialog.sizeHint().width()), 420);
    dialog.exec();
}

void AuctionScreen::ViewPriorPicks() {
    // The run still at round 1, pick 1 means nothing has been sold, so there is nothing to list.
    if (run_->Current() == PickPlace{1, 1}) {
        Prompts().Show(QStringLiteral("There have not been any players drafted yet!"),
                       league_.Sess().MessageTitle, MessageIcon::Error);
        return;
    }
    DraftPanel dialog(this, "frmPriorPicks", QString::fromLatin1(DraftTitle),
                      Conventions().EnterKeyMode);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = List(&dialog, "lstPriorPicks",
                      {QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("Position"),
                       QStringLiteral("Amount"), QStringLiteral("Fantasy Team")});
    for (const AuctionSale& sale : run_->PriorSales()) {
        list->insertTopLevelItem(0, SaleItem(sale, run_->TeamName(sale.Owner)));
    }
    // Unlike the list on the screen, this copy can be re-sorted by clicking its headers.
    SortOnHeaderClicks(list);
    ApplyListAppearance(list);
    layout->addWidget(list);
    AddCloseRow(dialog, layout, "cmdPicksOK");
    // Three quarters of the screen's width and two thirds of its height, at least 600 by 400; for
    // example, a 1024 by 768 screen gives 768 by 512.
    dialog.resize(std::max(600, width() * 3 / 4), std::max(400, height() * 2 / 3));
    dialog.exec();
}

void AuctionScreen::ManualEntry() {
    // The list counts as in name order only when sorted by column 0; otherwise the run asks first
    // and may stop here.
    if (!run_->ManualEntryAllowed(available_->sortColumn() == 0)) {
        return;
    }
    // The dialog's OK goes to run_->ManualEntry; the result is the new player's key, or empty when
    // cancelled or refused.
    const std::optional<int> added = RunManualEntryDialog(
        this, Conventions().EnterKeyMode, run_->ManualPositions(),
        [this](const QString& name, const QString& team, const QString& position) {
            return run_->ManualEntry(name, team, position);
        });
    if (!added) {
        return;
    }
    // SortUndrafted: back in name order, the new player highlighted.
    available_->sortByColumn(0, Qt::AscendingOrder);
    FillAvailable();
    // The refilled list is searched by key to highlight and reveal the new player.
    for (int i = 0; i < available_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = available_->topLevelItem(i);
        if (item->data(0, KeyRole).toInt() == *added) {
            available_->setCurrentItem(item);
            available_->scrollToItem(item);
            break;
        }
    }
}

void AuctionScreen::ShowByeMenu(const QPoint& position) {
    QTreeWidgetItem* item = available_->itemAt(position);
    if (item == nullptr) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuBye"));
    // The single item shows the run's text for this player; choosing it triggers nothing further
    // here.
    menu.addAction(run_->ByeMenuText(item->data(0, KeyRole).toInt()));
    menu.exec(available_->viewport()->mapToGlobal(position));
}

void AuctionScreen::Suspend() {
    // Suspend returns true when the run agreed to stop; otherwise the screen stays open on the
    // current sale.
    if (run_->Suspend()) {
        CloseAfterRun();
    }
}

void AuctionScreen::CloseAfterRun() {
    // closing_ lets closeEvent accept this close even while the run still reports Running.
    closing_ = true;
    CloseSaved();
}

void AuctionScreen::closeEvent(QCloseEvent* event) {
    // While the auction runs the screen closes only through Suspend.
    if (!closing_ && run_->CurrentStage() == AuctionRun::Stage::Running) {
        event->ignore();
        return;
    }
    FullScreen::closeEvent(event);
}

void AuctionScreen::keyPressEvent(QKeyEvent* event) {
    // Esc suspends the auction, the same as the Suspend button, instead of the base class's
    // handling.
    if (event->key() == Qt::Key_Escape) {
        Suspend();
        return;
    }
    FullScreen::keyPressEvent(event);
}

bool AuctionScreen::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the search box or the team list sells to the team only if it is selected. Otherwise
    // SellTo gets null, which with a highlighted player does nothing.
    if ((watched == search_ || watched == teams_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QTreeWidgetItem* team = teams_->currentItem();
            SellTo(team != nullptr && team->isSelected() ? team : nullptr);
            return true;
        }
        if (watched == search_) {
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // Navigation keys typed in the search box move through the available list, so a
                // player can be found and highlighted without leaving the box.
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
