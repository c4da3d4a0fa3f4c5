#include "scoring/ui/import_stats_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "program/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {

ImportStatsScreen::ImportStatsScreen(ScreenContext context, Session& session, PlayerFile& players,
                                     League* league, StatsFileSet files, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("frmImportStats"),
                 QString::fromLatin1(ImportStatsScreenTitle), parent),
      session_(session), players_(players), league_(league), files_(std::move(files)) {
    auto* form = new QFormLayout;
    currentWeek_ = new QLabel(
        QString::number(files_.Week) + QStringLiteral("  ") + NflWeekLabel(files_.Week), this);
    currentWeek_->setObjectName(QStringLiteral("lblCurrentWeek"));
    form->addRow(QStringLiteral("Current Week:"), currentWeek_);
    // The file the import reads (its sibling files sit beside it).
    auto* file = new QLabel(QDir::toNativeSeparators(files_.Co), this);
    file->setObjectName(QStringLiteral("lblFile"));
    file->setWordWrap(true);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("File:"), file);
    Body()->addLayout(form);

    clearWeek_ =
        new QCheckBox(QStringLiteral("Clear player stats for week prior to import."), this);
    clearWeek_->setObjectName(QStringLiteral("chkClearWeek"));
    Body()->addWidget(clearWeek_);
    SetHelpText(clearWeek_, QStringLiteral("Check this box to set every player's statistics for "
                                           "this week to 0 before the import."));

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("prgImport"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    Body()->addWidget(bar_);
    status_ = new QLabel(QStringLiteral("Click OK to start import process."), this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    Body()->addWidget(status_);

    auto* counts = new QFormLayout;
    updated_ = new QLabel(this);
    updated_->setObjectName(QStringLiteral("lblPlayersUpdated"));
    added_ = new QLabel(this);
    added_->setObjectName(QStringLiteral("lblPlayersAdded"));
    counts->addRow(QStringLiteral("Players Updated:"), updated_);
    counts->addRow(QStringLiteral("Players Added:"), added_);
    Body()->addLayout(counts);
    addedList_ = new QListWidget(this);
    addedList_->setObjectName(QStringLiteral("lstAdded"));
    Body()->addWidget(addedList_, 1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    Body()->addLayout(buttons);
    SetOkCancel(ok_, cancel_);
    SetHelpText(ok_, QStringLiteral("Click this button to start the import."));
    connect(ok_, &QPushButton::clicked, this, &ImportStatsScreen::RunImport);
}

ImportStatsScreen* ImportStatsScreen::Open(ScreenContext context, Session& session,
                                           PlayerFile& players, League* league,
                                           QWidget* mainWindow) {
    const std::optional<StatsFileSet> files = BeginStatsImport(session, league);
    if (!files) {
        return nullptr;
    }
    auto* screen = new ImportStatsScreen(std::move(context), session, players, league, *files);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->OpenOver(mainWindow);
    return screen;
}

ImportStatsScreen* ImportStatsScreen::OpenWithFile(ScreenContext context, Session& session,
                                                   PlayerFile& players, League& league,
                                                   const QString& coPath, QWidget* mainWindow) {
    const std::optional<StatsFileSet> files = CheckStatsImportFile(session, league, coPath);
    if (!files) {
        return nullptr;
    }
    auto* screen = new ImportStatsScreen(std::move(context), session, players, &league, *files);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->OpenOver(mainWindow);
    return screen;
}

void ImportStatsScreen::ShowProgress(qint64 done, qint64 total, const QString& status) {
    if (!status.isEmpty() && status_->text() != status) {
        status_->setText(status);
    }
    if (total > 0) {
        bar_->setValue(static_cast<int>(std::min<qint64>(100, done * 100 / total)));
    }
    // The import runs on this thread; the window stays responsive and Cancel
    // can be pressed between lines.
    QApplication::processEvents();
}

void ImportStatsScreen::RunImport() {
    if (running_) {
        return;
    }
    running_ = true;
    ok_->setEnabled(false);
    clearWeek_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Progress progress([this](qint64 done, qint64 total, const QString& status) {
        ShowProgress(done, total, status);
    });
    progress_ = &progress;
    StatsImportOptions options;
    options.ClearWeek = clearWeek_->isChecked();
    options.IncludeDefensivePlayers = session_.Settings.IncludeDefensivePlayers;
    result_ = ImportStats(session_, players_, league_, files_, options, progress);
    progress_ = nullptr;
    running_ = false;
    QApplication::restoreOverrideCursor();

    updated_->setText(QString::number(result_.Updated));
    added_->setText(QString::number(result_.Added));
    addedList_->clear();
    for (const AddedPlayer& player : result_.AddedPlayers) {
        addedList_->addItem(player.Text());
    }
    const QString name = QFileInfo(files_.Co).fileName();
    if (result_.Completed) {
        bar_->setValue(100);
        status_->setText(QStringLiteral("Import process completed."));
        HelpLine()->setText(QStringLiteral("%1 read: %2 players updated, %3 added.")
                                .arg(name)
                                .arg(result_.Updated)
                                .arg(result_.Added));
    } else {
        // Nothing more to do on this screen after an import that stopped;
        // another attempt starts from the command again.
        status_->setText(QStringLiteral("Import process stopped."));
        HelpLine()->setText(QStringLiteral("The import of %1 stopped before the end.").arg(name));
    }
}

void ImportStatsScreen::closeEvent(QCloseEvent* event) {
    if (running_) {
        if (progress_) {
            progress_->Cancel();
        }
        event->ignore();
        return;
    }
    FullScreen::closeEvent(event);
}

} // namespace kvl
