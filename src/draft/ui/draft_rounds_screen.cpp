/*
 * Edits the league's draft order one round at a time: the scroll bar chooses the round, and each
 * visible combo box holds the team that owns that pick. A change in a box is written straight into
 * league_.Draft and marks the screen changed, while ShowRound refills the boxes from the record
 * with filling_ set so that its own changes are not written back. The three buttons change the
 * record through draft-round helpers and then redisplay the round. OK runs Save, which checks the
 * rounds before writing record 19; DiscardChanges reloads that record to drop the edits already
 * made in memory.
 */
#include "draft/ui/draft_rounds_screen.h"

#include "draft/draft_rounds.h"
#include "league/league.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace kvl {

// Teams and rounds are clamped to at least 1 and at most the record's capacity, so the scroll bar
// range and the count of shown boxes are never empty; a league with NumberOfTeams 0 still shows
// one pick box.
DraftRoundsScreen::DraftRoundsScreen(Session& session, League& league, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("DraftRounds"),
                 QStringLiteral("View/Modify Draft Rounds (") +
                     league.Options.LeagueName.trimmed() + u')',
                 parent),
      session_(session), league_(league),
      teams_(std::clamp<int>(league.Options.NumberOfTeams, 1, DraftRecord::Picks)),
      rounds_(std::clamp<int>(league.Options.DraftRounds, 1, DraftRecord::Rounds)),
      round_(new QScrollBar(Qt::Horizontal, this)), roundLabel_(new QLabel(this)),
      reversePrior_(new QPushButton(QStringLiteral("&Reverse Prior Round"), this)) {
    session.MessageTitle = QString::fromLatin1(DraftRoundsTitle);
    round_->setObjectName(QStringLiteral("scrlRound"));
    round_->setRange(1, rounds_);
    roundLabel_->setObjectName(QStringLiteral("lblRound"));
    Body()->addWidget(roundLabel_);
    Body()->addWidget(round_);
    auto* grid = new QGridLayout;
    // A box is built for every pick slot of the record, but only the first teams_ are shown; pick
    // index p goes to row p % 8 and column pair p / 8, so index 10 lands in row 2, columns 2 and
    // 3.
    for (int p = 0; p < DraftRecord::Picks; ++p) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cboPick%1").arg(p));
        // The blank first entry carries 0 for "no owner"; ShowRound falls back to it when the
        // stored owner matches no listed team.
        box->addItem(QString(), 0);
        for (int t = 1; t <= teams_; ++t) {
            box->addItem(league.TeamName(t).trimmed(), t);
        }
        auto* label = new QLabel(QStringLiteral("%1.").arg(p + 1), this);
        label->setVisible(p < teams_);
        box->setVisible(p < teams_);
        grid->addWidget(label, p % 8, (p / 8) * 2);
        grid->addWidget(box, p % 8, (p / 8) * 2 + 1);
        picks_[std::size_t(p)] = box;
        // The round is read from the scroll bar when the box changes, so the edit goes to
        // whichever round is shown; filling_ keeps ShowRound's own refills from being stored as
        // edits.
        connect(box, &QComboBox::currentIndexChanged, this, [this, p, box] {
            if (filling_) {
                return;
            }
            league_.Draft.SetDraft(round_->value(), p + 1, DraftRecord::Owner,
                                   box->currentData().toInt());
            MarkChanged();
        });
    }
    Body()->addLayout(grid);
    auto* autoCalc = new QPushButton(QStringLiteral("&Auto Calculate"), this);
    autoCalc->setObjectName(QStringLiteral("cmdAutoCalc"));
    SetHelpText(autoCalc, QStringLiteral("Auto calculates remaining rounds based on the current "
                                         "round"));
    reversePrior_->setObjectName(QStringLiteral("cmdReversePrior"));
    SetHelpText(reversePrior_, QStringLiteral("Set the picks for the current round as the "
                                              "reverse of the previous round"));
    auto* clear = new QPushButton(QStringLiteral("&Clear Round"), this);
    clear->setObjectName(QStringLiteral("cmdClearRound"));
    SetHelpText(clear, QStringLiteral("Clears all picks for the current round"));
    connect(autoCalc, &QPushButton::clicked, this, [this] {
        // The screen is marked changed and redrawn only when the helper reports that it altered
        // the record.
        if (AutoCalculateRounds(league_.Draft, teams_, rounds_, Prompts())) {
            MarkChanged();
            ShowRound(round_->value());
        }
    });
    connect(reversePrior_, &QPushButton::clicked, this, [this] {
        if (ReversePriorRound(league_.Draft, teams_, round_->value())) {
            MarkChanged();
            ShowRound(round_->value());
        }
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // Clearing marks the screen changed even when the round was already empty.
        ClearRound(league_.Draft, teams_, round_->value());
        MarkChanged();
        ShowRound(round_->value());
    });
    auto* row = new QHBoxLayout;
    row->addWidget(autoCalc);
    row->addWidget(reversePrior_);
    row->addWidget(clear);
    row->addStretch();
    Body()->addLayout(row);
    Body()->addStretch();
    connect(round_, &QScrollBar::valueChanged, this, &DraftRoundsScreen::ShowRound);
    AddOkCancel([this] { return Save(); }, true);
    ShowRound(1);
}

void DraftRoundsScreen::ShowRound(int round) {
    filling_ = true;
    // Moving the bar here lets the buttons and a failed Save jump to a round; when the call comes
    // from the bar itself the value is unchanged, so no second valueChanged follows.
    round_->setValue(round);
    roundLabel_->setText(QStringLiteral("Round # ") + Str(int64_t(round)));
    // Round 1 has no prior round to reverse.
    reversePrior_->setEnabled(round > 1);
    for (int p = 0; p < teams_; ++p) {
        const int owner = league_.Draft.Draft(round, p + 1, DraftRecord::Owner);
        QComboBox* box = picks_[std::size_t(p)];
        const int index = box->findData(owner);
        box->setCurrentIndex(index < 0 ? 0 : index);
    }
    filling_ = false;
}

// Unchanged screens close without checks; when CheckDraftRounds names a round to stay on, that
// round is shown and the screen stays open, as it also does when writing record 19 fails.
bool DraftRoundsScreen::Save() {
    if (!IsChanged()) {
        return true;
    }
    if (const std::optional<int> stay = CheckDraftRounds(league_.Draft, league_, Prompts())) {
        ShowRound(*stay);
        return false;
    }
    if (!league_.PutRecord(19)) {
        return false;
    }
    session_.DataChanged = true;
    return true;
}

// Edits went straight into league_.Draft, so rereading record 19 is what throws them away.
void DraftRoundsScreen::DiscardChanges() {
    league_.GetRecord(19);
}

} // namespace kvl
