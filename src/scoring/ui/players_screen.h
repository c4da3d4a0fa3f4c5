#pragma once

#include "league/team_rosters.h"
#include "nfl/player_record.h"
#include "platform/progress.h"
#include "platform/ui/full_screen.h"
#include "scoring/stat_boxes.h"

#include <QPointer>

#include <array>
#include <map>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTreeWidget;

namespace kvl {

class League;
class PlayerFile;
class Session;

// NFL Player Maintenance: the list of the player file, and the player frame
// in which one player's details and any week's statistics are edited. In
// the view-only mode (for one player, from Team Maintenance) nothing can be
// changed and Cancel closes the screen.
class PlayersScreen : public FullScreen {
    Q_OBJECT
public:
    // `league` is null when no league is open; `viewKey` set opens the
    // view-only mode on that player. `listProgress` shows how far filling
    // the list is.
    PlayersScreen(Session& session, PlayerFile& players, League* league,
                  std::optional<QString> viewKey = std::nullopt,
                  Progress::Callback listProgress = {}, QWidget* parent = nullptr);

    bool FrameShown() const;
    bool ViewOnly() const { return viewOnly_; }
    // The shown player as edited so far.
    const PlayerRecord& Shown() const { return shown_; }
    int ShownWeek() const;

    // The buttons' commands.
    void OkCommand();
    void CancelCommand();
    void AddCommand();
    void DeleteCommand();
    // Shows the player of a record key in the frame; false when he could
    // not be read (said why).
    bool ShowPlayer(const QString& recordKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildList();
    void BuildFrame();
    QWidget* BuildStatFrame(StatFrame frame);
    void FillList(const Progress::Callback& progress);
    void Search(const QString& text);
    QString SelectedKey() const;
    void ShowList();
    void FillFrame();
    // Cancel leaves the player frame empty.
    void ClearFrame();
    void FillWeek();
    void FillPlays();
    void FillPositionCombo();
    void TeamChosen();
    void PositionChosen();
    void WeekMoved(int week);
    void ShowFrameOf(StatFrame frame);
    // The checks of the boxes when they are left; false keeps the cursor.
    bool CommitId();
    bool CommitName();
    bool CommitSalary();
    bool CommitStat(QLineEdit* box, const StatBox& rule);
    bool CommitMisc();
    bool CommitPlay(int index);
    // Every box of the frame, as OK and a move of the week need them.
    bool CommitAll();
    bool Refuse(QLineEdit* box, const QString& text, const QString& title, MessageIcon icon);
    // The cursor back to the box refused last.
    void FocusRefused();
    void UpdateChanged();
    bool Dirty() const;
    bool SaveShown();
    void UpdateListRow(const QString& key);

    Session& session_;
    PlayerFile& players_;
    League* league_;
    bool viewOnly_ = false;
    std::optional<RosterLines> rosters_;

    QStackedWidget* pages_;
    QLineEdit* search_;
    QTreeWidget* list_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* ok_;
    QPushButton* cancel_;

    QGroupBox* playerFrame_;
    QLineEdit* id_;
    QLineEdit* name_;
    QLineEdit* salary_;
    QCheckBox* injured_;
    QComboBox* team_;
    QComboBox* position_;
    QLabel* bye_;
    QLabel* onTeams_;
    QScrollBar* week_;
    QLabel* weekLabel_;
    QLabel* opponent_;
    QStackedWidget* statFrames_;
    std::map<StatFrame, int> framePages_;
    // Each statistic box with its rule.
    std::vector<std::pair<QLineEdit*, const StatBox*>> statBoxes_;
    QLineEdit* defenseTotal_ = nullptr;
    std::array<QRadioButton*, 3> coach_{};
    QLineEdit* misc_;
    std::array<QRadioButton*, 2> played_{};
    std::array<QLineEdit*, ScoringPlayCount> plays_{};

    // The shown player: as read (empty for a new one) and as edited.
    std::optional<PlayerRecord> original_;
    PlayerRecord baseline_;
    PlayerRecord shown_;
    bool isNew_ = false;
    int shownWeek_ = 1;
    bool filling_ = false;
    // A box has been typed into since it was last taken.
    bool typed_ = false;
    QPointer<QLineEdit> refused_;
};

} // namespace kvl
