/*
 * Runs the "Import NFL Stats" command window. Open and OpenWithFile check the league and the
 * chosen file, build a StatsFileSet and open a screen that deletes itself when closed. The
 * constructor lays out the week and file, a choice between the statistics files and three open
 * play-by-play CSV exports, and the result counts. RunImport works on the window's thread. With
 * the open data choice it first converts the exports into a temporary folder owned by the screen
 * and replaces files_ with the converted set. It then calls ImportStats with a Progress whose
 * callback moves the bar and pumps events. running_ and progress_ are shared with closeEvent,
 * which during a run only asks the Progress to cancel.
 */
#include "scoring/ui/import_stats_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "program/session.h"
#include "scoring/open_stats_converter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kvl {

ImportStatsScreen::ImportStatsScreen(ScreenContext context, Session& session, PlayerFile& players,
                                     League* league, StatsFileSet files, QWidget* parent,
                                     const QString& playByPlay)
    : FullScreen(std::move(context), QStringLiteral("frmImportStats"),
                 QString::fromLatin1(ImportStatsScreenTitle), parent),
      session_(session), players_(players), league_(league), files_(std::move(files)) {
    // An empty CO path means no statistics files: the file row is hidden, the statistics choice is
    // disabled and the open data choice is checked.
    const bool haveFiles = !files_.Co.isEmpty();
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
    form->setRowVisible(file, haveFiles);
    Body()->addLayout(form);

    auto* choices = new QHBoxLayout;
    statsFiles_ = new QRadioButton(QStringLiteral("Statistics files"), this);
    statsFiles_->setObjectName(QStringLiteral("optStatsFiles"));
    statsFiles_->setEnabled(haveFiles);
    openData_ = new QRadioButton(QStringLiteral("Open play-by-play data (CSV)"), this);
    openData_->setObjectName(QStringLiteral("optOpenData"));
    choices->addWidget(statsFiles_);
    choices->addWidget(openData_);
    choices->addStretch();
    Body()->addLayout(choices);
    SetHelpText(openData_, QStringLiteral("Import the week from the free play-by-play, player "
                                          "statistics and rosters exports."));

    openDataBox_ = new QGroupBox(this);
    openDataBox_->setObjectName(QStringLiteral("fraOpenData"));
    auto* grid = new QGridLayout(openDataBox_);
    grid->setContentsMargins(6, 4, 6, 4);
    playByPlay_ = AddPicker(grid, 0, QStringLiteral("Play-by-play:"), "txtPlayByPlayFile",
                            "cmdPlayByPlayFile", QStringLiteral("Open Play-by-Play File"));
    playerStats_ = AddPicker(grid, 1, QStringLiteral("Player stats:"), "txtPlayerStatsFile",
                             "cmdPlayerStatsFile", QStringLiteral("Open Player Stats File"));
    rosters_ = AddPicker(grid, 2, QStringLiteral("Rosters:"), "txtRostersFile", "cmdRostersFile",
                         QStringLiteral("Open Rosters File"));
    week_ = new QSpinBox(openDataBox_);
    week_->setObjectName(QStringLiteral("spnWeek"));
    week_->setRange(1, NflMaxWeek);
    // The clamp keeps a week outside the spin box's range valid: week 0 becomes 1, and a week past
    // NflMaxWeek becomes NflMaxWeek.
    week_->setValue(std::clamp(files_.Week, 1, NflMaxWeek));
    grid->addWidget(new QLabel(QStringLiteral("NFL week:"), openDataBox_), 3, 0);
    grid->addWidget(week_, 3, 1, Qt::AlignLeft);
    SetHelpText(week_, QStringLiteral("The NFL week of the data to import."));
    Body()->addWidget(openDataBox_);
    playByPlay_->setText(QDir::toNativeSeparators(playByPlay));
    (haveFiles ? statsFiles_ : openData_)->setChecked(true);
    // Only openData_ is connected; checking statsFiles_ unchecks openData_ through the exclusive
    // radio group, which emits toggled too.
    connect(openData_, &QRadioButton::toggled, this, &ImportStatsScreen::ShowChoice);
    ShowChoice();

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
    // The stretch factor 1 gives the list of added players the remaining height.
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

ImportStatsScreen::~ImportStatsScreen() = default;

// Adds a label, line edit and browse button in one row of the grid, and returns the line edit that
// holds the chosen path.
QLineEdit* ImportStatsScreen::AddPicker(QGridLayout* grid, int row, const QString& label,
                                        const char* name, const char* button,
                                        const QString& title) {
    auto* edit = new QLineEdit(openDataBox_);
    edit->setObjectName(QString::fromLatin1(name));
    auto* browse = new QPushButton(QStringLiteral("..."), openDataBox_);
    browse->setObjectName(QString::fromLatin1(button));
    // The browse button is fixed to the width of "...." plus 16 pixels, so the path field takes
    // the rest of the row.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    grid->addWidget(new QLabel(label, openDataBox_), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
    SetHelpText(edit, QStringLiteral("The CSV file of the export; click ... to choose it."));
    connect(browse, &QPushButton::clicked, this, [this, edit, title] {
        FileRequest request;
        request.Title = title;
        // With an empty field the dialog starts in the settings' import folder; otherwise it
        // starts in the typed file's folder, so "C:\data\pbp.csv" starts it in "C:/data".
        request.Folder = edit->text().isEmpty() ? session_.Settings.ImportFolder
                                                : QFileInfo(edit->text()).absolutePath();
        request.Filters = {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All Files (*.*)")};
        const std::optional<QString> chosen = session_.Prompts().OpenFile(request);
        // A cancelled dialog or an empty choice leaves the field as it was.
        if (chosen && !chosen->isEmpty()) {
            edit->setText(QDir::toNativeSeparators(*chosen));
        }
    });
    return edit;
}

void ImportStatsScreen::ShowChoice() {
    // RunImport calls this after setting running_, and not again after the run, so the box stays
    // disabled once an import has started.
    openDataBox_->setEnabled(openData_->isChecked() && !running_);
}

ImportStatsScreen* ImportStatsScreen::Open(ScreenContext context, Session& session,
                                           PlayerFile& players, League* league,
                                           QWidget* mainWindow) {
    if (!league || !league->IsOpen()) {
        // Called with a null league, only for its message.
        BeginStatsImport(session, nullptr); // says a league must be open
        return nullptr;
    }
    const std::optional<QString> chosen = ChooseStatsImportFile(session, *league);
    if (!chosen) {
        return nullptr;
    }
    std::optional<StatsFileSet> files;
    QString playByPlay;
    // A .csv file, in any case, opens the screen on the open data choice: the set is empty except
    // for its week, taken from the league's current week and start offset.
    if (chosen->endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        files = StatsFileSet{};
        files->Week =
            NflWeekOfLeagueWeek(league->Options.CurrentWeek, league->Options.StartWeekOffset);
        playByPlay = *chosen;
    } else {
        // Any other file goes through the import's checks; nullopt ends the command without a
        // screen.
        files = CheckStatsImportFile(session, *league, *chosen);
    }
    if (!files) {
        return nullptr;
    }
    // The screen has no parent; WA_DeleteOnClose frees it when it closes, and OpenOver places it
    // over the main window.
    auto* screen = new ImportStatsScreen(std::move(context), session, players, league, *files,
                                         nullptr, playByPlay);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->OpenOver(mainWindow);
    return screen;
}

ImportStatsScreen* ImportStatsScreen::OpenWithFile(ScreenContext context, Session& session,
                                                   PlayerFile& players, League& league,
                                                   const QString& coPath, QWidget* mainWindow) {
    // Same as Open, but without the file dialog or the .csv case: the given CO path is checked
    // directly.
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
    // The status line changes only when the text differs, so repeated reports with the same text
    // cost nothing.
    if (!status.isEmpty() && status_->text() != status) {
        status_->setText(status);
    }
    if (total > 0) {
        // For example, done 30 of total 120 gives 25; a total of 0 leaves the bar where it is.
        bar_->setValue(static_cast<int>(std::min<qint64>(100, done * 100 / total)));
    }
    // The import runs on this thread; the window stays responsive and Cancel
    // can be pressed between lines.
    QApplication::processEvents();
}

bool ImportStatsScreen::ConvertOpenData() {
    const QString title = QString::fromLatin1(ImportStatsCommandTitle);
    // Each path is trimmed and turned from native separators into the form QFileInfo and the
    // converter read.
    OpenStatsSources sources{QDir::fromNativeSeparators(playByPlay_->text().trimmed()),
                             QDir::fromNativeSeparators(playerStats_->text().trimmed()),
                             QDir::fromNativeSeparators(rosters_->text().trimmed()),
                             week_->value()};
    for (const QString& path : {sources.PlayByPlay, sources.PlayerStats, sources.Rosters}) {
        // Every one of the three paths must name an existing file; the first missing one shows a
        // single warning for all three.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            Prompts().Show(QStringLiteral("Please choose the play-by-play, player stats and "
                                          "rosters files (CSV)."),
                           title, MessageIcon::Warning);
            return false;
        }
    }
    // A new QTemporaryDir replaces any earlier one and removes that folder; the screen owns it, so
    // the converted files remain while ImportStats reads them.
    converted_ = std::make_unique<QTemporaryDir>();
    if (!converted_->isValid()) {
        Prompts().Show(QStringLiteral("No folder for the converted statistics: ") +
                           converted_->errorString(),
                       title, MessageIcon::Error);
        return false;
    }
    status_->setText(QStringLiteral("Now converting open play-by-play data..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The conversion blocks this thread under the wait cursor; it uses the id file in the program
    // folder and the players' numeric ids.
    const OpenStatsResult result = ConvertOpenStats(
        sources, converted_->path(), session_.ProgramPath(QString::fromLatin1(OpenStatsIdFileName)),
        NumericPlayerIds(players_));
    QApplication::restoreOverrideCursor();
    // On failure the status goes back to its opening text, so OK can be pressed again.
    if (!result.Ok) {
        status_->setText(QStringLiteral("Click OK to start import process."));
        Prompts().Show(result.Message, title, MessageIcon::Error);
        return false;
    }
    HelpLine()->setText(OpenStatsSummary(result));
    // The import's own checks of the week, as for the service's files.
    std::optional<StatsFileSet> files =
        league_ ? CheckStatsImportFile(session_, *league_, result.Files.Co)
                : StatsFilesFor(result.Files.Co);
    if (!files) {
        status_->setText(QStringLiteral("Click OK to start import process."));
        return false;
    }
    // files_ now names the converted files, so the import and the final messages use them.
    files_ = *files;
    currentWeek_->setText(QString::number(files_.Week) + QStringLiteral("  ") +
                          NflWeekLabel(files_.Week));
    return true;
}

void ImportStatsScreen::RunImport() {
    // The events pumped in ShowProgress can deliver another OK click during a run; this guard
    // ignores it.
    if (running_) {
        return;
    }
    // The conversion runs before running_ is set, so a failed conversion leaves every control
    // enabled for another try.
    if (openData_->isChecked() && !ConvertOpenData()) {
        return;
    }
    running_ = true;
    // These controls are not re-enabled after the run, so a screen imports at most one time.
    ok_->setEnabled(false);
    clearWeek_->setEnabled(false);
    statsFiles_->setEnabled(false);
    openData_->setEnabled(false);
    ShowChoice();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback runs on this thread, so it updates the widgets directly, with no queueing.
    Progress progress([this](qint64 done, qint64 total, const QString& status) {
        ShowProgress(done, total, status);
    });
    // progress_ points to this stack object until it is cleared after ImportStats returns;
    // closeEvent uses it only while it is non-null.
    progress_ = &progress;
    StatsImportOptions options;
    options.ClearWeek = clearWeek_->isChecked();
    options.IncludeDefensivePlayers = session_.Settings.IncludeDefensivePlayers;
    result_ = ImportStats(session_, players_, league_, files_, options, progress);
    progress_ = nullptr;
    running_ = false;
    QApplication::restoreOverrideCursor();

    // The counts and the added players are shown whether the import completed or stopped.
    updated_->setText(QString::number(result_.Updated));
    added_->setText(QString::number(result_.Added));
    addedList_->clear();
    for (const AddedPlayer& player : result_.AddedPlayers) {
        addedList_->addItem(player.Text());
    }
    // Only the file name, without its folder, goes into the help line messages.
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
        // Cancelling through the Progress stops ImportStats; the close is ignored, so the user
        // closes the screen again once the run has ended.
        if (progress_) {
            progress_->Cancel();
        }
        event->ignore();
        return;
    }
    FullScreen::closeEvent(event);
}

} // namespace kvl
