/*
 * Builds the tabbed reports screen for a league: one tab per catalogue entry, a week scroll bar
 * shared by the tabs that report a week, and OK and Cancel. Option tabs come from
 * ReportOptionPages, which owns their controls; the standings, draft, year-to-date, streams and
 * page-setup tabs are built here. OK first writes any page-setup changes to the INI, then on a
 * report tab gathers the options into the league's options text and runs either the selected
 * report stream or the catalogue report for the tab, showing the result in a ReportPreviewScreen.
 * Page-setup controls write straight into session_.Settings unless loading_ is set;
 * settingsSnapshot_ puts them back on close unless OK wrote them. optionsChanged_ marks league
 * options still to be written, which closeEvent or a multi-league stream run does.
 */
#include "reports/ui/reports_screen.h"

#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/file_store.h"
#include "platform/ui/scroll_page.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "reports/owner_email.h"
#include "reports/report_catalogue.h"
#include "reports/report_streams.h"
#include "reports/ui/customize_screen.h"
#include "reports/ui/report_export_screen.h"
#include "reports/ui/report_option_pages.h"
#include "reports/ui/report_preview_screen.h"
#include "reports/ui/streams_screen.h"
#include "reports/weekly_reports.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Used both as report kinds in BuildOptionsTab and as tab indexes in TabChanged, so tab i is taken
// to be report kind i; a kind's position here is also the index of its week label, so kind 13
// shows lblWeek4.
constexpr int kWeekTabs[] = {0, 1, 2, 3, 13};

} // namespace

ReportsScreen::ReportsScreen(ScreenContext context, Session& session, League& league,
                             PlayerFile& players, int tab, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Reports"),
                 QStringLiteral("Reports - ") + league.Options.LeagueName.trimmed(), parent),
      session_(session), league_(league), players_(players),
      options_(ParseReportOptions(league.Options.ReportOptions)),
      settingsSnapshot_(session.Settings) {
    // Stays set until the end of construction so PageSetupChanged ignores the signals fired while
    // the controls are filled.
    loading_ = true;
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabReports"));
    // One tab per catalogue entry in catalogue order; the kinds with their own tab are built here,
    // the others get their option page or a plain label with the stream name.
    for (const ReportCatalogueEntry& e : ReportCatalogue()) {
        QWidget* page = nullptr;
        switch (e.Kind) {
        case 1:
            page = BuildStandingsTab();
            break;
        case 8:
        case 9:
            page = BuildDraftTab(e.Kind == 8);
            break;
        case 15:
            page = BuildYtdFantasyTab();
            break;
        case 16:
            page = BuildStreamsTab();
            break;
        case 17:
            page = BuildPageSetupTab();
            break;
        default:
            page = ReportOptionPages::HasPage(e.Kind)
                       ? BuildOptionsTab(e.Kind)
                       : BuildPlainTab(QString::fromLatin1(e.StreamName));
            break;
        }
        tabs_->addTab(ScrollPage(page), QString::fromLatin1(e.TabCaption));
    }
    Body()->addWidget(tabs_, 1);

    week_ = new QScrollBar(Qt::Horizontal, this);
    week_->setObjectName(QStringLiteral("scrlWeek"));
    Body()->addWidget(week_);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* esc = new QPushButton(QStringLiteral("Cancel"), this);
    esc->setObjectName(QStringLiteral("cmdEsc"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    Body()->addLayout(buttons);
    SetOkCancel(ok, esc);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });

    // The stored options are shown before ApplyOpeningRules so that the league's rules can
    // override them.
    optionPages_.Show(options_);
    ShowPageSetup();
    ApplyOpeningRules();
    ListStreams();
    // The week and tab signals are connected only after the scroll bar has its range and value, so
    // the calls below run the handlers once by hand; setCurrentIndex fires no signal when the tab
    // is already 0.
    connect(week_, &QScrollBar::valueChanged, this, [this](int w) { WeekChanged(w); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int t) { TabChanged(t); });
    // A tab outside 0 to 16 opens on the first tab.
    tabs_->setCurrentIndex(tab >= 0 && tab <= 16 ? tab : 0);
    TabChanged(tabs_->currentIndex());
    WeekChanged(week_->value());
    loading_ = false;
}

QWidget* ReportsScreen::WeekPanel(int index) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("lblWeek%1").arg(index));
    // The labels are kept so WeekChanged can update every one that was built.
    weekLabels_[std::size_t(index)] = label;
    return label;
}

QWidget* ReportsScreen::BuildOptionsTab(int kind) {
    QWidget* page = optionPages_.BuildPage(kind, this);
    // kind 2, for example, sits at position 2 of kWeekTabs and gets lblWeek2 at the top of its
    // tab.
    const auto week = std::ranges::find(kWeekTabs, kind);
    if (week != std::end(kWeekTabs)) {
        // The week to report heads the tab.
        auto* layout = static_cast<QBoxLayout*>(page->layout());
        layout->insertWidget(0, WeekPanel(int(week - std::begin(kWeekTabs))));
    }
    return page;
}

QWidget* ReportsScreen::BuildStandingsTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // Index 1 matches kind 1's position in kWeekTabs.
    layout->addWidget(WeekPanel(1));
    layout->addWidget(new QLabel(QStringLiteral("Commissioner Notes"), page));
    notesBox_ = new QPlainTextEdit(page);
    notesBox_->setObjectName(QStringLiteral("txtNotes"));
    // Tab inserts a tab character in the notes instead of moving focus, as the help text tells the
    // user.
    notesBox_->setTabChangesFocus(false);
    SetHelpText(notesBox_, QStringLiteral("Use the Tab key to align any columns and use Enter to "
                                          "create a blank line."));
    // notes_ follows every edit; it is what a report run receives.
    connect(notesBox_, &QPlainTextEdit::textChanged, this,
            [this] { notes_ = notesBox_->toPlainText(); });
    layout->addWidget(notesBox_, 1);
    auto* customize = new QPushButton(QStringLiteral("Customize"), page);
    customize->setObjectName(QStringLiteral("cmdCustomize"));
    connect(customize, &QPushButton::clicked, this, [this] {
        // The customize screen works on a copy, so a cancel leaves options_ unchanged; the
        // Customize hook replaces the screen when set.
        auto layout = options_.Layout;
        const bool accepted = Customize ? Customize(layout) : [&] {
            CustomizeScreen screen(ScreenContextOf(session_), layout, this);
            const bool ok = screen.RunModally();
            layout = screen.Layout();
            return ok;
        }();
        if (accepted) {
            // The layout goes into the league's options at once, so that
            // closing the screen keeps it even without a report run.
            options_.Layout = layout;
            // The league's stored text is parsed again rather than formatting options_, so only
            // the layout changes there; edits still on the other tabs reach the league only
            // through RememberOptions.
            ReportOptions stored = ParseReportOptions(league_.Options.ReportOptions);
            stored.Layout = layout;
            league_.Options.ReportOptions = FormatReportOptions(stored);
            optionsChanged_ = true;
        }
    });
    layout->addWidget(customize);
    return page;
}

QWidget* ReportsScreen::BuildDraftTab(bool worksheets) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    if (worksheets) {
        draftCommissioner_ = NamedCheckBox(page, QStringLiteral("chkDraftCommissioner"),
                                           QStringLiteral("Print work sheets for commissioner"));
        draftOwner_ = NamedCheckBox(page, QStringLiteral("chkDraftOwner"),
                                    QStringLiteral("Print work sheets for owners"));
        // Commissioner work sheets start chosen; Ok turns the run away when both boxes are
        // cleared.
        draftCommissioner_->setChecked(true);
        layout->addWidget(draftCommissioner_);
        layout->addWidget(draftOwner_);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("Draft Summary"), page));
    }
    layout->addStretch();
    return page;
}

QWidget* ReportsScreen::BuildYtdFantasyTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* choice = new QHBoxLayout;
    auto* teams = new QRadioButton(QStringLiteral("Fantasy Teams"), page);
    teams->setObjectName(QStringLiteral("optYTDFantasy0"));
    // Only the individual-players button is kept, since the two are exclusive and its state tells
    // which is chosen.
    teams->setChecked(true);
    ytdIndividual_ = new QRadioButton(QStringLiteral("Individual Players"), page);
    ytdIndividual_->setObjectName(QStringLiteral("optYTDFantasy1"));
    choice->addWidget(teams);
    choice->addWidget(ytdIndividual_);
    layout->addLayout(choice);
    auto* search = NamedLineEdit(page, QStringLiteral("txtSearch"), 30);
    layout->addWidget(search);
    players_list_ = new QListWidget(page);
    players_list_->setObjectName(QStringLiteral("lstPlayers"));
    players_list_->setSelectionMode(QAbstractItemView::MultiSelection);
    if (players_.IsOpen()) {
        for (const PlayerIndexEntry& p : players_.PlayerIndex()) {
            // Each row reads name, team and position separated by tabs, and carries the player's
            // record key as an integer for GatheredStreamSettings.
            auto* item = new QListWidgetItem(p.PlayerName.trimmed() + u'\t' + p.NflTeam.trimmed() +
                                                 u'\t' + p.Position.trimmed(),
                                             players_list_);
            item->setData(Qt::UserRole, p.RecordKey.toInt());
        }
    }
    layout->addWidget(players_list_, 1);
    // Typing jumps to the first row starting with the text, ignoring case; NoUpdate moves the
    // current row without touching the multi-selection. An empty text matches the first row.
    connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (int i = 0; i < players_list_->count(); ++i) {
            if (players_list_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                players_list_->scrollToItem(players_list_->item(i));
                players_list_->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                break;
            }
        }
    });
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Select All"), page);
    all->setObjectName(QStringLiteral("cmdSelectAll"));
    auto* none = new QPushButton(QStringLiteral("Clear All"), page);
    none->setObjectName(QStringLiteral("cmdClearAll"));
    connect(all, &QPushButton::clicked, players_list_, &QListWidget::selectAll);
    connect(none, &QPushButton::clicked, players_list_, &QListWidget::clearSelection);
    buttons->addWidget(all);
    buttons->addWidget(none);
    layout->addLayout(buttons);
    return page;
}

QWidget* ReportsScreen::BuildStreamsTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    streams_ = new QComboBox(page);
    streams_->setObjectName(QStringLiteral("cmbReports"));
    layout->addWidget(streams_);
    pagedHtml_ = NamedCheckBox(page, QStringLiteral("chkPagedHTML"),
                               QStringLiteral("Create paged html when exporting to html."));
    pagedHtml_->setChecked(league_.Options.PagedHtml != 0);
    connect(pagedHtml_, &QCheckBox::toggled, this, [this](bool on) {
        // Stored as -1 for on and 0 for off, and read back as on for any non-zero value; the
        // league option changes at once and is marked for writing.
        league_.Options.PagedHtml = on ? -1 : 0;
        optionsChanged_ = true;
    });
    layout->addWidget(pagedHtml_);
    const struct {
        const char* Name;
        const char* Caption;
    } buttons[] = {
        {"cmdNewStream0", "New Report Stream (contains reports for this league only)"},
        {"cmdNewStream1", "New Report Stream (contains report streams from any/all leagues)"},
        {"cmdEditStream", "Edit Current Report Stream"},
        {"cmdDeleteStream", "Delete Current Report Stream"},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.Caption), page);
        button->setObjectName(QString::fromLatin1(b.Name));
        layout->addWidget(button);
        const QString name = QString::fromLatin1(b.Name);
        // The name captured by value routes each click; both new buttons open an empty editor,
        // cmdNewStream1 for a multi-league stream.
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (name == u"cmdNewStream0" || name == u"cmdNewStream1") {
                EditStream(QString(), name == u"cmdNewStream1");
            } else if (name == u"cmdEditStream") {
                EditCurrentStream();
            } else {
                DeleteCurrentStream();
            }
        });
    }
    currentReport_ = new QLabel(page);
    currentReport_->setObjectName(QStringLiteral("lblCurrentReport"));
    // Hidden until a stream run reports a non-empty text through its CurrentReport hook.
    currentReport_->hide();
    layout->addWidget(currentReport_);
    layout->addStretch();
    return page;
}

QWidget* ReportsScreen::BuildPageSetupTab() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* printer = new QGroupBox(QStringLiteral("Header/Footer Options"), page);
    printer->setObjectName(QStringLiteral("fraPrinter"));
    auto* grid = new QGridLayout(printer);
    const QStringList parts{QStringLiteral("Left"), QStringLiteral("Center"),
                            QStringLiteral("Right")};
    grid->addWidget(new QLabel(QStringLiteral("Header"), printer), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Footer"), printer), 0, 2);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(parts.at(i), printer), i + 1, 0);
        headers_[std::size_t(i)] =
            NamedLineEdit(printer, QStringLiteral("txtHeader%1").arg(i), 100);
        footers_[std::size_t(i)] =
            NamedLineEdit(printer, QStringLiteral("txtFooter%1").arg(i), 100);
        grid->addWidget(headers_[std::size_t(i)], i + 1, 1);
        grid->addWidget(footers_[std::size_t(i)], i + 1, 2);
        for (QLineEdit* field : {headers_[std::size_t(i)], footers_[std::size_t(i)]}) {
            // Checked on leaving the box: "|" separates the parts.
            connect(field, &QLineEdit::editingFinished, this, [this, field] {
                // A changed text is put back only when the cleaning altered it, and the edit is
                // then recorded either way.
                const QString clean = RemoveHeaderBar(field->text(), Prompts());
                if (clean != field->text()) {
                    field->setText(clean);
                }
                PageSetupChanged();
            });
        }
    }
    bold_ = NamedCheckBox(printer, QStringLiteral("chkBold"), QStringLiteral("Bold"));
    italics_ = NamedCheckBox(printer, QStringLiteral("chkItalics"), QStringLiteral("Italics"));
    grid->addWidget(bold_, 4, 1);
    grid->addWidget(italics_, 4, 2);
    layout->addWidget(printer);

    auto* font = new QGroupBox(QStringLiteral("Border/Font Options"), page);
    font->setObjectName(QStringLiteral("fraFont"));
    auto* v = new QVBoxLayout(font);
    v->addWidget(new QLabel(QStringLiteral("Border Style"), font));
    border_ = new QComboBox(font);
    border_->setObjectName(QStringLiteral("cmbBorder"));
    border_->addItems({QStringLiteral("None"), QStringLiteral("Bottom Only"),
                       QStringLiteral("Top Only"), QStringLiteral("Top and Bottom"),
                       QStringLiteral("Box")});
    v->addWidget(border_);
    auto* fontButton = new QPushButton(QStringLiteral("Font"), font);
    fontButton->setObjectName(QStringLiteral("cmdFont"));
    fontName_ = new QLabel(font);
    fontName_->setObjectName(QStringLiteral("lblFontName"));
    fontSize_ = new QLabel(font);
    fontSize_->setObjectName(QStringLiteral("lblFontSize"));
    v->addWidget(fontButton);
    v->addWidget(fontName_);
    v->addWidget(fontSize_);
    const char* const colourCaptions[2] = {"Foreground Color", "Background Color"};
    for (int i = 0; i < 2; ++i) {
        auto* colour = new QPushButton(QString::fromLatin1(colourCaptions[i]), font);
        colour->setObjectName(QStringLiteral("cmdTextColor%1").arg(i));
        v->addWidget(colour);
        connect(colour, &QPushButton::clicked, this, [this, i] {
            // Button 0 edits the text colour, button 1 the background colour, straight in the
            // session settings.
            int64_t& value =
                i == 0 ? session_.Settings.ReportTextColor : session_.Settings.ReportBackColor;
            const QColor chosen = QColorDialog::getColor(ColourFromValue(value), this);
            if (chosen.isValid()) {
                // Packed with red in the low byte, green next and blue above: red 255, green 128,
                // blue 0 gives 255 + 128 × 256 = 33023.
                value = int64_t(chosen.red()) | (int64_t(chosen.green()) << 8) |
                        (int64_t(chosen.blue()) << 16);
                // The colour is already in the settings; this call marks the settings for saving,
                // and ShowPageSetup recolours the sample.
                PageSetupChanged();
                ShowPageSetup();
            }
        });
    }
    sample_ = new QLabel(QStringLiteral("Sample Text"), font);
    sample_->setObjectName(QStringLiteral("lblSample"));
    sample_->setAutoFillBackground(true);
    v->addWidget(sample_);
    v->addStretch();
    layout->addWidget(font);

    connect(fontButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // The size is kept between 6 and 14 both going in and coming out: a chosen 20 is stored as
        // 14.
        QFont current(session_.Settings.ReportFontName,
                      std::clamp(session_.Settings.ReportFontSize, 6, 14));
        const QFont chosen = QFontDialog::getFont(&ok, current, this, QStringLiteral("Font"));
        if (ok) {
            session_.Settings.ReportFontName = chosen.family();
            session_.Settings.ReportFontSize = std::clamp(chosen.pointSize(), 6, 14);
            PageSetupChanged();
            ShowPageSetup();
        }
    });
    connect(bold_, &QCheckBox::toggled, this, [this] { PageSetupChanged(); });
    connect(italics_, &QCheckBox::toggled, this, [this] { PageSetupChanged(); });
    connect(border_, &QComboBox::currentIndexChanged, this, [this] { PageSetupChanged(); });
    return page;
}

QWidget* ReportsScreen::BuildPlainTab(const QString& text) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(text, page));
    layout->addStretch();
    return page;
}

void ReportsScreen::ApplyOpeningRules() {
    const int week = ReportScrollWeek(league_.Options);
    // The range is set before the value so the value is not held to an older range; the screen
    // opens on the last week allowed.
    week_->setRange(1, week);
    week_->setValue(week);
    optionPages_.ApplyLeague(league_.Options, week, session_.Settings.QuickScore);
}

void ReportsScreen::ShowPageSetup() {
    // The previous flag is restored afterwards, so the call also works during construction;
    // setting the check boxes and border list fires signals that would otherwise copy half-updated
    // controls back into the settings.
    const bool wasLoading = loading_;
    loading_ = true;
    const ProgramSettings& s = session_.Settings;
    for (int i = 0; i < 3; ++i) {
        headers_[std::size_t(i)]->setText(s.ReportHeader[std::size_t(i)]);
        footers_[std::size_t(i)]->setText(s.ReportFooter[std::size_t(i)]);
    }
    bold_->setChecked(s.ReportBold);
    italics_->setChecked(s.ReportItalic);
    // Kept within the five border entries.
    border_->setCurrentIndex(std::clamp(s.ReportBorder, 0, 4));
    fontName_->setText(QStringLiteral("Font Name ") + s.ReportFontName);
    fontSize_->setText(QStringLiteral("Font Size ") + QString::number(s.ReportFontSize));
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, ColourFromValue(s.ReportTextColor));
    palette.setColor(QPalette::Window, ColourFromValue(s.ReportBackColor));
    sample_->setPalette(palette);
    loading_ = wasLoading;
}

void ReportsScreen::PageSetupChanged() {
    if (loading_) {
        return;
    }
    ProgramSettings& s = session_.Settings;
    for (int i = 0; i < 3; ++i) {
        s.ReportHeader[std::size_t(i)] = headers_[std::size_t(i)]->text();
        s.ReportFooter[std::size_t(i)] = footers_[std::size_t(i)]->text();
    }
    s.ReportBold = bold_->isChecked();
    s.ReportItalic = italics_->isChecked();
    s.ReportBorder = border_->currentIndex();
    // Tells Ok to write the INI and DiscardChanges to restore the snapshot.
    settingsChanged_ = true;
}

void ReportsScreen::TabChanged(int tab) {
    const bool weekShown = std::ranges::find(kWeekTabs, tab) != std::end(kWeekTabs);
    // The week bar shows only on tabs listed in kWeekTabs.
    week_->setVisible(weekShown);
}

void ReportsScreen::WeekChanged(int week) {
    // Labels not built stay null and are skipped.
    for (QLabel* label : weekLabels_) {
        if (label) {
            label->setText(QStringLiteral("Week Number To Report: ") + QString::number(week));
        }
    }
    // Changing the week loads that week's notes into the box, replacing what it showed.
    LoadNotes();
}

void ReportsScreen::LoadNotes() {
    notesBox_->setPlainText(
        LoadCommissionerNotes(league_.FolderPath(), week_->value(), league_.Options.CurrentWeek));
    notes_ = notesBox_->toPlainText();
}

void ReportsScreen::ListStreams() {
    streams_->clear();
    // Without an open league an empty folder is passed; each entry keeps its stream path as item
    // data.
    for (const StreamListEntry& e :
         ListReportStreams(session_, league_.IsOpen() ? league_.FolderPath() : QString())) {
        streams_->addItem(e.Description, e.Path);
    }
}

StreamReportSettings ReportsScreen::GatheredStreamSettings() const {
    StreamReportSettings s;
    s.Options = GatheredOptions();
    ReportSelections& chosen = s.Selections;
    // A field whose page was not built gives no number either and reaches the report as 0 the same
    // way.
    for (int pair = 0; pair < WeekPairs; ++pair) {
        // A week left unreadable reaches the report as 0, which its checks
        // turn away.
        chosen.FromWeek[std::size_t(pair)] = FieldNumber(optionPages_.FromWeek(pair)).value_or(0);
        chosen.ToWeek[std::size_t(pair)] = FieldNumber(optionPages_.ToWeek(pair)).value_or(0);
    }
    optionPages_.StoreFreeAgents(s);
    chosen.DraftCommissioner = draftCommissioner_->isChecked();
    chosen.DraftOwners = draftOwner_->isChecked();
    chosen.YtdIndividual = ytdIndividual_->isChecked();
    for (const QListWidgetItem* item : players_list_->selectedItems()) {
        chosen.YtdPlayers << item->data(Qt::UserRole).toInt();
    }
    return s;
}

QString ReportsScreen::CurrentStreamPath() const {
    // With no selection the path is empty, which the stream commands treat as nothing chosen.
    return streams_->currentIndex() < 0 ? QString() : streams_->currentData().toString();
}

void ReportsScreen::SelectStream(const QString& path) {
    const int index = streams_->findData(path);
    // A path not in the list leaves the selection as it is.
    if (index >= 0) {
        streams_->setCurrentIndex(index);
    }
}

void ReportsScreen::EditStream(const QString& path, bool multiLeague) {
    // A multi-league stream can be edited with no league open; a league stream cannot.
    if (!multiLeague && !league_.IsOpen()) {
        Prompts().Show(
            QStringLiteral("A league must be opened before any reports can be generated!"),
            session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    // The editor starts from the choices now on the tabs, so a new stream takes them as its
    // settings.
    StreamsScreen editor(ScreenContextOf(session_), session_, league_.FolderPath(), multiLeague,
                         path, GatheredStreamSettings(), this);
    const bool saved = EditStreams ? EditStreams(editor) : editor.RunModally();
    // The list is read again after a save and the saved stream selected in it.
    if (saved) {
        ListStreams();
        SelectStream(editor.SavedPath());
    }
}

void ReportsScreen::EditCurrentStream() {
    const QString path = CurrentStreamPath();
    if (path.isEmpty()) {
        Prompts().Show(QStringLiteral("No report selected. Please select a report to be edited "
                                      "from the combo box and then click the Edit button."),
                       QStringLiteral("No Report Selected"), MessageIcon::Information);
        return;
    }
    // Whether the stream is multi-league follows from where its file is.
    EditStream(path, StreamLocation(session_, path) == StreamPlace::MultiLeague);
}

void ReportsScreen::DeleteCurrentStream() {
    const QString path = CurrentStreamPath();
    if (path.isEmpty()) {
        Prompts().Show(QStringLiteral("No report selected. Please select a report to be deleted "
                                      "from the combo box and then click the Delete button."),
                       QStringLiteral("No Report Selected"), MessageIcon::Information);
        return;
    }
    if (!Prompts().Confirm(QStringLiteral("Are you sure you wish to delete ") +
                               streams_->currentText() + u'?',
                           session_.MessageTitle, true)) {
        return;
    }
    QString why;
    if (!DeleteReportStream(session_, path, &why)) {
        Prompts().Show(why, session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    // The entry leaves the list only after its file was deleted.
    streams_->removeItem(streams_->currentIndex());
}

void ReportsScreen::RunStream() {
    if (streams_->count() == 0) {
        Prompts().Show(QStringLiteral("Sorry, there aren't any report streams set up!  Click the "
                                      "Create New Report Stream button to create a report "
                                      "stream."),
                       session_.MessageTitle, MessageIcon::Information);
        return;
    }
    const QString path = CurrentStreamPath();
    if (path.isEmpty()) {
        Prompts().Show(QStringLiteral("Please select a report stream to print!"),
                       session_.MessageTitle, MessageIcon::Information);
        return;
    }
    // The tabs' choices go into options_ and the league's text before the run reads them.
    RememberOptions();
    const bool multi = StreamLocation(session_, path) == StreamPlace::MultiLeague;
    if (multi && optionsChanged_ && league_.IsOpen()) {
        // The leagues of the stream are opened in turn; what this screen
        // changed is written before its league closes.
        league_.WriteLeagueOptions();
        optionsChanged_ = false;
    }
    // Blocks Ok and closing while the stream runs.
    running_ = true;
    ReportOutput output(session_, writer_, &league_);
    output.ExportDialog =
        ExportDialog ? ExportDialog : [this](const ExportDefaults&, ExportChoice& choice) {
            return ReportExportScreen::Run(ScreenContextOf(session_), this, choice,
                                           session_.Settings.SuppressOverwriteWarning);
        };
    output.PagedHtml = pagedHtml_->isChecked();
    StreamRunHooks hooks;
    hooks.StartSettings = GatheredStreamSettings();
    hooks.ChooseWeek = [this](const League& league, bool hasStandings) {
        return AskStreamWeek(Prompts(), session_.MessageTitle, league.Options, hasStandings);
    };
    hooks.CurrentReport = [this](const QString& text) {
        currentReport_->setText(text);
        currentReport_->setVisible(!text.isEmpty());
    };
    // The hook takes this flag by reference; it is only called inside RunReportStream, while the
    // flag is still in scope.
    bool notesEdited = false;
    hooks.EditNotes = [this, &notesEdited](const League& league,
                                           const QString& notes) -> std::optional<QString> {
        std::optional<QString> edited;
        if (EditNotes) {
            edited = EditNotes(league.Options.LeagueName, notes);
        } else {
            NotesWindow window(ScreenContextOf(session_), league.Options.LeagueName, notes, this);
            if (window.RunModally()) {
                edited = window.Notes();
            }
        }
        // A value means the notes were accepted in the window or the hook.
        notesEdited = notesEdited || edited.has_value();
        return edited;
    };
    const StreamRunResult result =
        RunReportStream(session_, league_, players_, output, writer_, path, hooks);
    running_ = false;
    if (notesEdited && league_.IsOpen()) {
        // The stream saved the notes typed in its window; the box shows them.
        LoadNotes();
    }
    lastStreamRun_ = result;
    // Reports the stream skipped are listed one per line.
    if (!result.Skipped.isEmpty()) {
        Prompts().Show(result.Skipped.join(u'\n'), session_.MessageTitle, MessageIcon::Warning);
    }
    // After a multi-league run the list is read again and the run stream selected again.
    if (multi) {
        ListStreams();
        SelectStream(path);
    }
    // An unfinished run shows no preview.
    if (!result.Finished) {
        return;
    }
    output.EmailSubject = result.Subject;
    if (ShowPreview) {
        ShowPreview(writer_, output);
        return;
    }
    ReportPreviewScreen preview(ScreenContextOf(session_), session_, writer_, &league_, this);
    preview.ShowDocument();
    preview.SetEmailSubject(result.Subject);
    preview.SetEmailFiles(ReportCanBeMailed(session_, output), output.OutputFiles());
    preview.RunModally();
}

ReportOptions ReportsScreen::GatheredOptions() const {
    // Starting from options_ keeps the fields no page stores, such as the layout; each page then
    // overwrites only its own kind's fields.
    ReportOptions o = options_;
    for (const int kind : ReportOptionPages::Kinds) {
        optionPages_.Store(kind, o);
    }
    return o;
}

const QString& ReportsScreen::Notes() const {
    return notes_;
}

int ReportsScreen::Week() const {
    return week_->value();
}

bool ReportsScreen::RememberOptions() {
    const ReportOptions gathered = GatheredOptions();
    const QString text = FormatReportOptions(gathered);
    options_ = gathered;
    // The league text changes, and is marked for writing, only when the formatted options differ
    // from it.
    if (text != league_.Options.ReportOptions) {
        league_.Options.ReportOptions = text;
        optionsChanged_ = true;
    }
    return true;
}

void ReportsScreen::Ok() {
    if (running_) {
        return;
    }
    const int tab = tabs_->currentIndex();
    // Settings are written on OK from any tab, and the snapshot renewed so closing no longer
    // reverts them.
    if (settingsChanged_) {
        WriteIni(session_);
        settingsChanged_ = false;
        settingsSnapshot_ = session_.Settings;
    }
    if (tab == ReportKindPageSetup) {
        return;
    }
    if (!league_.IsOpen()) {
        Prompts().Show(
            QStringLiteral("A league must be opened before any reports can be generated!"),
            session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    if (tab == ReportKindStream) {
        RunStream();
        return;
    }
    // The options are kept even when a draft check below turns the run away.
    RememberOptions();
    // Tab 8 is the work-sheet tab; a draft type of 1 is refused with the auction-draft message.
    if (tab == 8 && league_.Options.DraftType == 1) {
        Prompts().Show(QStringLiteral("Draft work sheets only apply to a regular type draft, not "
                                      "an auction draft."),
                       QStringLiteral("Draft Work Sheet"), MessageIcon::Warning);
        return;
    }
    if (tab == 8 && !draftCommissioner_->isChecked() && !draftOwner_->isChecked()) {
        Prompts().Show(QStringLiteral("Please select one or both types of work sheets to print."),
                       session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    running_ = true;
    ReportOutput output(session_, writer_, &league_);
    output.ExportDialog =
        ExportDialog ? ExportDialog : [this](const ExportDefaults&, ExportChoice& choice) {
            return ReportExportScreen::Run(ScreenContextOf(session_), this, choice,
                                           session_.Settings.SuppressOverwriteWarning);
        };
    // The run gets options_ as just refreshed, the chosen week, the notes and the selections; the
    // callback puts progress text on the help line and processes pending events other than user
    // input so the screen repaints during the run.
    ReportRun run{session_,
                  league_,
                  players_,
                  output,
                  writer_,
                  options_,
                  week_->value(),
                  notes_,
                  true,
                  GatheredStreamSettings().Selections,
                  [this](const QString& text) {
                      HelpLine()->setText(text);
                      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                  }};
    // The tab index is passed as the report kind.
    const CatalogueRunResult result = RunCatalogueReport(run, tab);
    running_ = false;
    if (result.Finished) {
        if (ShowPreview) {
            ShowPreview(writer_, output);
        } else {
            ReportPreviewScreen preview(ScreenContextOf(session_), session_, writer_, &league_,
                                        this);
            preview.ShowDocument();
            preview.SetEmailFiles(ReportCanBeMailed(session_, output), output.OutputFiles());
            preview.RunModally();
        }
    }
}

void ReportsScreen::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The screen cannot close while a report runs.
        event->ignore();
        return;
    }
    // The report options chosen are kept; the page-setup edits not yet
    // written are not.
    if (optionsChanged_ && league_.IsOpen()) {
        league_.WriteLeagueOptions();
        optionsChanged_ = false;
    }
    // Page-setup edits not written by OK are dropped here.
    DiscardChanges();
    FullScreen::closeEvent(event);
}

void ReportsScreen::DiscardChanges() {
    if (settingsChanged_) {
        // The page-setup edits go; everything else the settings hold stays.
        session_.Settings = settingsSnapshot_;
        settingsChanged_ = false;
    }
}

} // namespace kvl
