#pragma once

#include "league/team_record.h"
#include "season/ytd.h"

#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace kvl {

class FullScreen;
class League;
class Session;

// The owner tab of Team Maintenance: the owner's details, the division, the
// year-to-date figures and the results of one past week, which the
// commissioner may correct. It edits the screen's copy of the team record
// directly and says so with Changed().
class TeamOwnerTab : public QWidget {
    Q_OBJECT
public:
    // `screen` gives the help texts and the prompter.
    TeamOwnerTab(Session& session, League& league, FullScreen& screen, QWidget* parent = nullptr);

    // Shows team `team` from `record`; the tab edits *record until the next
    // Load. Loading is not an edit.
    void Load(int team, TeamRecord* record);

    // The past week shown (1 .. the last played week).
    int Week() const { return week_; }
    void ShowWeek(int week);

Q_SIGNALS:
    void Changed();

private:
    // The controls of one game of the shown past week.
    struct GameControls {
        QLabel* Caption = nullptr;
        QLabel* Opponent = nullptr;
        QLabel* Result = nullptr;
        QCheckBox* HighPoints = nullptr;
        QLineEdit* Points = nullptr;
        QLineEdit* PointsAgainst = nullptr;
        QLineEdit* PowerRating = nullptr;
        QLineEdit* Optimum = nullptr;
        QList<QWidget*> All() const;
    };
    enum class YtdRow { Always, HeadToHead, Division };
    struct YtdLabel {
        QLabel* Caption = nullptr;
        QLabel* Value = nullptr;
        int YtdFigures::*Member = nullptr;
        YtdRow Row = YtdRow::Always;
    };

    QWidget* BuildOwnerBox();
    QWidget* BuildYtdBox();
    QWidget* BuildResultsBox();
    GameControls BuildGameRow(int game);
    void ShowDivision();
    void ShowYtd();
    QString OpponentText(int week, int game) const;
    GameResult* PastGame(int game);
    int16_t* PointsField(int game);
    int16_t* AgainstField(int game);
    int16_t* PowerField(int game);
    void CycleResult(int game);
    void TypeResult(int game, QChar key);
    void TakeOptimum(int game);
    // A past result was corrected: the year-to-date figures follow.
    void Corrected();

    League& league_;
    FullScreen& screen_;
    int team_ = 0;
    TeamRecord* record_ = nullptr;
    int week_ = 1;
    bool weekShown_ = false;
    // Set while controls are filled, so filling is not taken for an edit.
    bool loading_ = false;
    // Set while an optimum is being checked: its refusal takes the focus,
    // which must not check the same text again.
    bool takingOptimum_ = false;
    QList<std::pair<QLineEdit*, QString TeamRecord::*>> textFields_;
    QLineEdit* email_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* emailSelected_ = nullptr;
    QLabel* division_ = nullptr;
    QLabel* divisionCaption_ = nullptr;
    QList<YtdLabel> ytdLabels_;
    QLabel* efficiency_ = nullptr;
    QGroupBox* resultsBox_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    QScrollBar* weekScroll_ = nullptr;
    std::array<GameControls, 2> games_{};
};

} // namespace kvl
