/*
 * Shows one NFL team at a time: its picture tiled behind the screen, its bye week on a slider with
 * a label, and its schedule from the team schedule file. Moving the slider writes the team's new
 * bye week straight into the session settings and marks the screen changed. OK writes the settings
 * with WriteIni, and DiscardChanges puts back the bye-week text that was held at opening. The web
 * button opens the team's address.
 */
#include "nfl/ui/team_info_screen.h"

#include "platform/numbers.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "program/settings_screens.h"
#include "program/ui/screen_context.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace kvl {
namespace {

// The slider's range; a stored bye week may lie beyond it (up to 21).
constexpr int kSliderMaxWeek = 17;

} // namespace

TeamInfoScreen::TeamInfoScreen(Session& session, const QString& leagueName, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("TeamInfo"),
                 QStringLiteral("NFL Team Information  (") + leagueName + u')', parent),
      session_(session), openedByeWeek_(session.Settings.ByeWeek),
      scheduleLines_(ReadTeamScheduleFile(session.ProgramPath(TeamScheduleFileName))),
      team_(new QComboBox(this)), bye_(new QSlider(Qt::Horizontal, this)),
      byeLabel_(new QLabel(this)), schedule_(new QListWidget(this)) {
    team_->setObjectName(QStringLiteral("cboTeam"));
    // Teams are added in team order, so a combo index is also the team number that every lookup
    // below uses.
    for (int i = 0; i < NflTeamCount; ++i) {
        team_->addItem(NflTeamTable(i));
    }
    SetHelpText(team_, QStringLiteral("Choose an NFL team to see its bye week and schedule."));
    bye_->setObjectName(QStringLiteral("sldBye"));
    bye_->setRange(0, kSliderMaxWeek);
    bye_->setTickPosition(QSlider::TicksBelow);
    bye_->setTickInterval(1);
    bye_->setPageStep(1);
    SetHelpText(bye_, QStringLiteral("Move the slider to set the team's bye week."));
    byeLabel_->setObjectName(QStringLiteral("lblBye"));
    // The label is wide enough for its longest text, so the slider does not shift when the label
    // changes.
    byeLabel_->setMinimumWidth(byeLabel_->fontMetrics().horizontalAdvance(
        QStringLiteral("NFL Bye Week # 21  Jan. 29th  ")));
    schedule_->setObjectName(QStringLiteral("lstTeamSchedule"));
    schedule_->setSelectionMode(QAbstractItemView::NoSelection);
    SetHelpText(schedule_, QStringLiteral("The team's schedule for the season."));
    auto* web = new QPushButton(QStringLiteral("&Web Site"), this);
    web->setObjectName(QStringLiteral("cmdWeb"));
    SetHelpText(web, QStringLiteral("Click this button to open the team's web site."));

    auto* panel = new QWidget(this);
    panel->setMaximumWidth(560);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* teamRow = new QHBoxLayout;
    teamRow->addWidget(team_, 1);
    teamRow->addWidget(web);
    column->addLayout(teamRow);
    auto* byeRow = new QHBoxLayout;
    byeRow->addWidget(byeLabel_);
    byeRow->addWidget(bye_, 1);
    column->addLayout(byeRow);
    column->addWidget(schedule_, 1);
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(panel, 3);
    centred->addStretch();
    Body()->addLayout(centred, 1);
    AddOkCancel([this] { return Save(); }, true);

    connect(team_, &QComboBox::currentIndexChanged, this, &TeamInfoScreen::ShowTeam);
    connect(bye_, &QSlider::valueChanged, this, &TeamInfoScreen::SliderMoved);
    connect(web, &QPushButton::clicked, this, &TeamInfoScreen::OpenWebSite);
    // The first addItem already made index 0 current before the connect, so setting it again emits
    // nothing; the explicit ShowTeam call fills the screen.
    team_->setCurrentIndex(0);
    ShowTeam(0);
}

int TeamInfoScreen::Team() const {
    return team_->currentIndex();
}

ByeWeeks TeamInfoScreen::Byes() const {
    return ReadByeWeekSetting(session_.Settings.ByeWeek);
}

void TeamInfoScreen::ShowTeam(int index) {
    // This guards against -1, which a combo box reports when it has no current item.
    if (index < 0 || index >= NflTeamCount) {
        return;
    }
    // A team without a picture keeps the one shown before.
    const QString picture = FindTeamWallpaper(session_, NflTeamCode(index));
    if (!picture.isEmpty()) {
        QPixmap loaded(session_.ProgramPath(picture));
        if (!loaded.isNull()) {
            teamPicture_ = loaded;
            update();
        }
    }
    // Placing the slider on the stored week is no change of it; a week
    // beyond the slider's range stays as stored until the slider is moved.
    const int week = Byes().Week[std::size_t(index)];
    {
        // Blocking signals keeps SliderMoved from writing the limited value back into the
        // settings, so a stored week of 19 puts the slider at 17 but stays 19.
        const QSignalBlocker blocker(bye_);
        bye_->setValue(std::min(week, kSliderMaxWeek));
    }
    // The label shows the stored week, not the slider's value, so a stored 19 reads as week 19.
    ShowByeLabel(week);

    schedule_->clear();
    const TeamSchedule shown = TeamScheduleFor(scheduleLines_, index);
    schedule_->addItems(shown.Lines);
    if (shown.ShowNote) {
        schedule_->addItem(QString());
        schedule_->addItem(QString::fromLatin1(SundayNightNote));
    }
}

void TeamInfoScreen::ShowByeLabel(int week) {
    byeLabel_->setText(QStringLiteral("NFL Bye Week #") + Str(int64_t(week)) +
                       QStringLiteral("  ") + NflWeekLabel(week));
}

void TeamInfoScreen::SliderMoved(int week) {
    const int index = Team();
    if (index < 0 || index >= NflTeamCount) {
        return;
    }
    // Reads the whole setting again and replaces only this team's week, so earlier slider moves
    // for other teams stay in it.
    ByeWeeks byes = Byes();
    byes.Week[std::size_t(index)] = week;
    session_.Settings.ByeWeek = ByeWeekSettingText(byes);
    ShowByeLabel(week);
    MarkChanged();
}

void TeamInfoScreen::OpenWebSite() {
    const QString address = NflTeamWebAddress(Team());
    // A team without an address does nothing when the button is clicked.
    if (address.isEmpty()) {
        return;
    }
    if (!session_.Svc().Processes.Open(address)) {
        Prompts().Show(QStringLiteral("No web browser could be started for ") + address +
                           QStringLiteral(". Open the address in a browser yourself."),
                       windowTitle(), MessageIcon::Warning);
    }
}

bool TeamInfoScreen::Save() {
    // The bye weeks are already in the settings in memory: every slider move
    // put its team's week there.
    return WriteIni(session_);
}

void TeamInfoScreen::DiscardChanges() {
    // Undoes every slider move at once, because each move changed only the in-memory setting.
    session_.Settings.ByeWeek = openedByeWeek_;
}

void TeamInfoScreen::paintEvent(QPaintEvent* event) {
    FullScreen::paintEvent(event);
    if (!teamPicture_.isNull()) {
        QPainter painter(this);
        // The picture is tiled over the whole screen after the base painting; nothing is drawn
        // until a team with a picture has been shown.
        painter.drawTiledPixmap(rect(), teamPicture_);
    }
}

} // namespace kvl
