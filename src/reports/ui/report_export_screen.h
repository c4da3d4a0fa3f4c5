#pragma once

#include "platform/ui/full_screen.h"
#include "reports/report_output.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kvl {

// "Report Export": where a report goes (the preview only, or an HTML, RTF,
// VSD or PDF file) and the word processor for RTF files.
class ReportExportScreen : public FullScreen {
    Q_OBJECT
public:
    ReportExportScreen(ScreenContext context, const ExportChoice& initial, bool suppressOverwrite,
                       QWidget* parent = nullptr);

    bool Accepted() const { return accepted_; }
    const ExportChoice& Choice() const { return choice_; }

    // Opens the screen over the main window and waits for it to close; true
    // with `choice` filled when the user pressed OK.
    static bool Run(ScreenContext context, QWidget* mainWindow, ExportChoice& choice,
                    bool suppressOverwrite);

private:
    ExportChoice Gathered() const;
    void Ok();
    void Browse(QLineEdit* field, const QString& title, const QString& filter);

    ExportChoice choice_;
    bool suppressOverwrite_;
    bool accepted_ = false;
    QRadioButton* options_[5];
    QLineEdit* htmlFile_;
    QLineEdit* vsdFile_;
    QLineEdit* rtfFile_;
    QLineEdit* pdfFile_;
    QLineEdit* wordProcessor_;
    QCheckBox* autoStart_;
};

} // namespace kvl
