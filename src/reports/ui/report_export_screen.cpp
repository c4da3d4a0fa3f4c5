/*
 * Shows a modal dialog that chooses where a report goes. Five radio buttons pick the target, four
 * file fields with browse buttons hold the paths for each format, and a word processor path with
 * an auto-start box serves RTF. The constructor fills the controls from an initial ExportChoice.
 * OK gathers them back, checks them with CheckExportChoice, and only then stores the choice and
 * marks the screen accepted. Run handles the whole exchange: it blocks in a local event loop until
 * Closed and copies the choice back only on acceptance.
 */
#include "reports/ui/report_export_screen.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvl {

ReportExportScreen::ReportExportScreen(ScreenContext context, const ExportChoice& initial,
                                       bool suppressOverwrite, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("PrinterSelect"),
                 QStringLiteral("Report Export"), parent),
      choice_(initial), suppressOverwrite_(suppressOverwrite) {
    auto* frame = new QGroupBox(QStringLiteral("Output"), this);
    auto* grid = new QGridLayout(frame);
    // The names and captions run in parallel and in OutputTarget order, so button i stands for
    // target i and Gathered casts the checked index straight back.
    const char* const names[5] = {"optNone", "optHTML", "optRTF", "optVSD", "optPDF"};
    const char* const captions[5] = {"None", "HTML File", "RTF File", "VSD File", "PDF File"};
    for (int i = 0; i < 5; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        options_[i]->setObjectName(QString::fromLatin1(names[i]));
        grid->addWidget(options_[i], i, 0);
    }
    // Each file row shares its grid row with its radio button (HTML 1, RTF 2, VSD 3, PDF 4), so
    // row 0 beside None has no field; the browse handler captures the field and its strings by
    // value.
    auto addFile = [&](int row, const QString& name, const QString& browseName,
                       const QString& title, const QString& filter, const QString& help) {
        auto* field = new QLineEdit(frame);
        field->setObjectName(name);
        auto* browse = new QPushButton(QStringLiteral("..."), frame);
        browse->setObjectName(browseName);
        grid->addWidget(field, row, 1);
        grid->addWidget(browse, row, 2);
        SetHelpText(field, help);
        connect(browse, &QPushButton::clicked, this,
                [this, field, title, filter] { Browse(field, title, filter); });
        return field;
    };
    htmlFile_ = addFile(1, QStringLiteral("txtHTMLFile"), QStringLiteral("cmdBrowseHTML"),
                        QStringLiteral("HTML Report File"), QStringLiteral("htm files (*.htm)"),
                        QStringLiteral("The web page the report is written to."));
    rtfFile_ = addFile(2, QStringLiteral("txtRTFFile"), QStringLiteral("cmdBrowseRTF"),
                       QStringLiteral("RTF Report File"), QStringLiteral("rtf files (*.rtf)"),
                       QStringLiteral("The RTF file the report is written to."));
    vsdFile_ = addFile(3, QStringLiteral("txtVSDFile"), QStringLiteral("cmdBrowseVSD"),
                       QStringLiteral("VSD Report File"), QStringLiteral("vsd files (*.vsd)"),
                       QStringLiteral("The report document file the report is saved in."));
    pdfFile_ = addFile(4, QStringLiteral("txtPDFFile"), QStringLiteral("cmdBrowsePDF"),
                       QStringLiteral("PDF Report File"), QStringLiteral("pdf files (*.pdf)"),
                       QStringLiteral("The PDF file the report is converted to."));
    Body()->addWidget(frame);

    auto* wpFrame = new QGroupBox(QStringLiteral("Word Processor"), this);
    auto* wpGrid = new QGridLayout(wpFrame);
    wordProcessor_ = new QLineEdit(wpFrame);
    wordProcessor_->setObjectName(QStringLiteral("txtWordProcessor"));
    auto* wpBrowse = new QPushButton(QStringLiteral("..."), wpFrame);
    wpBrowse->setObjectName(QStringLiteral("cmdBrowseWordProcessor"));
    autoStart_ = new QCheckBox(QStringLiteral("Open RTF file in word processor"), wpFrame);
    autoStart_->setObjectName(QStringLiteral("chkAutoStart"));
    wpGrid->addWidget(wordProcessor_, 0, 0);
    wpGrid->addWidget(wpBrowse, 0, 1);
    wpGrid->addWidget(autoStart_, 1, 0);
    SetHelpText(wordProcessor_, QStringLiteral("The program started on a finished RTF file."));
    connect(wpBrowse, &QPushButton::clicked, this, [this] {
        Browse(wordProcessor_, QStringLiteral("Word Processor"),
               QStringLiteral("exe files (*.exe)"));
    });
    Body()->addWidget(wpFrame);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    Body()->addLayout(buttons);
    Body()->addStretch();
    SetOkCancel(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &ReportExportScreen::Ok);

    // A stored target outside 0..4 is clamped so the lookup stays inside the five buttons, e.g. 7
    // selects PDF and -1 selects None.
    const int target = std::clamp(static_cast<int>(initial.Target), 0, 4);
    options_[target]->setChecked(true);
    htmlFile_->setText(initial.HtmlFile);
    vsdFile_->setText(initial.VsdFile);
    rtfFile_->setText(initial.RtfFile);
    pdfFile_->setText(initial.PdfFile);
    wordProcessor_->setText(initial.WordProcessor);
    autoStart_->setChecked(initial.AutoStart);
}

// Reads the controls back into a fresh ExportChoice, taking the index of the checked button as the
// target; all text is trimmed so stray spaces never reach the check or the file paths.
ExportChoice ReportExportScreen::Gathered() const {
    ExportChoice c;
    for (int i = 0; i < 5; ++i) {
        if (options_[i]->isChecked()) {
            c.Target = static_cast<OutputTarget>(i);
        }
    }
    c.HtmlFile = htmlFile_->text().trimmed();
    c.VsdFile = vsdFile_->text().trimmed();
    c.RtfFile = rtfFile_->text().trimmed();
    c.PdfFile = pdfFile_->text().trimmed();
    c.WordProcessor = wordProcessor_->text().trimmed();
    c.AutoStart = autoStart_->isChecked();
    return c;
}

void ReportExportScreen::Ok() {
    const ExportChoice c = Gathered();
    // On failure the screen stays open and choice_ keeps its old value; any messages or overwrite
    // questions come from CheckExportChoice through these prompts.
    if (!CheckExportChoice(c, Prompts(), suppressOverwrite_)) {
        return;
    }
    choice_ = c;
    accepted_ = true;
    CloseSaved();
}

void ReportExportScreen::Browse(QLineEdit* field, const QString& title, const QString& filter) {
    const QFileInfo current(field->text().trimmed());
    // The file dialog opens in the folder and under the file name that the field holds now.
    FileRequest request{title, current.absolutePath(), current.fileName(), {filter}, 0};
    // The word processor is a program that must exist; report files are new.
    const bool program = field == wordProcessor_;
    if (const std::optional<QString> path =
            program ? Prompts().OpenFile(request) : Prompts().SaveFile(request)) {
        field->setText(*path);
    }
}

bool ReportExportScreen::Run(ScreenContext context, QWidget* mainWindow, ExportChoice& choice,
                             bool suppressOverwrite) {
    ReportExportScreen screen(std::move(context), choice, suppressOverwrite);
    // The run waits for the answer; nothing else may be used meanwhile.
    screen.setWindowModality(Qt::ApplicationModal);
    // Closed quits the loop, so exec returns once OK or Cancel closes the screen; the screen is a
    // local, so its result is read before it goes away.
    QEventLoop loop;
    connect(&screen, &FullScreen::Closed, &loop, &QEventLoop::quit);
    screen.OpenOver(mainWindow);
    loop.exec();
    // On Cancel the caller's choice stays exactly as it was passed in.
    if (screen.Accepted()) {
        choice = screen.Choice();
    }
    return screen.Accepted();
}

} // namespace kvl
