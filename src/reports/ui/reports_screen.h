#pragma once

#include "platform/report/paginator.h"
#include "platform/ui/full_screen.h"
#include "program/program_settings.h"
#include "reports/report_options.h"
#include "reports/report_output.h"
#include "reports/report_streams.h"
#include "reports/ui/report_option_pages.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace kvl {

class League;
class PlayerFile;
class Session;
class StreamsScreen;

// "Reports - " + league: one tab per catalogue kind, the report options of
// the league, the week to report, the commissioner notes and the page setup
// shared by every report.
//
// Controls without a documented name: tabReports (the tabs), lblWeek0..4
// (the "Week Number To Report:" labels of tabs 0-3 and 13), fraDisplay (the
// lineup display order), txtFromWeek0..3 / txtToWeek0..3 (transactions,
// leaders, free agents, averages), chkFreePosition0..10, lstSort,
// optYTDFantasy0/1 ("Fantasy Teams", "Individual Players"), cmdSelectAll,
// cmdClearAll, cmdNewStream0/1, cmdEditStream, cmdDeleteStream (the stream
// editor and the delete question),
// lblFontName, lblFontSize, lblSample.
class ReportsScreen : public FullScreen {
    Q_OBJECT
public:
    ReportsScreen(ScreenContext context, Session& session, League& league, PlayerFile& players,
                  int tab, QWidget* parent = nullptr);

    // Shows the finished document; the modal preview window unless a test
    // gives its own.
    std::function<void(ReportWriter& writer, ReportOutput& output)> ShowPreview;
    // The export dialog of a run; the "Report Export" screen unless a test
    // gives its own.
    std::function<bool(const ExportDefaults& defaults, ExportChoice& choice)> ExportDialog;
    // The customize screen; a test may drive the layout directly.
    std::function<bool(std::array<StandingsSectionLayout, StandingsSections>& layout)> Customize;

    // The stream editor; the modal screen unless a test drives it itself.
    // True when it saved.
    std::function<bool(StreamsScreen& editor)> EditStreams;
    // The notes window of a stream's standings report; empty keeps the notes.
    std::function<std::optional<QString>(const QString& leagueName, const QString& notes)>
        EditNotes;

    // The options as the controls now show them.
    ReportOptions GatheredOptions() const;
    // The same with the week range, free-agent positions and NFL teams: what
    // a report added to a stream takes.
    StreamReportSettings GatheredStreamSettings() const;
    // What the last stream run came to (its e-mail subject, its files).
    const StreamRunResult& LastStreamRun() const { return lastStreamRun_; }
    const QString& Notes() const;
    int Week() const;
    // Runs the current tab's report (cmdOK).
    void Ok();

protected:
    void DiscardChanges() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildOptionsTab(int kind);
    QWidget* BuildStandingsTab();
    QWidget* BuildDraftTab(bool worksheets);
    QWidget* BuildYtdFantasyTab();
    QWidget* BuildStreamsTab();
    QWidget* BuildPageSetupTab();
    QWidget* BuildPlainTab(const QString& text);
    QWidget* WeekPanel(int index);

    void ApplyOpeningRules();
    void TabChanged(int tab);
    void WeekChanged(int week);
    void LoadNotes();
    void ListStreams();
    QString CurrentStreamPath() const;
    void SelectStream(const QString& path);
    void EditStream(const QString& path, bool multiLeague);
    void EditCurrentStream();
    void DeleteCurrentStream();
    void RunStream();
    void ShowPageSetup();
    void PageSetupChanged();
    bool RememberOptions();

    Session& session_;
    League& league_;
    PlayerFile& players_;
    ReportOptions options_;
    ProgramSettings settingsSnapshot_;
    bool optionsChanged_ = false;
    bool settingsChanged_ = false;
    bool running_ = false;
    bool loading_ = false;
    QString notes_;
    ReportWriter writer_;
    StreamRunResult lastStreamRun_;

    QTabWidget* tabs_;
    QScrollBar* week_;
    std::array<QLabel*, 5> weekLabels_{};
    QPlainTextEdit* notesBox_;
    ReportOptionPages optionPages_{ReportOptionPages::Use::Tabs};
    QCheckBox* draftCommissioner_ = nullptr;
    QCheckBox* draftOwner_ = nullptr;
    QListWidget* players_list_ = nullptr;
    QRadioButton* ytdIndividual_ = nullptr;
    QComboBox* streams_ = nullptr;
    QCheckBox* pagedHtml_ = nullptr;
    QLabel* currentReport_ = nullptr;
    std::array<QLineEdit*, 3> headers_{};
    std::array<QLineEdit*, 3> footers_{};
    QCheckBox* bold_ = nullptr;
    QCheckBox* italics_ = nullptr;
    QComboBox* border_ = nullptr;
    QLabel* fontName_ = nullptr;
    QLabel* fontSize_ = nullptr;
    QLabel* sample_ = nullptr;
};

} // namespace kvl
