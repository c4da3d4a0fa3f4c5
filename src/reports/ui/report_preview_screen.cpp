/*
 * Shows the pages a ReportWriter holds one at a time inside a scroll area, with first, previous,
 * next and last navigation, a zoom list, text search, opening a saved report, printing and
 * e-mailing the files the last run wrote. The screen's state is the 1-based page_, the highlighted
 * item highlight_ (-1 for none) and the last search hit lastHit_. Navigation, zoom, search and
 * ShowDocument all end in Render, which draws the page and then calls UpdateButtons, so the
 * buttons follow the page, the search text and the e-mail files. ShowDocument must run after the
 * writer's contents change, as OpenReport does, to reset these. The EmailRequested, ShowEmail and
 * ChoosePrinter hooks, when set, replace the e-mail and printer dialogs.
 */
#include "reports/ui/report_preview_screen.h"

#include "league/league.h"
#include "platform/report/painter.h"
#include "program/ui/screen_context.h"
#include "reports/owner_email.h"
#include "reports/report_output.h"
#include "reports/ui/email_screen.h"
#include "reports/ui/report_option_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

namespace kvl {

ReportPreviewScreen::ReportPreviewScreen(ScreenContext context, Session& session,
                                         ReportWriter& writer, League* league, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("ReportPreview"),
                 QStringLiteral("Print / View Reports"), parent),
      session_(session), writer_(writer), league_(league) {
    auto* bar = new QHBoxLayout;
    first_ = NamedButton(this, QStringLiteral("cmdFirst"), QStringLiteral("|<"));
    previous_ = NamedButton(this, QStringLiteral("cmdPrevious"), QStringLiteral("<"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    next_ = NamedButton(this, QStringLiteral("cmdNext"), QStringLiteral(">"));
    last_ = NamedButton(this, QStringLiteral("cmdLast"), QStringLiteral(">|"));
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("cboZoom"));
    // Each entry carries its percentage as item data; Zoom reads it back and ShowDocument looks up
    // the entry holding 100, so that value must stay in this list.
    for (int z : {50, 75, 100, 125, 150, 200}) {
        zoom_->addItem(QStringLiteral("%1%").arg(z), z);
    }
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("txtFind"));
    findFirst_ = NamedButton(this, QStringLiteral("cmdFind"), QStringLiteral("&Find First"));
    findNext_ = NamedButton(this, QStringLiteral("cmdFindNext"), QStringLiteral("Find &Next"));
    for (QWidget* w : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_,
                                                      zoom_, findText_, findFirst_, findNext_}) {
        bar->addWidget(w);
    }
    Body()->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPages"));
    scroll_->setAlignment(Qt::AlignHCenter);
    // Made without a parent; setWidget below hands it to the scroll area, which owns it from then
    // on.
    pageView_ = new QLabel;
    pageView_->setObjectName(QStringLiteral("picPage"));
    scroll_->setWidget(pageView_);
    Body()->addWidget(scroll_, 1);

    auto* commands = new QHBoxLayout;
    auto* print = NamedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    auto* open = NamedButton(this, QStringLiteral("cmdOpen"), QStringLiteral("&Open"));
    email_ = NamedButton(this, QStringLiteral("cmdEmail"), QStringLiteral("&Email"));
    zip_ = new QCheckBox(QStringLiteral("Zip"), this);
    zip_->setObjectName(QStringLiteral("chkZip"));
    auto* esc = NamedButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Close"));
    commands->addWidget(print);
    commands->addWidget(open);
    commands->addWidget(email_);
    commands->addWidget(zip_);
    commands->addStretch();
    commands->addWidget(esc);
    Body()->addLayout(commands);
    SetOkCancel(nullptr, esc);

    SetHelpText(findText_, QStringLiteral("Text to search for in the report."));
    SetHelpText(zip_, QStringLiteral("Check this box to zip the report file before attaching it "
                                     "to the email."));
    SetHelpText(zoom_, QStringLiteral("Size of the page shown."));

    connect(first_, &QPushButton::clicked, this, [this] { GoToPage(1); });
    // Previous and Next may pass 0 or one past the last page; GoToPage clamps them into range.
    connect(previous_, &QPushButton::clicked, this, [this] { GoToPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { GoToPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { GoToPage(writer_.PageCount()); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { Render(); });
    // Editing the search text forgets the last hit, so a later Find Next searches from the start
    // just as Find First does.
    connect(findText_, &QLineEdit::textChanged, this, [this] {
        lastHit_ = {};
        UpdateButtons();
    });
    connect(findFirst_, &QPushButton::clicked, this, [this] { Find(true); });
    connect(findNext_, &QPushButton::clicked, this, [this] { Find(false); });
    connect(print, &QPushButton::clicked, this, &ReportPreviewScreen::Print);
    connect(open, &QPushButton::clicked, this, &ReportPreviewScreen::OpenReport);
    connect(email_, &QPushButton::clicked, this, &ReportPreviewScreen::Email);
    // The zip choice is written into the open league's options at once; with no open league it
    // only lasts for this screen.
    connect(zip_, &QCheckBox::toggled, this, [this](bool on) {
        if (league_ && league_->IsOpen()) {
            StoreZipExport(*league_, on);
        }
    });
    // Closing tells the writer to abandon its export and clears it, so the document is not kept
    // once the preview is left.
    connect(esc, &QPushButton::clicked, this, [this] {
        writer_.AbandonExport();
        writer_.Clear();
    });
    // The check box starts from the league's stored choice; without an open league it stays
    // unchecked.
    if (league_ && league_->IsOpen()) {
        zip_->setChecked(league_->Options.ZipExport != 0);
    }
    ShowDocument();
}

void ReportPreviewScreen::ShowDocument() {
    page_ = 1;
    highlight_ = -1;
    lastHit_ = {};
    // Selecting the entry fires currentIndexChanged and a Render only when the zoom was not
    // already 100, so Render is still called here.
    zoom_->setCurrentIndex(zoom_->findData(100));
    Render();
}

void ReportPreviewScreen::SetEmailFiles(bool emailEnabled, const QStringList& files) {
    emailEnabled_ = emailEnabled;
    emailFiles_ = files;
    UpdateButtons();
}

QString ReportPreviewScreen::EmailSubject() const {
    return emailSubject_.isEmpty() ? writer_.Pages().Title : emailSubject_;
}

void ReportPreviewScreen::Email() {
    // The test hook takes over before the league check and receives the raw file list and zip
    // flag.
    if (EmailRequested) {
        EmailRequested(emailFiles_, zip_->isChecked());
        return;
    }
    if (!league_ || !league_->IsOpen()) {
        return;
    }
    // After a ZIP failure nothing is attached: the user stays here.
    const std::optional<QStringList> attachments =
        ReportAttachments(session_, emailFiles_, zip_->isChecked());
    if (!attachments) {
        return;
    }
    const QString subject = EmailSubject();
    if (ShowEmail) {
        ShowEmail(subject, *attachments);
        return;
    }
    // ForLeague may give no screen, in which case nothing more happens; the unique_ptr owns the
    // screen it returns.
    std::unique_ptr<EmailScreen> screen(
        EmailScreen::ForLeague(session_, *league_, subject, subject, *attachments));
    if (!screen) {
        return;
    }
    // The preview hides while the e-mail screen runs modally and comes back once it closes.
    hide();
    screen->RunModally();
    show();
}

int ReportPreviewScreen::Zoom() const {
    return zoom_->currentData().toInt();
}

void ReportPreviewScreen::GoToPage(int page) {
    const int count = writer_.PageCount();
    // std::clamp needs its low bound not above its high one, so an empty document is handled apart
    // and stays on page 1. With 5 pages, 0 becomes 1 and 7 becomes 5.
    page_ = count == 0 ? 1 : std::clamp(page, 1, count);
    // Leaving the page of the last hit drops the highlight; returning to that page does not bring
    // it back.
    if (lastHit_.Page != page_) {
        highlight_ = -1;
    }
    Render();
}

void ReportPreviewScreen::Render() {
    const int count = writer_.PageCount();
    if (count == 0) {
        pageView_->clear();
        pageView_->resize(0, 0);
    } else {
        // page_ is 1-based while the renderer takes a 0-based index; a highlight_ of -1 marks no
        // item.
        const QImage image = RenderReportPage(writer_.Pages(), page_ - 1, Zoom(), highlight_);
        pageView_->setPixmap(QPixmap::fromImage(image));
        pageView_->resize(image.size());
    }
    // An empty document reads "Page 0 of 0".
    pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(count == 0 ? 0 : page_).arg(count));
    UpdateButtons();
}

void ReportPreviewScreen::UpdateButtons() {
    const int count = writer_.PageCount();
    // With no pages, page_ stays 1, so every navigation button is disabled.
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < count);
    last_->setEnabled(page_ < count);
    const bool canFind = !findText_->text().isEmpty();
    findFirst_->setEnabled(canFind);
    findNext_->setEnabled(canFind);
    // E-mail and zip both need the run's e-mail enabled and at least one file written.
    const bool canMail = emailEnabled_ && !emailFiles_.isEmpty();
    email_->setEnabled(canMail);
    zip_->setEnabled(canMail);
}

void ReportPreviewScreen::Find(bool fromStart) {
    const QString text = findText_->text();
    // Find First starts from an empty hit, that is the document's start; Find Next continues from
    // the last hit.
    const FindHit hit = FindInPages(writer_.Pages(), text, fromStart ? FindHit{} : lastHit_);
    // A page of 0 means no match; the old highlight is cleared and the page redrawn before the
    // message appears.
    if (hit.Page == 0) {
        lastHit_ = {};
        highlight_ = -1;
        Render();
        Prompts().Show(QStringLiteral("Cannot find the string '") + text +
                           QStringLiteral("' in the document."),
                       QStringLiteral("Not Found"), MessageIcon::Information);
        return;
    }
    lastHit_ = hit;
    highlight_ = hit.Item;
    page_ = hit.Page;
    Render();
    // Item rectangles are treated as 1/72-inch units here and in PrintTo; the scale turns them
    // into 96-per-inch screen pixels at the zoom. At 150%, 96/72 × 1.5 = 2.0, so an item centred
    // at x = 300 is scrolled to pixel 600.
    const QRectF rect = writer_.Pages().Pages.at(hit.Page - 1).Items.at(hit.Item).Rect;
    const double scale = 96.0 / 72.0 * Zoom() / 100.0;
    scroll_->ensureVisible(qRound(rect.center().x() * scale), qRound(rect.center().y() * scale));
}

void ReportPreviewScreen::OpenReport() {
    FileRequest request{QStringLiteral("Open Report"),
                        session_.ProgramFolder,
                        QString(),
                        {QStringLiteral("KVL Report (*.vsd)"), QStringLiteral("HTML (*.htm)")},
                        0};
    const std::optional<QString> path = Prompts().OpenFile(request);
    // A cancelled dialog or an empty path leaves the shown document as it is.
    if (!path || path->isEmpty()) {
        return;
    }
    QString why;
    if (!OpenSavedReport(*path, writer_, &why)) {
        Prompts().Show(QStringLiteral("The report could not be opened: ") + why,
                       QStringLiteral("Open Report"), MessageIcon::Warning);
        return;
    }
    // A loaded document has no files from a run, so the file list is emptied, which disables
    // e-mail while the enabled flag is kept.
    SetEmailFiles(emailEnabled_, {});
    ShowDocument();
}

bool ReportPreviewScreen::PrintTo(QPrinter& printer, QString* error) {
    printer.setDocName(writer_.Pages().Title);
    // With full-page mode, painting coordinates start at the paper's corner rather than at the
    // printable area.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Each page goes on the paper the way it was laid out.
    SetPageOrientation(printer, writer_.Pages(), 0);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) {
            *error = QStringLiteral("The printer could not be started");
        }
        return false;
    }
    // Device dots per 1/72 inch; at 1200 dpi the scale is about 16.67.
    const double scale = printer.resolution() / 72.0;
    for (int i = 0; i < writer_.PageCount(); ++i) {
        // The first page's orientation is set before begin, each later one before newPage, so it
        // applies to the page about to start.
        if (i > 0) {
            SetPageOrientation(printer, writer_.Pages(), i);
        }
        // A refused page ends the painter and reports the reason; pages already sent stay in the
        // job.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            if (error) {
                *error = QStringLiteral("The printer refused a new page");
            }
            return false;
        }
        PaintReportPage(painter, writer_.Pages(), i, scale);
    }
    // The result of ending the painter is the result of the whole print.
    return painter.end();
}

void ReportPreviewScreen::Print() {
    // An empty document opens no printer dialog.
    if (writer_.PageCount() == 0) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (ChoosePrinter) {
        if (!ChoosePrinter(printer)) {
            return;
        }
    } else {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    QString why;
    if (!PrintTo(printer, &why)) {
        // The reason from PrintTo heads the message.
        Prompts().Show(why + QStringLiteral(" - the current print job is canceled."),
                       QStringLiteral("Printer Problem"), MessageIcon::Error);
    }
}

} // namespace kvl
