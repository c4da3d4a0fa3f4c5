#pragma once

#include "platform/report/paginator.h"
#include "platform/ui/full_screen.h"
#include "reports/report_output.h"
#include "scoring/stats_inquiry.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QStackedWidget;

namespace kvl {

class League;
class PlayerFile;
class Session;

// "NFL Stats Inquiry": chosen players' yardage and touchdowns over a range
// of NFL weeks, printed as a report; the selections can be memorized.
// Controls: optSelect0-2, lstNflTeams, chkPositions0-7, lstPlayers,
// lstFantasyTeams, scrlWeekFrom, scrlWeekTo, lblWeekFrom, lblWeekTo,
// optSort0-1, chkDetail, chkZero, cmbInquiry, cmdNewInquiry,
// cmdReplaceInquiry, cmdDeleteInquiry, cmdReview, cmdOK, cmdCancel,
// lblStatus.
class InquiryScreen : public FullScreen {
    Q_OBJECT
public:
    InquiryScreen(ScreenContext context, Session& session, League* league, PlayerFile& players,
                  QWidget* parent = nullptr);

    // Shows the finished document; the modal preview unless a test gives
    // its own.
    std::function<void(ReportWriter& writer, ReportOutput& output)> ShowPreview;
    // The export dialog of a run; the "Report Export" screen unless a test
    // gives its own.
    std::function<bool(const ExportDefaults& defaults, ExportChoice& choice)> ExportDialog;

    // The selections as the controls now show them.
    InquirySelections Selections() const;
    // Runs the inquiry (cmdOK).
    void Ok();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowSelections(const InquirySelections& s);
    void ModeChanged();
    void WeekChanged();
    void ListInquiries(const QString& select = {});
    void RecallInquiry(int index);
    void NewInquiry();
    void ReplaceInquiry();
    void DeleteInquiry();
    void SetStatus(const QString& text);
    QString ChosenInquiryPath() const;

    Session& session_;
    League* league_;
    PlayerFile& players_;
    InquirySelections base_; // the lists the controls show
    ReportWriter writer_;
    QString reportsFolder_;
    bool running_ = false;
    bool escape_ = false;

    std::array<QRadioButton*, 3> select_{};
    QStackedWidget* pages_;
    QListWidget* nflTeams_;
    std::array<QCheckBox*, InquiryPositionCount> positions_{};
    QListWidget* playerList_;
    QListWidget* fantasyTeams_;
    QScrollBar* weekFrom_;
    QScrollBar* weekTo_;
    QLabel* weekFromLabel_;
    QLabel* weekToLabel_;
    std::array<QRadioButton*, 2> sort_{};
    QCheckBox* detail_;
    QCheckBox* zero_;
    QComboBox* inquiries_;
    QLabel* status_;
};

} // namespace kvl
