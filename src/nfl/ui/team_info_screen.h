#pragma once

#include "nfl/nfl_tables.h"
#include "platform/ui/full_screen.h"

#include <QPixmap>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QSlider;

namespace kvl {

class Session;

// "NFL Team Information": each team's picture, its bye week (which the
// commissioner may change) and its season schedule from TEAMSCHD.TXT, with
// a button to the team's web site. OK writes the bye weeks to the program
// settings; a confirmed Cancel puts back the bye weeks the screen opened with.
class TeamInfoScreen : public FullScreen {
    Q_OBJECT
public:
    // `leagueName`: the open league's name for the caption; empty for none.
    TeamInfoScreen(Session& session, const QString& leagueName, QWidget* parent = nullptr);

    int Team() const;
    // The bye weeks as the screen holds them now.
    ByeWeeks Byes() const;
    // The team picture behind the screen; null while none has been found.
    const QPixmap& TeamPicture() const { return teamPicture_; }

    // OK: stores the bye weeks in the program settings file.
    bool Save();

protected:
    void DiscardChanges() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowTeam(int index);
    void ShowByeLabel(int week);
    void SliderMoved(int week);
    void OpenWebSite();

    Session& session_;
    QString openedByeWeek_; // the settings text as the screen found it
    QStringList scheduleLines_;
    QPixmap teamPicture_;
    QComboBox* team_;
    QSlider* bye_;
    QLabel* byeLabel_;
    QListWidget* schedule_;
};

} // namespace kvl
