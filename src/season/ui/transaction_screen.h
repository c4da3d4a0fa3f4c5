#pragma once

#include "platform/ui/full_screen.h"
#include "season/transactions.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kvl {

class League;
class Session;

// Transaction Entry: every team's transactions and prepay deposit, one team
// shown at a time (cmbTeams). OK rewrites the transaction file and every
// deposit.
class TransactionScreen : public FullScreen {
    Q_OBJECT
public:
    // Opens on `team` (1..N). Null when the transaction file or a team's
    // deposit could not be read (already reported).
    static TransactionScreen* Create(Session& session, League& league, int team,
                                     QWidget* parent = nullptr);

    int Team() const { return team_; }
    const TransactionBook& Book() const { return book_; }

protected:
    // Unsaved changes ask whether to save them first: Yes saves, No
    // discards, Cancel stays.
    void closeEvent(QCloseEvent* event) override;

private:
    TransactionScreen(Session& session, League& league, TransactionBook book, int team,
                      QWidget* parent);
    void BuildPanel();
    void BuildTotals();

    void ShowTeam(int team);
    void FillList(int highlight);
    void ShowTotals();
    int HighlightedIndex() const;
    // Takes the typed deposit into the book; a refused one is put back.
    bool CommitDeposit();

    void AddCommand();
    void EditCommand();
    void RemoveCommand();
    void OpenPanel(const CTransaction& transaction, int index);
    void SetPanelOpen(bool open);
    void ClosePanel();
    // The edit panel's OK; true when nothing is being edited or the entry
    // went into the list.
    bool PanelOk();
    bool Save();

    Session& session_;
    League& league_;
    TransactionBook book_;
    int team_ = 1;
    bool filling_ = false;
    CTransaction editing_;
    int editIndex_ = -1;

    QComboBox* teams_;
    QTreeWidget* list_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* remove_;
    QGroupBox* panel_;
    QPlainTextEdit* description_;
    QLineEdit* amount_;
    QLabel* weekLabel_;
    QCheckBox* paid_;
    QLineEdit* deposit_;
    QAbstractButton* ok_ = nullptr;
    QLabel* teamPaid_;
    QLabel* teamUnpaid_;
    QLabel* prepayBalance_;
    QLabel* leaguePaid_;
    QLabel* leagueUnpaid_;
    QLabel* leagueTotal_;
};

} // namespace kvl
