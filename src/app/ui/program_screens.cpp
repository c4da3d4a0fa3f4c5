/*
 * Builds the table of named screens and dialog actions that the main window opens, grouped by area
 * and all added through RegisterProgramScreens. A screen entry is a factory that takes a
 * ScreenRequest, whose Argument and NewLeague pick a tab, team or mode. It returns a new
 * FullScreen, or nullptr when nothing can be shown, such as when the NFL player file is closed. An
 * action entry runs its dialog at once and returns whether it did something. Every lambda holds
 * session, league and players by reference, so those objects must outlive the registry. The main
 * window is reached through a function that is called only when an entry runs.
 */
#include "app/ui/program_screens.h"

#include "app/ui/main_window.h"
#include "app/ui/preferences_screen.h"
#include "app/ui/system_options_screen.h"
#include "draft/ui/auction_screen.h"
#include "draft/ui/draft_rounds_screen.h"
#include "draft/ui/draft_screen.h"
#include "league/league.h"
#include "league/ui/backup_dialog.h"
#include "league/ui/league_dialogs.h"
#include "league/ui/options_screen.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/ui/export_screen.h"
#include "nfl/ui/team_info_screen.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "reports/report_output.h"
#include "reports/ui/email_screen.h"
#include "reports/ui/ftp_upload_screen.h"
#include "reports/ui/inquiry_screen.h"
#include "reports/ui/nfl_schedule_preview.h"
#include "reports/ui/report_preview_screen.h"
#include "reports/ui/reports_screen.h"
#include "scoring/player_maintenance.h"
#include "scoring/ui/download_screen.h"
#include "scoring/ui/import_stats_screen.h"
#include "scoring/ui/players_screen.h"
#include "scoring/ui/scoring_screens.h"
#include "season/ui/manual_screen.h"
#include "season/ui/salaries_screen.h"
#include "season/ui/schedule_screen.h"
#include "season/ui/team_screen.h"
#include "season/ui/transaction_screen.h"

#include <algorithm>
#include <memory>

namespace kvl {
namespace {

// The NFL week of the open league's current week, where the week screens start.
int CurrentNflWeek(const League& league) {
    // A closed league counts as week 0, so it takes the default below.
    const int week = league.IsOpen() ? league.Options.CurrentWeek : 0;
    // Only league weeks 1 to 21 are mapped through the start-week offset. Anything else gives NFL
    // week 1, for example 0 for a closed league, or 22.
    return week >= 1 && week <= 21 ? NflWeekOfLeagueWeek(week, league.Options.StartWeekOffset) : 1;
}

void RegisterLeagueScreens(ScreenRegistry& screens, Session& session, League& league,
                           const std::function<MainWindow*()>& mainWindow) {
    // NewLeague goes straight to the screen; the request's Argument is not used here.
    screens.Add(QStringLiteral("Schedule"), [&session, &league](const ScreenRequest& r) {
        return new ScheduleScreen(session, league, r.NewLeague);
    });
    screens.Add(QStringLiteral("Options"), [&session, &league](const ScreenRequest& r) {
        // The tab comes from the argument clamped to 0..3: an argument of 7 opens tab 3 and -1
        // opens tab 0.
        auto* screen = new OptionsScreen(session, league, OptionsTab(std::clamp(r.Argument, 0, 3)),
                                         r.NewLeague);
        // The realign and division dialogs are handed to the options screen as callbacks. They
        // capture the screen pointer so that the dialogs open with the options screen as their
        // parent.
        screen->OpenRealign = [&session, screen](League& open) {
            RealignDialog(session, open, screen, true).exec();
        };
        screen->OpenDivisions = [&session, screen](League& open) {
            DivisionDialog(session, open, screen).exec();
        };
        return screen;
    });
    // This is an action, not a screen factory. It reports whether the league was actually cleared,
    // not merely that the dialog closed.
    screens.AddAction(QStringLiteral("ClearLeague"), [&session, &league, mainWindow] {
        ClearLeagueDialog dialog(session, league, mainWindow());
        dialog.exec();
        return dialog.Cleared();
    });
    screens.AddAction(QStringLiteral("Realign"), [&session, &league, mainWindow] {
        // The action is true only when the user accepts the realign dialog.
        return RealignDialog(session, league, mainWindow()).exec() == QDialog::Accepted;
    });
}

void RegisterNflScreens(ScreenRegistry& screens, Session& session, League& league,
                        PlayerFile& players) {
    // One factory body serves both export modes. Mode is captured by value, so each of the two
    // registrations keeps its own.
    for (const auto mode : {ExportScreen::Mode::Reset, ExportScreen::Mode::Export}) {
        screens.Add(mode == ExportScreen::Mode::Reset ? QStringLiteral("ResetStats")
                                                      : QStringLiteral("ExportStats"),
                    [&session, &players, &league, mode](const ScreenRequest&) -> FullScreen* {
                        // Without an open player file no export screen is made.
                        if (!players.IsOpen()) {
                            return nullptr;
                        }
                        // The export screen starts at the NFL week of the league's current week,
                        // or at week 1 when no league is open.
                        return new ExportScreen(session, players, mode, CurrentNflWeek(league));
                    });
    }
    screens.Add(QStringLiteral("TeamInfo"), [&session, &league](const ScreenRequest&) {
        // The team info screen gets the trimmed league name, or an empty string when no league is
        // open.
        return new TeamInfoScreen(session, league.IsOpen() ? league.Options.LeagueName.trimmed()
                                                           : QString());
    });
}

void RegisterSeasonScreens(ScreenRegistry& screens, Session& session, League& league,
                           PlayerFile& players) {
    screens.Add(QStringLiteral("TeamMaintenance"),
                [&session, &league, &players](const ScreenRequest& r) -> FullScreen* {
                    // The team argument is at least 1, so 0 or a negative argument opens team 1.
                    // Create may return nullptr, and the player-info callback is attached only to
                    // a screen that exists.
                    TeamScreen* screen =
                        TeamScreen::Create(session, league, players, std::max(1, r.Argument));
                    if (screen) {
                        screen->ShowPlayerInfo = [&session, &league, &players,
                                                  screen](const QString& key) {
                            // View-only, in the team screen's place; Cancel comes back.
                            PlayersScreen view(session, players, &league, key, {}, screen);
                            // The view is a local, so it is destroyed when RunModally returns. As
                            // its own window with the main window's geometry, it covers the team
                            // screen's place.
                            view.setWindowFlag(Qt::Window);
                            view.setGeometry(screen->window()->geometry());
                            view.RunModally();
                        };
                    }
                    return screen;
                });
    screens.Add(QStringLiteral("Manual"),
                [&session, &league, &players](const ScreenRequest&) -> FullScreen* {
                    // With the player file closed there is no screen and, unlike InitSalaries, no
                    // message.
                    if (!players.IsOpen()) {
                        return nullptr;
                    }
                    return ManualScreen::Create(session, league, players);
                });
    screens.Add(QStringLiteral("Transactions"),
                [&session, &league](const ScreenRequest& r) -> FullScreen* {
                    // The team argument is raised to at least 1, as for team maintenance.
                    return TransactionScreen::Create(session, league, std::max(1, r.Argument));
                });
    screens.Add(QStringLiteral("InitSalaries"),
                [&session, &players](const ScreenRequest&) -> FullScreen* {
                    if (!players.IsOpen()) {
                        // The warning tells the user why nothing opens, and no screen is returned.
                        session.Prompts().Show(
                            QStringLiteral("The NFL player file is not open, so player salaries "
                                           "can not be initialized."),
                            session.MessageTitle, MessageIcon::Warning);
                        return nullptr;
                    }
                    return new SalariesScreen(session, players);
                });
}

void RegisterScoringScreens(ScreenRegistry& screens, Session& session, League& league,
                            PlayerFile& players, const std::function<MainWindow*()>& mainWindow) {
    screens.Add(QStringLiteral("Players"),
                [&session, &league, &players, mainWindow](const ScreenRequest&) -> FullScreen* {
                    if (!players.IsOpen()) {
                        session.Prompts().Show(QString::fromLatin1(NoPlayersPresentMessage),
                                               session.MessageTitle, MessageIcon::Warning);
                        return nullptr;
                    }
                    // mainWindow may be empty here. In that case players load with no progress
                    // shown and the league state is not refreshed.
                    MainWindow* window = mainWindow ? mainWindow() : nullptr;
                    // The league is passed only when it is open, so the player screen can work on
                    // the player file alone. The key slot, which the team screen's view fills, is
                    // left empty.
                    auto* screen = new PlayersScreen(
                        session, players, league.IsOpen() ? &league : nullptr, std::nullopt,
                        window ? window->LeagueStatusProgress(QStringLiteral("Loading players"))
                               : Progress::Callback{});
                    if (window) {
                        // The league state is refreshed once the screen has been built and the
                        // players have loaded.
                        window->RefreshLeagueState();
                    }
                    return screen;
                });
    screens.AddAction(QStringLiteral("ImportStats"), [&session, &league, &players, mainWindow] {
        MainWindow* window = mainWindow();
        // Open may return nullptr, which makes the action report false.
        ImportStatsScreen* screen =
            ImportStatsScreen::Open(ScreenContextOf(session), session, players,
                                    league.IsOpen() ? &league : nullptr, window);
        if (!screen) {
            return false;
        }
        if (window) {
            // The window is the connection's context object, so the refresh-on-close is dropped if
            // the window goes first.
            QObject::connect(screen, &FullScreen::Closed, window,
                             [window] { window->RefreshLeagueState(); });
        }
        return true;
    });
}

// The download screens run modally over the main window, in its place.
void RunDownloadScreen(FullScreen& screen, QWidget* window) {
    // Qt::Window makes the screen a top-level window, so it can take the main window's geometry
    // instead of sitting inside it.
    screen.setWindowFlag(Qt::Window);
    if (window) {
        screen.setGeometry(window->geometry());
    }
    screen.RunModally();
}

void RegisterDownloadScreens(ScreenRegistry& screens, Session& session, League& league,
                             PlayerFile& players, const std::function<MainWindow*()>& mainWindow) {
    // DownloadStats is false when nothing was downloaded and true otherwise, whether or not an
    // import follows.
    screens.AddAction(QStringLiteral("DownloadStats"), [&session, &league, &players, mainWindow] {
        MainWindow* window = mainWindow ? mainWindow() : nullptr;
        QString coPath;
        {
            // The download screen lives only in this block, so it is destroyed before any import
            // screen opens. The offensive file path is copied out first.
            DownloadScreen screen(ScreenContextOf(session), session,
                                  league.IsOpen() ? &league : nullptr,
                                  QString::fromLatin1(DownloadStatsCaption), window);
            RunDownloadScreen(screen, window);
            if (!screen.Downloaded()) {
                return false;
            }
            coPath = screen.SavedOffensiveFile();
        }
        // Goes on as the import command does after its file dialog.
        if (session.Settings.AutoImport && league.IsOpen() && players.IsOpen()) {
            // Auto import needs the setting on and both the league and the player file open;
            // otherwise the download alone counts as done.
            ImportStatsScreen* import = ImportStatsScreen::OpenWithFile(
                ScreenContextOf(session), session, players, league, coPath, window);
            if (import && window) {
                // As for ImportStats, closing the import screen refreshes the main window's league
                // state.
                QObject::connect(import, &FullScreen::Closed, window,
                                 [window] { window->RefreshLeagueState(); });
            }
        }
        return true;
    });
    screens.AddAction(QStringLiteral("DownloadRoster"), [&session, mainWindow] {
        MainWindow* window = mainWindow ? mainWindow() : nullptr;
        // The roster download is given no league. The action returns whether the screen asks for a
        // refresh.
        DownloadScreen screen(ScreenContextOf(session), session, nullptr,
                              QString::fromLatin1(DownloadRosterCaption), window);
        RunDownloadScreen(screen, window);
        return screen.RefreshWanted();
    });
    screens.AddAction(QStringLiteral("StatsPassword"), [&session, mainWindow] {
        MainWindow* window = mainWindow ? mainWindow() : nullptr;
        // The action is true only when the password screen saved.
        PasswordScreen screen(ScreenContextOf(session), session, window);
        RunDownloadScreen(screen, window);
        return screen.WasSaved();
    });
}

// Registers one scoring table screen whose constructor takes the session, the league and
// NewLeague. The six tables below all have this shape.
template <typename Screen>
void AddScoringScreen(ScreenRegistry& screens, const char* name, Session& session, League& league) {
    screens.Add(QString::fromLatin1(name), [&session, &league](const ScreenRequest& r) {
        return new Screen(session, league, r.NewLeague);
    });
}

void RegisterScoringTables(ScreenRegistry& screens, Session& session, League& league) {
    AddScoringScreen<OffensePlayerScoringScreen>(screens, "ScoringOffensePlayer", session, league);
    AddScoringScreen<TeamOffenseScoringScreen>(screens, "ScoringOffenseTeam", session, league);
    AddScoringScreen<DefensePlayerScoringScreen>(screens, "ScoringDefensePlayer", session, league);
    AddScoringScreen<TeamDefenseScoringScreen>(screens, "ScoringDefenseTeam", session, league);
    AddScoringScreen<SpecialTeamsScoringScreen>(screens, "ScoringSpecialTeams", session, league);
    AddScoringScreen<KickerScoringScreen>(screens, "ScoringKicking", session, league);
}

// The Reports screen on the tab of the report kind asked for, and the report
// preview: argument 1 shows the sample reports, 2 the NFL weekly schedule
// printed into it, anything else an empty preview from which a saved report
// is opened.
void RegisterReportScreens(ScreenRegistry& screens, Session& session, League& league,
                           PlayerFile& players, const std::function<MainWindow*()>& mainWindow) {
    screens.Add(QStringLiteral("Reports"),
                [&session, &league, &players](const ScreenRequest& r) -> FullScreen* {
                    return new ReportsScreen(ScreenContextOf(session), session, league, players,
                                             r.Argument);
                });
    // One ReportWriter is made at registration and its shared pointer is copied into the preview
    // factory. The same writer therefore serves every preview opened and lives as long as the
    // lambda.
    auto writer = std::make_shared<ReportWriter>();
    screens.Add(QStringLiteral("ReportPreview"),
                [&session, &league, writer, mainWindow](const ScreenRequest& r) -> FullScreen* {
                    // Argument 2 hands the shared writer to the schedule preview, which builds its
                    // own screen.
                    if (r.Argument == 2) {
                        return NflSchedulePreview(session, league, *writer,
                                                  mainWindow ? mainWindow() : nullptr);
                    }
                    if (r.Argument == 1) {
                        // Argument 1 loads the sample reports into the writer; if that fails no
                        // screen is made.
                        if (!OpenSampleReports(session, *writer)) {
                            return nullptr;
                        }
                    } else {
                        // Any other argument empties the writer, so a new preview does not show
                        // what an earlier one left.
                        writer->Clear();
                    }
                    return new ReportPreviewScreen(ScreenContextOf(session), session, *writer,
                                                   league.IsOpen() ? &league : nullptr);
                });
    screens.Add(QStringLiteral("Inquiry"),
                [&session, &league, &players](const ScreenRequest&) -> FullScreen* {
                    if (!players.IsOpen()) {
                        return nullptr;
                    }
                    return new InquiryScreen(ScreenContextOf(session), session, &league, players);
                });
    screens.Add(QStringLiteral("FTPUpload"), [&session, &league](const ScreenRequest&) {
        return new FtpUploadScreen(session, league);
    });
    screens.Add(QStringLiteral("Email"), [&session, &league](const ScreenRequest&) -> FullScreen* {
        return EmailScreen::ForLeague(session, league);
    });
    screens.Add(QStringLiteral("EmailNames"),
                [&session, &league](const ScreenRequest&) -> FullScreen* {
                    return EmailNamesScreen::ForMailProgram(session, league);
                });
}

// File menu items 20 and 21, and the backup the reminder at exit asks for.
void RegisterBackupActions(ScreenRegistry& screens, Session& session, League& league,
                           PlayerFile& players, const std::function<MainWindow*()>& mainWindow) {
    screens.AddAction(QStringLiteral("BackupData"), [&session, &league, &players, mainWindow] {
        // Backup and restore run their commands directly and return what each command returns.
        return RunBackupCommand(session, league, players, mainWindow());
    });
    screens.AddAction(QStringLiteral("RestoreData"), [&session, &league, &players, mainWindow] {
        return RunRestoreCommand(session, league, players, mainWindow());
    });
}

void RegisterDraftScreens(ScreenRegistry& screens, Session& session, League& league,
                          PlayerFile& players) {
    screens.Add(QStringLiteral("Draft"),
                [&session, &league, &players](const ScreenRequest&) -> FullScreen* {
                    return DraftScreen::Create(session, league, players);
                });
    screens.Add(QStringLiteral("AuctionDraft"),
                [&session, &league, &players](const ScreenRequest&) -> FullScreen* {
                    return AuctionScreen::Create(session, league, players);
                });
    screens.Add(QStringLiteral("DraftRounds"), [&session, &league](const ScreenRequest&) {
        return new DraftRoundsScreen(session, league);
    });
}

// File menu items 23 and 24.
void RegisterSettingsScreens(ScreenRegistry& screens, Session& session, League& league) {
    // Preferences needs only the session; system options also reads the league.
    screens.Add(QStringLiteral("Preferences"),
                [&session](const ScreenRequest&) { return new PreferencesScreen(session); });
    screens.Add(QStringLiteral("SystemOptions"), [&session, &league](const ScreenRequest&) {
        return new SystemOptionsScreen(session, league);
    });
}

} // namespace

// mainWindow is taken by value and copied into each lambda that captures it, so the caller's
// function object need not live on. Session, league and players are captured by reference and must
// outlive the registry.
void RegisterProgramScreens(ScreenRegistry& screens, Session& session, League& league,
                            PlayerFile& players, std::function<MainWindow*()> mainWindow) {
    RegisterSettingsScreens(screens, session, league);
    RegisterLeagueScreens(screens, session, league, mainWindow);
    RegisterNflScreens(screens, session, league, players);
    RegisterScoringScreens(screens, session, league, players, mainWindow);
    RegisterDownloadScreens(screens, session, league, players, mainWindow);
    RegisterScoringTables(screens, session, league);
    RegisterSeasonScreens(screens, session, league, players);
    RegisterReportScreens(screens, session, league, players, mainWindow);
    RegisterBackupActions(screens, session, league, players, mainWindow);
    RegisterDraftScreens(screens, session, league, players);
}

} // namespace kvl
