/*
 * Builds the screen that either clears player statistics or exports one NFL week of them to a text
 * file, depending on its mode. A scroll bar picks the week, and a label names it. In reset mode,
 * two radio buttons choose between one week and all weeks, and choosing all weeks disables the
 * scroll bar. OK calls Run, which passes a progress callback to ResetPlayerStats or
 * ExportPlayerStats.
 */
#include "nfl/ui/export_screen.h"

#include "nfl/master_roster.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/numbers.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvl {
namespace {

QString Caption(ExportScreen::Mode mode) {
    return mode == ExportScreen::Mode::Reset ? QStringLiteral("Reset NFL Player Stats")
                                             : QStringLiteral("Export NFL Player Stats");
}

} // namespace

ExportScreen::ExportScreen(Session& session, PlayerFile& players, Mode mode, int startWeek,
                           QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Export"), Caption(mode), parent),
      session_(session), players_(players), mode_(mode),
      week_(new QScrollBar(Qt::Horizontal, this)), weekLabel_(new QLabel(this)),
      progress_(new QProgressBar(this)) {
    week_->setObjectName(QStringLiteral("scrlWeek"));
    week_->setRange(1, 21);
    // A start week outside 1..21 moves to the nearest end, so 0 shows week 1 and 25 shows week 21.
    week_->setValue(std::clamp(startWeek, 1, 21));
    weekLabel_->setObjectName(QStringLiteral("lblWeek"));
    connect(week_, &QScrollBar::valueChanged, this, &ExportScreen::ShowWeekLabel);
    // A few controls: kept together at the top in a width of their own.
    auto* panel = new QWidget(this);
    panel->setFixedWidth(480);
    auto* controls = new QVBoxLayout(panel);
    controls->setContentsMargins(0, 0, 0, 0);
    if (mode_ == Mode::Reset) {
        resetChoice_[0] = new QRadioButton(QStringLiteral("clear a specific week"), this);
        resetChoice_[1] = new QRadioButton(QStringLiteral("clear all weeks"), this);
        for (int i = 0; i < 2; ++i) {
            resetChoice_[std::size_t(i)]->setObjectName(QStringLiteral("optReset%1").arg(i));
            controls->addWidget(resetChoice_[std::size_t(i)]);
        }
        resetChoice_[0]->setChecked(true);
        // Only the all-weeks button is watched: the two buttons share a parent and exclude each
        // other, so this one toggle signal covers both choices.
        connect(resetChoice_[1], &QRadioButton::toggled, week_,
                [this](bool all) { week_->setEnabled(!all); });
    }
    auto* weekRow = new QHBoxLayout;
    weekRow->addWidget(weekLabel_);
    weekRow->addWidget(week_, 1);
    controls->addLayout(weekRow);
    progress_->setObjectName(QStringLiteral("prgProgress"));
    progress_->setValue(0);
    controls->addWidget(progress_);
    Body()->addWidget(panel);
    Body()->addStretch();

    AddOkCancel([this] { return Run(); }, true);
    // The label is filled here by hand because setValue ran before the connect, so no valueChanged
    // signal has filled it yet.
    ShowWeekLabel();
}

int ExportScreen::Week() const {
    return week_->value();
}

void ExportScreen::ShowWeekLabel() {
    const QString prefix =
        mode_ == Mode::Reset ? QStringLiteral("NFL Week #") : QStringLiteral("Week #");
    weekLabel_->setText(prefix + Str(int64_t(Week())) + u'-' + NflWeekLabel(Week()));
}

bool ExportScreen::Run() {
    Progress progress([this](qint64 done, qint64 total, const QString&) {
        // A total of 0 becomes a maximum of 1, so the bar never reaches min = max = 0, the state
        // in which it shows as busy instead of showing progress.
        progress_->setMaximum(int(std::max<qint64>(total, 1)));
        progress_->setValue(int(done));
        // Lets the bar repaint during a long run while keeping clicks and keys out, so the screen
        // cannot be used in the middle of a run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (mode_ == Mode::Reset) {
        const bool all = resetChoice_[1]->isChecked();
        // std::nullopt asks for every week to be cleared; otherwise only the week on the scroll
        // bar is cleared.
        return ResetPlayerStats(session_, players_, all ? std::nullopt : std::optional<int>(Week()),
                                progress);
    }
    const QString reports = session_.ProgramPath(QStringLiteral("Reports"));
    // The folder is created before the dialog so that the dialog can open in it even the first
    // time.
    QDir().mkpath(reports);
    const std::optional<QString> chosen =
        Prompts().SaveFile({QStringLiteral("Save Export File"),
                            reports,
                            QString::fromLatin1(PlayerExportFileName),
                            {QStringLiteral("txt files (*.txt)")},
                            0});
    // A cancelled dialog keeps the default name in the program folder.
    const QString path =
        ExportPathFor(session_, chosen.value_or(QString::fromLatin1(PlayerExportFileName)));
    QDir::setCurrent(session_.ProgramFolder);
    return ExportPlayerStats(session_, players_, Week(), path, progress);
}

} // namespace kvl
