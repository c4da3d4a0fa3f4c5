#pragma once

#include "league/options_checks.h"
#include "platform/ui/full_screen.h"

#include <array>
#include <functional>
#include <map>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace kvl {

class League;
class Session;

// League Options: the four tabs of the open league's options. Every field is
// checked when it is left and stored in the league's options at once; OK runs
// the closing checks and writes records 17-19; Cancel after a change reads
// them again.
class OptionsScreen : public FullScreen {
    Q_OBJECT
public:
    OptionsScreen(Session& session, League& league, OptionsTab tab = OptionsTab::League,
                  bool newLeague = false, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    // OK: true when the options were written and the screen closes.
    bool Ok();

    // Realignment and division assignment dialogs, when the program has them.
    std::function<void(League&)> OpenRealign;
    std::function<void(League&)> OpenDivisions;

protected:
    void DiscardChanges() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildLeagueTab();
    QWidget* BuildRosterTab();
    QWidget* BuildDraftTab();
    QWidget* BuildFtpTab();
    void Fill();
    void Changed();

    QLineEdit* Text(const QString& name, int maxLength, QWidget* parent);
    QCheckBox* Check(const QString& name, const QString& caption, QWidget* parent,
                     std::function<void(bool)> onToggle);
    // A group of choices named name0, name1, ...; `onChoose` gets the index.
    std::vector<QRadioButton*> Choices(const QString& name, const QStringList& captions,
                                       QWidget* parent, std::function<void(int)> onChoose);
    // Runs `check` when the field is left: a message refuses the value (the
    // field keeps the focus on its tab), nothing stores it.
    void OnLeave(QLineEdit* field, OptionsTab tab,
                 std::function<std::optional<QString>(const QString&)> check);
    void Refuse(QWidget* field, OptionsTab tab, const QString& message);
    // Runs the check of the field that has the focus (before OK and before a
    // tab change). False when it refused the value.
    bool CheckFocusedField();
    void FocusNamed(OptionsTab tab, const QString& focus);

    void TeamsChanged(int teams);
    void DivisionsChosen(int choice, bool opening);
    void StandingsChosen(int choice, bool opening);
    void RefreshWeekLabel();
    void RefreshDraftTeams();
    void EnableTightEndRow();

    Session& session_;
    League& league_;
    OptionsScreenState state_;
    bool filling_ = false;
    bool closing_ = false;
    int shownTab_ = 0;
    QTabWidget* tabs_;
    struct FieldCheck {
        OptionsTab Tab;
        std::function<std::optional<QString>(const QString&)> Check;
    };
    std::map<QLineEdit*, FieldCheck> checks_;

    QLineEdit* leagueName_ = nullptr;
    QLineEdit* teams_ = nullptr;
    QLineEdit* regularWeeks_ = nullptr;
    QScrollBar* week_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    QLineEdit* startWeek_ = nullptr;
    QLineEdit* transactionAmount_ = nullptr;
    std::vector<QRadioButton*> divisions_;
    std::array<QLineEdit*, 4> divisionNames_{};
    QPushButton* customize_ = nullptr;
    QGroupBox* divisionFrame_ = nullptr;
    std::vector<QRadioButton*> statsEntry_;
    QCheckBox* fantasyPlayersOnly_ = nullptr;
    std::vector<QRadioButton*> standings_;
    QCheckBox* autoCalcLine_ = nullptr;
    QCheckBox* doubleHeaders_ = nullptr;
    QCheckBox* sameLineup_ = nullptr;
    QGroupBox* secondaryFrame_ = nullptr;
    std::vector<QRadioButton*> secondary_;
    QGroupBox* tieBreakerFrame_ = nullptr;
    std::vector<QRadioButton*> tieBreaker_;
    std::vector<QRadioButton*> reservePoints_;
    QCheckBox* autoGenerate_ = nullptr;
    QCheckBox* salaryCap_ = nullptr;
    QLineEdit* salaryCapAmount_ = nullptr;

    std::array<QCheckBox*, 9> rosterChecks_{};
    std::vector<QRadioButton*> rollover_;
    QCheckBox* rolloverNew_ = nullptr;
    std::vector<QRadioButton*> duplicates_;
    QLineEdit* duplicateMax_ = nullptr;
    std::array<QLineEdit*, 12> minimum_{};
    std::array<QLineEdit*, 11> maximum_{};
    QLineEdit* starterTotal_ = nullptr;
    QCheckBox* allowInvalid_ = nullptr;

    std::vector<QRadioButton*> draftType_;
    QListWidget* draftTeams_ = nullptr;
    QGroupBox* regularFrame_ = nullptr;
    QGroupBox* auctionFrame_ = nullptr;
    QLineEdit* draftRounds_ = nullptr;
    QLineEdit* draftHours_ = nullptr;
    QLineEdit* draftMinutes_ = nullptr;
    QLineEdit* draftSeconds_ = nullptr;
    std::vector<QRadioButton*> draftMethod_;
    QLineEdit* auctionFunds_ = nullptr;
    QLineEdit* auctionMinBid_ = nullptr;
    QLineEdit* auctionPlayers_ = nullptr;

    QLineEdit* exportFolder_ = nullptr;
    QCheckBox* lineupLinkPage_ = nullptr;
    QLineEdit* returnLinkUrl_ = nullptr;
    QLineEdit* returnLinkName_ = nullptr;
    QLineEdit* ftpSite_ = nullptr;
    QLineEdit* startupFolder_ = nullptr;
    QLineEdit* ftpUser_ = nullptr;
    QLineEdit* ftpPassword_ = nullptr;
    QLineEdit* ftpProxy_ = nullptr;
};

} // namespace kvl
