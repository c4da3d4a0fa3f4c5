/*
 * Edits one league's transaction book one team at a time. The team combo picks whose transactions
 * fill the list and whose prepay deposit is shown, a hidden panel edits one entry, and two boxes
 * show team and league totals. Create loads the book before any widget exists, and the constructor
 * builds everything and ends in ShowTeam. Every change goes through the core helpers with this
 * screen's prompts and touches only the in-memory book until Save writes the file. CommitDeposit
 * takes the typed deposit into the book when the box is left, the team changes, Add or OK runs, or
 * the screen closes.
 */
#include "season/ui/transaction_screen.h"

#include "league/league.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/transactions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

namespace kvl {
namespace {

// Used both as the session's message title while the screen is open and as the title of the save
// question on close.
const char* const kMessageTitle = "Transaction Entry";

// Digits (commas allowed), a point and two decimals, with an optional sign:
// no letters reach the amount checks, and ten digits keep every entry
// within what the amount reader takes.
QValidator* AmountValidator(QObject* parent) {
    // Every part of the pattern is optional, so the empty string and partial input such as "-" or
    // "." pass the validator; they are the cases TypedAmount reads as 0.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[0-9,]{0,10}(\\.[0-9]{0,2})?$")), parent);
}

// A box holding no number yet ("", "-", ".") is 0.
int64_t TypedAmount(const QString& text) {
    // Commas are dropped before parsing, so "1,234.50" reaches ParseAmount as "1234.50"; when
    // ParseAmount gives no value, value_or turns it into 0.
    QString digits = text;
    digits.remove(u',');
    return ParseAmount(digits).value_or(0);
}

// A list row shows one line, so each newline becomes a space: "Trade fee\nweek 3" is listed as
// "Trade fee week 3". The description kept in the book is unchanged.
QString ListDescription(const QString& description) {
    QString text = description;
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

// The book is read before the screen is built, so a failed read creates no widgets; the caller
// must handle a null result.
TransactionScreen* TransactionScreen::Create(Session& session, League& league, int team,
                                             QWidget* parent) {
    std::optional<TransactionBook> book = LoadTransactionBook(league);
    if (!book) {
        return nullptr;
    }
    return new TransactionScreen(session, league, std::move(*book), team, parent);
}

// The panel's widgets take panel_ as parent. This works because panel_ is declared, and therefore
// built, before them. ok_ stays null until AddOkCancel runs further down.
TransactionScreen::TransactionScreen(Session& session, League& league, TransactionBook book,
                                     int team, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QString::fromLatin1(TranEntryModule),
                 QStringLiteral("Transaction Entry (") + league.Options.LeagueName.trimmed() + u')',
                 parent),
      session_(session), league_(league), book_(std::move(book)), teams_(new QComboBox(this)),
      list_(new QTreeWidget(this)), add_(new QPushButton(QStringLiteral("&Add"), this)),
      edit_(new QPushButton(QStringLiteral("&Edit"), this)),
      remove_(new QPushButton(QStringLiteral("&Remove"), this)),
      panel_(new QGroupBox(QStringLiteral("Transaction"), this)),
      description_(new QPlainTextEdit(panel_)), amount_(new QLineEdit(panel_)),
      weekLabel_(new QLabel(panel_)), paid_(new QCheckBox(QStringLiteral("Paid"), panel_)),
      deposit_(new QLineEdit(this)), teamPaid_(new QLabel(this)), teamUnpaid_(new QLabel(this)),
      prepayBalance_(new QLabel(this)), leaguePaid_(new QLabel(this)),
      leagueUnpaid_(new QLabel(this)), leagueTotal_(new QLabel(this)) {
    // Sets the session-wide message title; nothing in this file puts the previous title back.
    session_.MessageTitle = QString::fromLatin1(kMessageTitle);

    teams_->setObjectName(QStringLiteral("cmbTeams"));
    // Each item carries its team number (1..Teams) as data. ShowTeam finds items with findData and
    // the combo handler reads it back with itemData, so the team number never depends on the
    // item's position.
    for (int t = 1; t <= book_.Teams; ++t) {
        teams_->addItem(league_.TeamName(t).trimmed(), t);
    }
    SetHelpText(teams_, QStringLiteral("Select the team to enter transactions for"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Team:"), this));
    top->addWidget(teams_, 1);
    deposit_->setObjectName(QStringLiteral("txtDeposit"));
    deposit_->setValidator(AmountValidator(deposit_));
    SetHelpText(deposit_,
                QStringLiteral("Enter the total amount the owner prepaid for transactions"));
    top->addWidget(new QLabel(QStringLiteral("Prepay Deposit:"), this));
    top->addWidget(deposit_);
    Body()->addLayout(top);

    list_->setObjectName(QStringLiteral("lstTransactions"));
    list_->setColumnCount(4);
    list_->setHeaderLabels({QStringLiteral("Week"), QStringLiteral("Paid"),
                            QStringLiteral("Amount"), QStringLiteral("Description")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    SetHelpText(list_, QStringLiteral("Transactions of the selected team"));
    auto* commands = new QVBoxLayout;
    add_->setObjectName(QStringLiteral("cmdAdd"));
    edit_->setObjectName(QStringLiteral("cmdEdit"));
    remove_->setObjectName(QStringLiteral("cmdRemove"));
    SetHelpText(add_, QStringLiteral("Add a new transaction for this team"));
    SetHelpText(edit_, QStringLiteral("Edit the highlighted transaction"));
    SetHelpText(remove_, QStringLiteral("Delete the highlighted transaction"));
    commands->addWidget(add_);
    commands->addWidget(edit_);
    commands->addWidget(remove_);
    commands->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    middle->addLayout(commands);
    Body()->addLayout(middle, 1);

    BuildPanel();
    BuildTotals();
    // A typed deposit joins the book only when CommitDeposit runs, so OK is enabled on the first
    // keystroke; otherwise OK could stay disabled while an unsaved deposit sits in the box.
    ok_ = AddOkCancel([this] { return Save(); }, false);
    // A deposit being typed can be saved at once: OK takes it first.
    connect(deposit_, &QLineEdit::textEdited, ok_, [this] { ok_->setEnabled(true); });

    // ShowTeam sets the combo itself with filling_ raised, so this handler does nothing then and
    // does not commit or refill a second time. CommitDeposit runs while team_ still names the old
    // team, so the typed deposit goes to the team it was typed for. Index -1 (no item) is ignored.
    connect(teams_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) {
            CommitDeposit(); // the deposit typed for the team shown so far
            ShowTeam(teams_->itemData(index).toInt());
        }
    });
    // editingFinished fires on Enter and when the box loses focus, so leaving the box takes the
    // deposit into the book.
    connect(deposit_, &QLineEdit::editingFinished, this, [this] { CommitDeposit(); });
    connect(add_, &QPushButton::clicked, this, &TransactionScreen::AddCommand);
    connect(edit_, &QPushButton::clicked, this, &TransactionScreen::EditCommand);
    connect(remove_, &QPushButton::clicked, this, &TransactionScreen::RemoveCommand);
    // A double-click acts as Edit on the row it made current.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditCommand(); });

    // The requested team is kept within 1..Teams, so team 15 in a ten-team league opens team 10.
    // max(1, ...) keeps the clamp's upper bound from falling below its lower bound when the book
    // has no teams.
    ShowTeam(std::clamp(team, 1, std::max(1, book_.Teams)));
}

// Builds the edit panel, which starts hidden; PanelOk uses its visibility to tell whether an entry
// is being edited.
void TransactionScreen::BuildPanel() {
    panel_->setObjectName(QStringLiteral("fraEdit"));
    description_->setObjectName(QStringLiteral("txtDescription"));
    description_->setTabChangesFocus(true);
    SetHelpText(description_, QStringLiteral("Enter the description of the transaction"));
    // The file holds at most 254 characters of description.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = description_->toPlainText();
        // Typing or pasting past the limit keeps only the first MaxDescriptionLength characters.
        // The blocker stops setPlainText from re-entering this handler, and the cursor moves to
        // the end because setPlainText resets it.
        if (text.size() > MaxDescriptionLength) {
            const QSignalBlocker block(description_);
            description_->setPlainText(text.left(MaxDescriptionLength));
            description_->moveCursor(QTextCursor::End);
        }
    });
    amount_->setObjectName(QStringLiteral("txtAmount"));
    amount_->setValidator(AmountValidator(amount_));
    SetHelpText(amount_, QStringLiteral("Enter the amount of the transaction (negative for a "
                                        "credit)"));
    connect(amount_, &QLineEdit::editingFinished, this,
            [this] { amount_->setText(FormatTransactionAmount(TypedAmount(amount_->text()))); });
    weekLabel_->setObjectName(QStringLiteral("lblWeek"));
    paid_->setObjectName(QStringLiteral("chkPaid"));
    SetHelpText(paid_, QStringLiteral("Tick when the transaction has been paid"));
    auto* panelOk = new QPushButton(QStringLiteral("OK"), panel_);
    panelOk->setObjectName(QStringLiteral("cmdEditOK"));
    auto* panelCancel = new QPushButton(QStringLiteral("Cancel"), panel_);
    panelCancel->setObjectName(QStringLiteral("cmdEditCancel"));
    SetHelpText(panelOk, QStringLiteral("Keep this transaction in the list"));
    SetHelpText(panelCancel, QStringLiteral("Close the transaction without keeping changes"));
    connect(panelOk, &QPushButton::clicked, this, [this] { PanelOk(); });
    connect(panelCancel, &QPushButton::clicked, this, [this] { ClosePanel(); });

    auto* form = new QFormLayout;
    form->addRow(weekLabel_);
    form->addRow(QStringLiteral("Description:"), description_);
    form->addRow(QStringLiteral("Amount:"), amount_);
    form->addRow(QString(), paid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(panelOk);
    buttons->addWidget(panelCancel);
    auto* layout = new QVBoxLayout(panel_);
    layout->addLayout(form);
    layout->addLayout(buttons);
    panel_->setVisible(false);
    Body()->addWidget(panel_);
}

// Each totals label gets an object name and right alignment; the six labels then go into a Team
// Totals box and a League Totals box side by side.
void TransactionScreen::BuildTotals() {
    const std::pair<QLabel*, const char*> names[] = {{teamPaid_, "lblPaid"},
                                                     {teamUnpaid_, "lblUnpaid"},
                                                     {prepayBalance_, "lblPrepayBalance"},
                                                     {leaguePaid_, "lblLeaguePaid"},
                                                     {leagueUnpaid_, "lblLeagueUnpaid"},
                                                     {leagueTotal_, "lblLeagueTotal"}};
    for (const auto& [label, name] : names) {
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto* team = new QGroupBox(QStringLiteral("Team Totals"), this);
    auto* teamForm = new QFormLayout(team);
    teamForm->addRow(QStringLiteral("Paid:"), teamPaid_);
    teamForm->addRow(QStringLiteral("Unpaid:"), teamUnpaid_);
    teamForm->addRow(QStringLiteral("Prepay Balance:"), prepayBalance_);
    auto* all = new QGroupBox(QStringLiteral("League Totals"), this);
    auto* allForm = new QFormLayout(all);
    allForm->addRow(QStringLiteral("Paid:"), leaguePaid_);
    allForm->addRow(QStringLiteral("Unpaid:"), leagueUnpaid_);
    allForm->addRow(QStringLiteral("Total:"), leagueTotal_);
    auto* row = new QHBoxLayout;
    row->addWidget(team);
    row->addWidget(all);
    Body()->addLayout(row);
}

// Gives -1 when there is no current item or the current item is not selected. FillList clears the
// current item, so right after a refill nothing counts as highlighted. The index is a position in
// book_.ListOf(team_), because FillList adds rows in that order.
int TransactionScreen::HighlightedIndex() const {
    QTreeWidgetItem* item = list_->currentItem();
    return item && item->isSelected() ? list_->indexOfTopLevelItem(item) : -1;
}

// team_ is set before the list and deposit are refreshed because both read it. The deposit shown
// is the book's value for this team (Deposits index team - 1), which replaces whatever was typed;
// the combo handler has already committed that text.
void TransactionScreen::ShowTeam(int team) {
    team_ = team;
    filling_ = true;
    teams_->setCurrentIndex(teams_->findData(team));
    filling_ = false;
    deposit_->setText(FormatTransactionAmount(book_.Deposits[std::size_t(team - 1)]));
    FillList(-1);
}

// Rebuilds every row from the book, so a row's index is the transaction's index in ListOf(team_).
// A highlight outside 0..rows-1, such as -1, leaves no row current. The totals are refreshed on
// every refill.
void TransactionScreen::FillList(int highlight) {
    list_->clear();
    if (team_ >= 1 && team_ <= book_.Teams) {
        for (const CTransaction& t : book_.ListOf(team_)) {
            auto* item = new QTreeWidgetItem(list_);
            item->setText(0, QString::number(t.Week));
            item->setText(1, t.Paid ? QStringLiteral("Y") : QStringLiteral("N"));
            item->setText(2, FormatTransactionAmount(t.Amount));
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(3, ListDescription(t.Description));
        }
    }
    if (highlight >= 0 && highlight < list_->topLevelItemCount()) {
        list_->setCurrentItem(list_->topLevelItem(highlight));
    } else {
        list_->setCurrentItem(nullptr);
    }
    ShowTotals();
}

void TransactionScreen::ShowTotals() {
    // A team_ outside 1..Teams shows zero team totals. League totals always cover every team's
    // list.
    const TeamTotals team = team_ >= 1 && team_ <= book_.Teams ? book_.Totals(team_) : TeamTotals{};
    teamPaid_->setText(FormatMoneyCurrency(team.Paid));
    teamUnpaid_->setText(FormatMoneyCurrency(team.Unpaid));
    prepayBalance_->setText(FormatMoneyCurrency(team.PrepayBalance));
    const LeagueTotals all = LeagueTransactionTotals(book_.Lists, book_.Teams);
    leaguePaid_->setText(FormatMoneyCurrency(all.Paid));
    leagueUnpaid_->setText(FormatMoneyCurrency(all.Unpaid));
    leagueTotal_->setText(FormatMoneyCurrency(all.Total));
}

// Returns true with no team to commit to. The typed amount is rounded to cents and compared with
// the book. An unchanged value is only reformatted. A value SetPrepayDeposit refuses restores the
// old deposit, and OK falls back to the screen's changed state, which undoes the enable from
// textEdited. Returns false so Add and Save stop there. An accepted value marks the screen changed
// and refreshes totals, because the prepay balance depends on it.
bool TransactionScreen::CommitDeposit() {
    if (team_ < 1 || team_ > book_.Teams) {
        return true;
    }
    const int64_t current = book_.Deposits[std::size_t(team_ - 1)];
    const int64_t typed = RoundToCents(TypedAmount(deposit_->text()));
    if (typed != current) {
        if (!SetPrepayDeposit(Prompts(), book_, team_, typed)) {
            deposit_->setText(FormatTransactionAmount(current));
            ok_->setEnabled(IsChanged());
            return false;
        }
        MarkChanged();
        ShowTotals();
    }
    deposit_->setText(FormatTransactionAmount(typed));
    return true;
}

void TransactionScreen::OpenPanel(const CTransaction& transaction, int index) {
    // editing_ is a copy of the whole entry, so fields the panel does not show (such as Week)
    // survive into PanelOk. editIndex_ is -1 for a new entry, or the entry's position in the team
    // list.
    editing_ = transaction;
    editIndex_ = index;
    weekLabel_->setText(TransactionWeekLabel(league_.Options, transaction.Week));
    description_->setPlainText(transaction.Description);
    amount_->setText(FormatTransactionAmount(transaction.Amount));
    paid_->setChecked(transaction.Paid);
    SetPanelOpen(true);
    description_->setFocus();
}

// While the panel is open, all other controls are disabled, so the team, list and deposit cannot
// change under the entry being edited.
void TransactionScreen::SetPanelOpen(bool open) {
    panel_->setVisible(open);
    // While a transaction is edited, the list it goes into stays put.
    teams_->setEnabled(!open);
    list_->setEnabled(!open);
    add_->setEnabled(!open);
    edit_->setEnabled(!open);
    remove_->setEnabled(!open);
    deposit_->setEnabled(!open);
}

void TransactionScreen::ClosePanel() {
    SetPanelOpen(false);
    list_->setFocus();
}

// Returns true when no panel is open, so Save can call it every time. The entry starts from
// editing_ and takes only the panel's fields. The description is cut to the limit again as a
// guard. When CheckTransactionEntry refuses the entry, the panel stays open with its text and
// false stops Save. The checked entry may differ in Paid, so the box shows the value that was
// kept. PutTransaction returns the row the entry landed in, and the refill highlights that row.
bool TransactionScreen::PanelOk() {
    if (panel_->isHidden()) {
        return true;
    }
    CTransaction entry = editing_;
    entry.Team = int16_t(team_);
    entry.Description = description_->toPlainText().left(MaxDescriptionLength);
    entry.Amount = TypedAmount(amount_->text());
    entry.Paid = paid_->isChecked();
    const std::optional<CTransaction> checked =
        CheckTransactionEntry(Prompts(), entry, book_.Totals(team_).PrepayBalance);
    if (!checked) {
        return false;
    }
    paid_->setChecked(checked->Paid);
    const int at = PutTransaction(book_, team_, *checked, editIndex_);
    MarkChanged();
    ClosePanel();
    FillList(at);
    return true;
}

// The deposit is committed first, and a refused deposit stops Add, so the new entry is checked
// against a prepay balance that matches the deposit on screen.
void TransactionScreen::AddCommand() {
    if (CommitDeposit()) {
        OpenPanel(NewTransactionEntry(league_.Options, team_), -1);
    }
}

void TransactionScreen::EditCommand() {
    const int index = HighlightedIndex();
    // HighlightedIndex may be -1; TransactionToEdit decides what to tell the user then, and an
    // empty result opens no panel.
    if (std::optional<CTransaction> t = TransactionToEdit(Prompts(), book_, team_, index)) {
        OpenPanel(*t, index);
    }
}

void TransactionScreen::RemoveCommand() {
    // Only a removal the core confirms marks the screen changed; the refill leaves no row
    // highlighted, since the old index may no longer exist.
    if (RemoveTransaction(Prompts(), book_, team_, HighlightedIndex())) {
        MarkChanged();
        FillList(-1);
    }
}

// The order matters. The open panel's entry goes into the book first, then the typed deposit, and
// only then is the file rewritten. A failure at any step keeps the screen open with the changed
// flag still set.
bool TransactionScreen::Save() {
    if (!PanelOk() || !CommitDeposit()) {
        return false;
    }
    if (!UpdateTransFile(league_, book_)) {
        return false;
    }
    MarkChanged(false);
    return true;
}

// Before asking, a pending deposit and a non-blank entry in the open panel are counted as changes.
// An entry whose description is only whitespace is not counted. The save question defaults to No.
void TransactionScreen::closeEvent(QCloseEvent* event) {
    if (!WasSaved()) {
        CommitDeposit(); // a deposit typed just before closing counts as a change
        // So does an entry typed into the open panel but not yet taken.
        if (panel_->isVisible() && !description_->toPlainText().trimmed().isEmpty()) {
            MarkChanged();
        }
    }
    if (!WasSaved() && IsChanged()) {
        Message question{QString::fromLatin1(SaveTransactionsQuestion),
                         QString::fromLatin1(kMessageTitle),
                         MessageIcon::Question,
                         MessageButtons::YesNoCancel,
                         Answer::No,
                         {}};
        switch (Prompts().Ask(question)) {
        case Answer::Yes:
            // A failed save ignores the close, so the unsaved book stays on screen.
            if (!Save()) {
                event->ignore();
                return;
            }
            break;
        case Answer::No:
            // Clears the changed flag so that closing goes ahead and the changes are dropped.
            MarkChanged(false);
            break;
        // Cancel, or any answer other than Yes or No, keeps the screen open.
        default:
            event->ignore();
            return;
        }
    }
    FullScreen::closeEvent(event);
}

} // namespace kvl
