/*
 * Provides three league dialogs: clearing the league for a new season, realigning team numbers by
 * drag and drop, and assigning teams to divisions. Each sets the session's message title while
 * open and restores the previous one afterwards. The clear dialog hands the checked choices to
 * ClearLeague and closes only when it succeeds. The realign dialog edits order_, where order_[p -
 * 1] is the team number shown at position p, through swaps or a random order; Realign writes it
 * only on OK after a change. The division dialog writes Options.TeamDivision only when
 * DivisionsAreValid accepts the chosen assignment.
 */
#include "league/ui/league_dialogs.h"

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "program/session.h"

#include <QButtonGroup>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvl {
namespace {

// The dragged label's position travels as decimal text under this MIME format.
const char* const kPositionMime = "application/x-korvella-position";
// Marks the position labels, so the event filter can tell them from any other watched object.
const char* const kPositionProperty = "kvlPosition";
// Sixteen position labels and division columns are always built; slots beyond the team count are
// disabled or hidden.
constexpr int kMaxSlots = 16;

int TeamsOf(const League& league) {
    return std::clamp<int>(league.Options.NumberOfTeams, 0, kMaxSlots);
}

QLabel* Wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ClearLeagueDialog::ClearLeagueDialog(Session& session, League& league, QWidget* parent)
    : QDialog(parent), session_(session), league_(league), previousTitle_(session.MessageTitle) {
    setObjectName(QStringLiteral("ClearLeague"));
    setWindowTitle(QStringLiteral("Clear For New Season  (") + league.Options.LeagueName.trimmed() +
                   u')');
    session_.MessageTitle = QStringLiteral("Clear For New Season");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(
        QStringLiteral("Regardless of option selected below, the current week will be set to 1 and "
                       "all statistics such as points scored, scored against, wins, losses, ties, "
                       "etc. will be reset to 0 for the current league. If using multiple leagues, "
                       "this function has to be performed for each league separately."),
        this));
    layout->addWidget(
        Wrapped(QStringLiteral(
                    "NOTE: To clear NFL player information, it depends on whether you have any "
                    "keeper leagues or not. If you do have a keeper league, you should use Reset "
                    "NFL Player File, which will reset player stats to 0, then you should use "
                    "the Refresh NFL Player File which will update the file with new players and "
                    "player team changes."),
                this));
    layout->addWidget(Wrapped(
        QStringLiteral("If you do not have ANY keeper leagues, then you should use the Load NFL "
                       "Player File, which will assure that you have the most current player "
                       "information, and all stats will be initialized."),
        this));
    // Button i is later turned into ClearChoice(i), so the order of these captions must follow the
    // order of that enum.
    const QString clearCaptions[3] = {
        QStringLiteral("Keeper League - retain team names and rosters"),
        QStringLiteral("Retain team names only, clear rosters"),
        QStringLiteral("Clear both team names and rosters")};
    auto* clearBox = new QGroupBox(this);
    auto* clearLayout = new QVBoxLayout(clearBox);
    for (int i = 0; i < 3; ++i) {
        clearChoice_[std::size_t(i)] = new QRadioButton(clearCaptions[i], clearBox);
        clearChoice_[std::size_t(i)]->setObjectName(QStringLiteral("optClear%1").arg(i));
        clearLayout->addWidget(clearChoice_[std::size_t(i)]);
    }
    clearChoice_[1]->setChecked(true);
    auto* rolloverBox = new QGroupBox(QStringLiteral("Bye Week Rollover Option"), this);
    auto* rolloverLayout = new QVBoxLayout(rolloverBox);
    const QString rolloverCaptions[2] = {
        QStringLiteral("Set rollover option for all players to N"),
        QStringLiteral("Set rollover option for all players to Y")};
    for (int i = 0; i < 2; ++i) {
        rolloverChoice_[std::size_t(i)] = new QRadioButton(rolloverCaptions[i], rolloverBox);
        rolloverChoice_[std::size_t(i)]->setObjectName(QStringLiteral("optRollover%1").arg(i));
        rolloverLayout->addWidget(rolloverChoice_[std::size_t(i)]);
    }
    rolloverChoice_[0]->setChecked(true);
    // With rollover off, the box is disabled, but its default N stays checked, so Clear passes
    // false.
    rolloverBox->setEnabled(league.Options.RolloverOption != 0);
    layout->addWidget(clearBox);
    layout->addWidget(rolloverBox);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With no auto-default button, Enter reaches keyPressEvent instead of clicking OK.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &ClearLeagueDialog::Clear);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires on accept and on reject, so the title comes back however the dialog closes.
    connect(this, &QDialog::finished, this, [this] { session_.MessageTitle = previousTitle_; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void ClearLeagueDialog::keyPressEvent(QKeyEvent* event) {
    // Enter clicks the focused button. Otherwise, EnterKeyMode 1 runs Clear, and any other mode
    // moves focus on like Tab.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else if (session_.Settings.EnterKeyMode == 1) {
            Clear();
        } else {
            focusNextChild();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void ClearLeagueDialog::Clear() {
    // The last checked button wins; KeepNames stays only when none is checked.
    ClearChoice choice = ClearChoice::KeepNames;
    for (int i = 0; i < 3; ++i) {
        if (clearChoice_[std::size_t(i)]->isChecked()) {
            choice = ClearChoice(i);
        }
    }
    // The dialog stays open when ClearLeague fails.
    if (ClearLeague(league_, choice, rolloverChoice_[1]->isChecked())) {
        cleared_ = true;
        accept();
    }
}

RealignDialog::RealignDialog(Session& session, League& league, QWidget* parent,
                             bool fromOptionsScreen)
    : QDialog(parent), session_(session), league_(league),
      ok_(new QPushButton(QStringLiteral("OK"), this)), previousTitle_(session.MessageTitle),
      fromOptionsScreen_(fromOptionsScreen) {
    setObjectName(QStringLiteral("Realign"));
    setWindowTitle(QStringLiteral("Realign Teams  (") + league.Options.LeagueName.trimmed() + u')');
    session_.MessageTitle = QStringLiteral("Realign Teams");
    const int teams = TeamsOf(league);
    // Starts as the identity: position p shows team p.
    for (int p = 1; p <= teams; ++p) {
        order_.push_back(p);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Drag and drop team names to desired team number positions."), this));
    auto* grid = new QGridLayout;
    // Positions 1-8 fill the first pair of grid columns and 9-16 the second; position 11 goes in
    // row 2, number at column 2, label at column 3.
    for (int p = 1; p <= kMaxSlots; ++p) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblPosition%1").arg(p));
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::Panel);
        label->setProperty(kPositionProperty, p);
        label->setAcceptDrops(true);
        label->installEventFilter(this);
        // The event filter ignores disabled labels, so positions past the team count can neither
        // start nor take a drop.
        label->setEnabled(p <= teams);
        positions_[std::size_t(p - 1)] = label;
        grid->addWidget(new QLabel(QStringLiteral("%1.").arg(p), this), (p - 1) % 8,
                        ((p - 1) / 8) * 2);
        grid->addWidget(label, (p - 1) % 8, ((p - 1) / 8) * 2 + 1);
    }
    layout->addLayout(grid);
    // One line lists each division's slots, as "Teams in Division 1: 1, 3   ", because each number
    // carries a leading space and the numbers are joined by commas.
    if (league.Options.DivisionCount > 0) {
        QString line;
        for (int d = 1; d <= league.Options.DivisionCount; ++d) {
            QStringList slots;
            for (int p = 1; p <= teams; ++p) {
                if (league.Options.TeamDivision[std::size_t(p - 1)] == d) {
                    slots << QStringLiteral(" %1").arg(p);
                }
            }
            line += QStringLiteral("Teams in Division %1:").arg(d) + slots.join(u',') +
                    QStringLiteral("   ");
        }
        auto* divisions = new QLabel(line, this);
        divisions->setObjectName(QStringLiteral("lblDivisions"));
        layout->addWidget(divisions);
    }
    auto* random = new QPushButton(QStringLiteral("Randomly Assign Team Numbers"), this);
    random->setObjectName(QStringLiteral("cmdRandom"));
    connect(random, &QPushButton::clicked, this, &RealignDialog::RandomlyAssign);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    // OK stays disabled until a swap or random assignment changes the order.
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (Save()) {
            accept();
        }
    });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &RealignDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(random);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ShowPositions();

    const QString first = league.TeamName(1).trimmed();
    // A blank first name, or one starting with "Team #", is taken as a sign that the team names
    // were never set up.
    if (first.isEmpty() || first.startsWith(QStringLiteral("Team #"))) {
        session_.Prompts().Show(
            QStringLiteral("Warning - Team names not set up!  You should first set up "
                           "all team names using Team Maintenance before using "
                           "Realign Teams."),
            session_.MessageTitle, MessageIcon::Information);
    }
    if (league.Options.DivisionCount == 0) {
        session_.Prompts().Show(
            QStringLiteral("This league is not using divisions, so this function has no "
                           "real meaning except for the order which teams will appear in "
                           "selection lists."),
            session_.MessageTitle, MessageIcon::Information);
    }
}

RealignDialog::~RealignDialog() {
    session_.MessageTitle = previousTitle_;
}

void RealignDialog::ShowPositions() {
    for (int p = 1; p <= kMaxSlots; ++p) {
        // Positions past order_'s size are blanked.
        const bool used = p <= int(order_.size());
        positions_[std::size_t(p - 1)]->setText(
            used ? league_.TeamName(order_[std::size_t(p - 1)]).trimmed() : QString());
    }
}

void RealignDialog::Swap(int from, int to) {
    const int n = int(order_.size());
    // Drops on the same label and positions outside 1 to n are ignored; drag data that is not a
    // number converts to 0 and is ignored too.
    if (from == to || from < 1 || to < 1 || from > n || to > n) {
        return;
    }
    std::swap(order_[std::size_t(from - 1)], order_[std::size_t(to - 1)]);
    changed_ = true;
    ok_->setEnabled(true);
    ShowPositions();
}

void RealignDialog::RandomlyAssign() {
    // Replaces the whole order with one from the session's random service; the team count stays
    // the same.
    order_ = RandomTeamOrder(int(order_.size()), session_.Svc().Random);
    changed_ = true;
    ok_->setEnabled(true);
    ShowPositions();
}

bool RealignDialog::Save() {
    // Nothing to write, so OK simply closes.
    if (!changed_) {
        return true;
    }
    if (!Realign(league_, order_)) {
        return false;
    }
    session_.DataChanged = true;
    // Re-reads what Realign changed: only the team names when called from the options screen,
    // otherwise the league options.
    if (fromOptionsScreen_) {
        league_.ReadTeamNames();
    } else {
        league_.ReadLeagueOptions();
    }
    changed_ = false;
    return true;
}

void RealignDialog::reject() {
    // Escape and the window's close button also arrive here, so unsaved swaps are never discarded
    // without the question.
    if (changed_ &&
        !session_.Prompts().Confirm(QStringLiteral("Are you sure you wish to discard changes?"),
                                    session_.MessageTitle, true)) {
        return;
    }
    QDialog::reject();
}

bool RealignDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // Unmarked or disabled labels get the default handling.
    if (!label || !label->property(kPositionProperty).isValid() || !label->isEnabled()) {
        return QDialog::eventFilter(watched, event);
    }
    const int position = label->property(kPositionProperty).toInt();
    switch (event->type()) {
    // A press starts the drag at once, with no drag distance. exec blocks until the drop or the
    // abort; the label owns the QDrag.
    case QEvent::MouseButtonPress: {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kPositionMime), QByteArray::number(position));
        auto* drag = new QDrag(label);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Only a drag carrying a position is accepted, and without that acceptance the label never
        // receives the Drop.
        if (enter->mimeData()->hasFormat(QString::fromLatin1(kPositionMime))) {
            enter->acceptProposedAction();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The source position comes from the drag data and the target is this label, so dragging 3
        // onto 7 swaps the teams shown at positions 3 and 7.
        Swap(drop->mimeData()->data(QString::fromLatin1(kPositionMime)).toInt(), position);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

DivisionDialog::DivisionDialog(Session& session, League& league, QWidget* parent)
    : QDialog(parent), session_(session), league_(league), previousTitle_(session.MessageTitle) {
    setObjectName(QStringLiteral("Division"));
    setWindowTitle(QStringLiteral("Division Alignment  (") + league.Options.LeagueName.trimmed() +
                   u')');
    session_.MessageTitle = QStringLiteral("Division Alignment");
    const int teams = TeamsOf(league);
    // Four division rows are always built; rows beyond the clamped count are hidden.
    const int divisions = std::clamp<int>(league.Options.DivisionCount, 0, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Wrapped(
        QStringLiteral(
            "Each team must be assigned to a division. Assign a team to a specific division "
            "by clicking on the team's button in the appropriate divsion row."),
        this));
    auto* grid = new QGridLayout;
    for (int d = 1; d <= 4; ++d) {
        auto* label = new QLabel(QStringLiteral("Division %1").arg(d), this);
        label->setVisible(d <= divisions);
        grid->addWidget(label, d, 0);
    }
    for (int slot = 1; slot <= kMaxSlots; ++slot) {
        auto* heading = new QLabel(QStringLiteral("%1.").arg(slot), this);
        heading->setVisible(slot <= teams);
        grid->addWidget(heading, 0, slot);
        auto* group = new QButtonGroup(this);
        columns_[std::size_t(slot - 1)] = group;
        // Read for all 16 slots, including hidden ones, so every column has a checked button.
        const int current = league.Options.TeamDivision[std::size_t(slot - 1)];
        for (int d = 1; d <= 4; ++d) {
            auto* choice = new QRadioButton(this);
            choice->setObjectName(QStringLiteral("optDivision%1_%2").arg(d).arg(slot));
            choice->setVisible(slot <= teams && d <= divisions);
            group->addButton(choice, d);
            grid->addWidget(choice, d, slot);
        }
        // A stored value outside 2 to 4 (0, 1 or anything else) checks division 1.
        group->button(current >= 2 && current <= 4 ? current : 1)->setChecked(true);
    }
    layout->addLayout(grid);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

DivisionDialog::~DivisionDialog() {
    session_.MessageTitle = previousTitle_;
}

int DivisionDialog::Chosen(int slot) const {
    // A slot outside 1 to 16 answers 0.
    return slot >= 1 && slot <= kMaxSlots ? columns_[std::size_t(slot - 1)]->checkedId() : 0;
}

void DivisionDialog::Choose(int slot, int division) {
    // Out-of-range slots or divisions are ignored rather than indexing past the columns or
    // buttons.
    if (slot >= 1 && slot <= kMaxSlots && division >= 1 && division <= 4) {
        columns_[std::size_t(slot - 1)]->button(division)->setChecked(true);
    }
}

bool DivisionDialog::Accept() {
    const int teams = TeamsOf(league_);
    std::vector<int> assignment;
    // Only the first `teams` slots are checked and written; hidden columns leave their stored
    // values alone.
    for (int slot = 1; slot <= teams; ++slot) {
        assignment.push_back(Chosen(slot));
    }
    if (!DivisionsAreValid(assignment, league_.Options.DivisionCount)) {
        const Answer answer = session_.Prompts().Ask(
            Message{QStringLiteral("Each division must contain at least 2 teams!"),
                    QStringLiteral("Divisions"),
                    MessageIcon::Warning,
                    MessageButtons::OkCancel,
                    std::nullopt,
                    {}});
        // Cancel closes without writing; OK on the warning keeps the dialog open for corrections.
        if (answer == Answer::Cancel) {
            reject(); // the previous assignment stays
        }
        return false;
    }
    // Only the in-memory options change here; saving them to the file is left to the caller.
    for (int slot = 1; slot <= teams; ++slot) {
        league_.Options.TeamDivision[std::size_t(slot - 1)] =
            int16_t(assignment[std::size_t(slot - 1)]);
    }
    accept();
    return true;
}

} // namespace kvl
