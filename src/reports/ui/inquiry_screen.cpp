/*
 * Sets up an NFL stats inquiry and prints it. The user selects by NFL teams and positions,
 * individual players or fantasy rosters, then sets a week range, sort order, detail and zero
 * totals. Selections reads the widgets into an InquirySelections built on base_, which holds the
 * player and fantasy team lists made at construction. ShowSelections writes one back and then
 * brings the shown page and week labels into line. Memorized inquiries are files in the reports
 * folder listed in the combo box; they can be recalled, written new, replaced or deleted. While Ok
 * runs the report, running_ blocks a second run and Escape sets escape_, which the report polls.
 */
#include "reports/ui/inquiry_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "platform/error_report.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "reports/inquiry_report.h"
#include "reports/ui/report_export_screen.h"
#include "reports/ui/report_preview_screen.h"
#include "scoring/memorized_inquiry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kvl {

namespace {

// Every row is user-checkable; ticked sets the starting state of all rows. Teams start all ticked,
// while players and fantasy teams start all unticked.
QListWidget* TickList(const QString& name, const QStringList& items, bool ticked) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    return list;
}

bool Ticked(const QListWidget* list, int row) {
    // A row past the end reads as unticked, so an array longer than its list still gets a value.
    return row < list->count() && list->item(row)->checkState() == Qt::Checked;
}

void Tick(QListWidget* list, int row, bool on) {
    // A row past the end is ignored.
    if (row < list->count()) {
        list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

QScrollBar* WeekBar(const QString& name, int week) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    // Weeks run from 1 to NflMaxWeek, one week per page step; setValue clamps values outside that
    // range.
    bar->setRange(1, NflMaxWeek);
    bar->setPageStep(1);
    bar->setValue(week);
    return bar;
}

} // namespace

InquiryScreen::InquiryScreen(ScreenContext context, Session& session, League* league,
                             PlayerFile& players, QWidget* parent)
    : FullScreen(context, QStringLiteral("Inquiry"), QStringLiteral("NFL Stats Inquiry"), parent),
      session_(session), league_(league && league->IsOpen() ? league : nullptr), players_(players) {
    base_.Players = InquiryPlayerList(players_);
    base_.FantasyTeamNames = InquiryFantasyTeamNames(league_);
    // One flag per fantasy team name, all starting unticked.
    base_.FantasyTeams.assign(std::size_t(base_.FantasyTeamNames.size()), false);
    QString why;
    reportsFolder_ = InquiryReportsFolder(session_.ProgramFolder, &why);
    // Without a reports folder the error is reported. The memorized list stays empty, and
    // NewInquiry refuses to write.
    if (reportsFolder_.isEmpty()) {
        ErrMsg(session_.Errors(), QStringLiteral("Inquiry"), ErrPathNotFound,
               QStringLiteral("Form_Load: ") + why);
    }

    auto* columns = new QHBoxLayout;
    Body()->addLayout(columns, 1);

    // The left column: what to select by, the weeks, the order and the
    // memorized inquiries.
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    auto* selectBox = new QGroupBox(QStringLiteral("Select by"));
    auto* selectLayout = new QVBoxLayout(selectBox);
    auto* selectGroup = new QButtonGroup(this);
    const QStringList selectCaptions = {QStringLiteral("NFL teams and positions"),
                                        QStringLiteral("Individual NFL players"),
                                        QStringLiteral("Fantasy team rosters")};
    for (int i = 0; i < 3; ++i) {
        select_[std::size_t(i)] = new QRadioButton(selectCaptions.at(i));
        select_[std::size_t(i)]->setObjectName(QStringLiteral("optSelect%1").arg(i));
        // The button id is the index, which is also the Mode value and the page index in pages_.
        selectGroup->addButton(select_[std::size_t(i)], i);
        selectLayout->addWidget(select_[std::size_t(i)]);
    }
    left->addWidget(selectBox);

    auto* weeks = new QGridLayout;
    weekFromLabel_ = new QLabel;
    weekFromLabel_->setObjectName(QStringLiteral("lblWeekFrom"));
    weekToLabel_ = new QLabel;
    weekToLabel_->setObjectName(QStringLiteral("lblWeekTo"));
    weekFrom_ = WeekBar(QStringLiteral("scrlWeekFrom"), 1);
    // The To week starts at InquiryStartToWeek for the league; the From week starts at 1.
    weekTo_ = WeekBar(QStringLiteral("scrlWeekTo"), InquiryStartToWeek(league_));
    weeks->addWidget(weekFromLabel_, 0, 0);
    weeks->addWidget(weekFrom_, 0, 1);
    weeks->addWidget(weekToLabel_, 1, 0);
    weeks->addWidget(weekTo_, 1, 1);
    weeks->setColumnStretch(1, 1);
    left->addLayout(weeks);

    auto* sortBox = new QGroupBox(QStringLiteral("Sort by"));
    auto* sortLayout = new QHBoxLayout(sortBox);
    const QStringList sortCaptions = {QStringLiteral("Total TDs"), QStringLiteral("Total yards")};
    for (int i = 0; i < 2; ++i) {
        // The sort buttons are not in a button group. As sibling radio buttons inside one group
        // box, they are still exclusive.
        sort_[std::size_t(i)] = new QRadioButton(sortCaptions.at(i));
        sort_[std::size_t(i)]->setObjectName(QStringLiteral("optSort%1").arg(i));
        sortLayout->addWidget(sort_[std::size_t(i)]);
    }
    left->addWidget(sortBox);
    detail_ = new QCheckBox(QStringLiteral("Weekly detail"));
    detail_->setObjectName(QStringLiteral("chkDetail"));
    zero_ = new QCheckBox(QStringLiteral("Zero totals"));
    zero_->setObjectName(QStringLiteral("chkZero"));
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(detail_);
    ticks->addWidget(zero_);
    left->addLayout(ticks);

    auto* memorized = new QGroupBox(QStringLiteral("Memorized inquiries"));
    auto* memLayout = new QGridLayout(memorized);
    inquiries_ = new QComboBox;
    inquiries_->setObjectName(QStringLiteral("cmbInquiry"));
    auto* newButton = new QPushButton(QStringLiteral("New"));
    newButton->setObjectName(QStringLiteral("cmdNewInquiry"));
    auto* replaceButton = new QPushButton(QStringLiteral("Replace"));
    replaceButton->setObjectName(QStringLiteral("cmdReplaceInquiry"));
    auto* deleteButton = new QPushButton(QStringLiteral("Delete"));
    deleteButton->setObjectName(QStringLiteral("cmdDeleteInquiry"));
    memLayout->addWidget(inquiries_, 0, 0, 1, 3);
    memLayout->addWidget(newButton, 1, 0);
    memLayout->addWidget(replaceButton, 1, 1);
    memLayout->addWidget(deleteButton, 1, 2);
    left->addWidget(memorized);
    left->addStretch(1);
    SetHelpText(newButton, QStringLiteral("Memorizes a new inquiry"));
    SetHelpText(replaceButton, QStringLiteral("Replaces the chosen inquiry with these selections"));
    SetHelpText(deleteButton, QStringLiteral("Deletes the chosen inquiry"));

    // The right column: the list of the chosen way of selecting.
    pages_ = new QStackedWidget;
    columns->addWidget(pages_, 1);
    auto* teamPage = new QWidget;
    auto* teamLayout = new QHBoxLayout(teamPage);
    teamLayout->setContentsMargins(0, 0, 0, 0);
    QStringList teamNames;
    for (int i = 0; i < NflTeamCount; ++i) {
        teamNames << NflTeamTable(i);
    }
    nflTeams_ = TickList(QStringLiteral("lstNflTeams"), teamNames, true);
    teamLayout->addWidget(nflTeams_, 1);
    auto* positionBox = new QGroupBox(QStringLiteral("Positions"));
    auto* positionLayout = new QVBoxLayout(positionBox);
    for (int i = 0; i < InquiryPositionCount; ++i) {
        positions_[std::size_t(i)] = new QCheckBox(InquiryPositionCodes().at(i));
        positions_[std::size_t(i)]->setObjectName(QStringLiteral("chkPositions%1").arg(i));
        positionLayout->addWidget(positions_[std::size_t(i)]);
    }
    positionLayout->addStretch(1);
    teamLayout->addWidget(positionBox);
    pages_->addWidget(teamPage);
    QStringList playerNames;
    for (const InquiryListPlayer& p : base_.Players) {
        // Each player row reads position, team and trimmed name, separated by single spaces.
        playerNames << p.Position + u' ' + p.Team + u' ' + p.Name.trimmed();
    }
    playerList_ = TickList(QStringLiteral("lstPlayers"), playerNames, false);
    pages_->addWidget(playerList_);
    fantasyTeams_ = TickList(QStringLiteral("lstFantasyTeams"), base_.FantasyTeamNames, false);
    pages_->addWidget(fantasyTeams_);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("lblStatus"));
    Body()->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    auto* review = new QPushButton(QStringLiteral("&Review"));
    review->setObjectName(QStringLiteral("cmdReview"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(review);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    Body()->addLayout(buttons);
    SetOkCancel(ok, cancel);
    SetHelpText(review, QStringLiteral("Shows the list of the chosen way of selecting"));

    // idClicked fires only when the user clicks, so ShowSelections calls ModeChanged itself.
    connect(selectGroup, &QButtonGroup::idClicked, this, [this] { ModeChanged(); });
    connect(weekFrom_, &QScrollBar::valueChanged, this, [this] { WeekChanged(); });
    connect(weekTo_, &QScrollBar::valueChanged, this, [this] { WeekChanged(); });
    connect(review, &QPushButton::clicked, this, [this] {
        // Shows the page of the checked mode and moves focus to it.
        pages_->setCurrentIndex(Selections().Mode);
        pages_->currentWidget()->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    // activated fires only when the user picks an entry, so ListInquiries changing the current
    // index does not recall anything.
    connect(inquiries_, &QComboBox::activated, this, [this](int index) { RecallInquiry(index); });
    connect(newButton, &QPushButton::clicked, this, [this] { NewInquiry(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { ReplaceInquiry(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteInquiry(); });

    // The screen opens on base_, with the To week from the scroll bar, and then fills the
    // memorized list.
    InquirySelections start = base_;
    start.ToWeek = weekTo_->value();
    ShowSelections(start);
    ListInquiries();
}

InquirySelections InquiryScreen::Selections() const {
    // Starting from base_ carries over the player names and fantasy team names, which the widgets
    // do not hold. If no mode button is checked, Mode keeps base_'s value.
    InquirySelections s = base_;
    for (int i = 0; i < 3; ++i) {
        if (select_[std::size_t(i)]->isChecked()) {
            s.Mode = i;
        }
    }
    for (int i = 0; i < NflTeamCount; ++i) {
        s.NflTeams[std::size_t(i)] = Ticked(nflTeams_, i);
    }
    for (int i = 0; i < InquiryPositionCount; ++i) {
        s.Positions[std::size_t(i)] = positions_[std::size_t(i)]->isChecked();
    }
    for (std::size_t i = 0; i < s.Players.size(); ++i) {
        s.Players[i].Ticked = Ticked(playerList_, int(i));
    }
    for (std::size_t i = 0; i < s.FantasyTeams.size(); ++i) {
        s.FantasyTeams[i] = Ticked(fantasyTeams_, int(i));
    }
    s.FromWeek = weekFrom_->value();
    s.ToWeek = weekTo_->value();
    // Sort is 1 only when "Total yards" is checked; otherwise it is 0.
    s.Sort = sort_[1]->isChecked() ? 1 : 0;
    s.Detail = detail_->isChecked();
    s.Zero = zero_->isChecked();
    return s;
}

void InquiryScreen::ShowSelections(const InquirySelections& s) {
    // Mode is clamped to 0..2 and Sort to 0..1, so a stored Mode of 5 checks the third button.
    select_[std::size_t(std::clamp(s.Mode, 0, 2))]->setChecked(true);
    for (int i = 0; i < NflTeamCount; ++i) {
        Tick(nflTeams_, i, s.NflTeams[std::size_t(i)]);
    }
    for (int i = 0; i < InquiryPositionCount; ++i) {
        positions_[std::size_t(i)]->setChecked(s.Positions[std::size_t(i)]);
    }
    for (std::size_t i = 0; i < s.Players.size(); ++i) {
        Tick(playerList_, int(i), s.Players[i].Ticked);
    }
    for (std::size_t i = 0; i < s.FantasyTeams.size(); ++i) {
        Tick(fantasyTeams_, int(i), s.FantasyTeams[i]);
    }
    weekFrom_->setValue(s.FromWeek);
    weekTo_->setValue(s.ToWeek);
    sort_[std::size_t(std::clamp(s.Sort, 0, 1))]->setChecked(true);
    detail_->setChecked(s.Detail);
    zero_->setChecked(s.Zero);
    // Setting checks and values programmatically does not raise idClicked. A scroll bar also skips
    // valueChanged when its value is unchanged, so both refreshes are called explicitly.
    ModeChanged();
    WeekChanged();
}

void InquiryScreen::ModeChanged() {
    pages_->setCurrentIndex(Selections().Mode);
}

void InquiryScreen::WeekChanged() {
    const auto text = [](const char* label, int week) {
        // For week 3 the From label reads "From: 3 " followed by NflWeekLabel(3).
        return QString::fromLatin1(label) + u' ' + QString::number(week) + u' ' +
               NflWeekLabel(week);
    };
    weekFromLabel_->setText(text("From:", weekFrom_->value()));
    weekToLabel_->setText(text("To:", weekTo_->value()));
}

void InquiryScreen::SetStatus(const QString& text) {
    status_->setText(text);
}

void InquiryScreen::keyPressEvent(QKeyEvent* event) {
    // During a run, Escape only asks the report to stop and is not passed on to FullScreen.
    if (running_ && event->key() == Qt::Key_Escape) {
        escape_ = true;
        return;
    }
    FullScreen::keyPressEvent(event);
}

void InquiryScreen::Ok() {
    // The report pumps events while it runs, so OK can be clicked again; running_ turns that
    // second click away.
    if (running_) {
        return;
    }
    InquirySelections s = Selections();
    ReportOutput output(session_, writer_, league_);
    output.StreamPath = ChosenInquiryPath();
    // An ExportDialog set on the screen takes the place of ReportExportScreen.
    output.ExportDialog =
        ExportDialog ? ExportDialog : [this](const ExportDefaults&, ExportChoice& choice) {
            return ReportExportScreen::Run(ScreenContextOf(session_), this, choice,
                                           session_.Settings.SuppressOverwriteWarning);
        };
    running_ = true;
    escape_ = false;
    InquiryReportRun run{session_, players_, league_, output, writer_, s, {}};
    run.Callbacks.Status = [this](const QString& text) { SetStatus(text); };
    run.Callbacks.Canceled = [this] {
        // Events are processed before escape_ is read, so an Escape press and repaints get through
        // while the report runs on the GUI thread.
        QCoreApplication::processEvents();
        return escape_;
    };
    const InquiryReportResult result = PrintInquiryReport(run);
    running_ = false;
    SetStatus({});
    // A one-week range has turned the detail off.
    detail_->setChecked(s.Detail);
    // A report that did not finish shows no preview.
    if (!result.Finished) {
        return;
    }
    // A ShowPreview set on the screen takes the place of the modal preview screen.
    if (ShowPreview) {
        ShowPreview(writer_, output);
        return;
    }
    ReportPreviewScreen preview(ScreenContextOf(session_), session_, writer_, league_, this);
    preview.ShowDocument();
    preview.RunModally();
}

QString InquiryScreen::ChosenInquiryPath() const {
    // Gives an empty path when no inquiry is chosen; each combo entry's data is its file path.
    return inquiries_->currentIndex() < 0 ? QString() : inquiries_->currentData().toString();
}

void InquiryScreen::ListInquiries(const QString& select) {
    inquiries_->clear();
    if (reportsFolder_.isEmpty()) {
        return;
    }
    for (const MemorizedInquiry& m : ListMemorizedInquiries(reportsFolder_)) {
        inquiries_->addItem(m.Description, m.Path);
    }
    // An empty select leaves no entry current; otherwise the entry with that path is chosen, or
    // none if it is absent.
    inquiries_->setCurrentIndex(select.isEmpty() ? -1 : inquiries_->findData(select));
}

void InquiryScreen::RecallInquiry(int index) {
    if (index < 0) {
        return;
    }
    SetStatus(QString::fromLatin1(InquirySettingStatus));
    InquirySelections s = Selections();
    // The file is applied on top of the current selections. If that fails, the widgets are left as
    // they were and a warning is shown.
    if (!ApplyMemorizedInquiry(inquiries_->itemData(index).toString(), s)) {
        SetStatus({});
        Prompts().Show(QString::fromLatin1(InquiryCorruptMessage), session_.MessageTitle,
                       MessageIcon::Warning);
        return;
    }
    ShowSelections(s);
    SetStatus({});
}

void InquiryScreen::NewInquiry() {
    const std::optional<QString> answer =
        Prompts().Input(InputRequest{QString::fromLatin1(InquiryDescriptionPrompt),
                                     QString::fromLatin1(InquiryDescriptionTitle), QString()});
    // A cancelled prompt and a blank description both end with the same message.
    const QString description = answer.value_or(QString()).trimmed();
    if (description.isEmpty()) {
        Prompts().Show(QString::fromLatin1(InquiryNoDescriptionMessage), session_.MessageTitle,
                       MessageIcon::Information);
        return;
    }
    const std::optional<QString> path =
        reportsFolder_.isEmpty() ? std::nullopt : NewInquiryPath(reportsFolder_);
    if (!path) {
        Prompts().Show(QString::fromLatin1(InquiryNumbersUsedMessage), session_.MessageTitle,
                       MessageIcon::Warning);
        return;
    }
    QString why;
    if (!WriteMemorizedInquiry(
            *path,
            MemorizedInquiryLines(description, InquiryExportLine(reportsFolder_), Selections()),
            &why)) {
        ErrMsg(session_.Errors(), QStringLiteral("Inquiry"), ErrPathFileAccess,
               QStringLiteral("cmdNewInquiry_Click: ") + why);
        return;
    }
    // The list is re-read with the new file chosen.
    ListInquiries(*path);
}

void InquiryScreen::ReplaceInquiry() {
    const QString path = ChosenInquiryPath();
    if (path.isEmpty()) {
        Prompts().Show(QString::fromLatin1(InquiryNoReplaceMessage), session_.MessageTitle,
                       MessageIcon::Information);
        return;
    }
    // The description shown in the combo box is written back unchanged.
    const QString description = inquiries_->currentText();
    // The export choice remembered in the file stays; only the selections
    // are new.
    const QString exportLine =
        StoredInquiryExportLine(path).value_or(InquiryExportLine(reportsFolder_));
    QString why;
    if (!WriteMemorizedInquiry(path, MemorizedInquiryLines(description, exportLine, Selections()),
                               &why)) {
        ErrMsg(session_.Errors(), QStringLiteral("Inquiry"), ErrPathFileAccess,
               QStringLiteral("cmdReplaceInquiry_Click: ") + why);
        return;
    }
    Prompts().Show(InquiryReplacedMessage(description), session_.MessageTitle,
                   MessageIcon::Information);
}

void InquiryScreen::DeleteInquiry() {
    const QString path = ChosenInquiryPath();
    if (path.isEmpty()) {
        Prompts().Show(QString::fromLatin1(InquiryNoDeleteMessage), session_.MessageTitle,
                       MessageIcon::Information);
        return;
    }
    if (!Prompts().Confirm(InquiryDeleteQuestion(inquiries_->currentText()),
                           session_.MessageTitle)) {
        return;
    }
    // A failed delete is reported, but the list is re-read either way, leaving no entry chosen.
    if (!QFile::remove(path)) {
        ErrMsg(session_.Errors(), QStringLiteral("Inquiry"), ErrPathFileAccess,
               QStringLiteral("cmdDeleteInquiry_Click: cannot delete ") + path);
    }
    ListInquiries();
}

} // namespace kvl
