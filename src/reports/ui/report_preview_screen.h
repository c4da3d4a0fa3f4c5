#pragma once

#include "platform/report/paginator.h"
#include "platform/ui/full_screen.h"
#include "program/session.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace kvl {

class League;

// "Print / View Reports": the report document's pages with navigation and
// zoom, find, opening a saved report, printing, and e-mail of the file the
// last run wrote.
class ReportPreviewScreen : public FullScreen {
    Q_OBJECT
public:
    ReportPreviewScreen(ScreenContext context, Session& session, ReportWriter& writer,
                        League* league = nullptr, QWidget* parent = nullptr);

    // Shows the document from its first page at 100 per cent; call after a
    // run or after loading a document into the writer.
    void ShowDocument();
    // E-mail is offered when it is enabled (direct mail set up, the run's
    // output made) and the last run wrote files.
    void SetEmailFiles(bool emailEnabled, const QStringList& files);
    // The subject and message the e-mail starts with; the document's title
    // when none is given.
    void SetEmailSubject(const QString& subject) { emailSubject_ = subject; }
    QString EmailSubject() const;

    // Replaces the e-mail command's own work (the ZIP and the e-mail
    // screen) with the files and the zip flag; for tests.
    std::function<void(const QStringList& files, bool zip)> EmailRequested;
    // The e-mail screen for the attachments; run modally while the preview
    // hides unless a test gives its own.
    std::function<void(const QString& subject, const QStringList& attachments)> ShowEmail;
    // Chooses the printer; the print dialog when empty. False cancels.
    std::function<bool(QPrinter& printer)> ChoosePrinter;

    int CurrentPage() const { return page_; }
    int Zoom() const;
    int HighlightedItem() const { return highlight_; }
    void GoToPage(int page);
    void OpenReport();
    void Print();
    // Prints every page on the printer given; false with the reason.
    bool PrintTo(QPrinter& printer, QString* error);

private:
    void Render();
    void Find(bool fromStart);
    void UpdateButtons();
    void Email();

    Session& session_;
    ReportWriter& writer_;
    League* league_;
    int page_ = 1;
    int highlight_ = -1;
    FindHit lastHit_;
    QStringList emailFiles_;
    QString emailSubject_;
    bool emailEnabled_ = false;
    QLabel* pageView_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoom_;
    QLineEdit* findText_;
    QPushButton* findFirst_;
    QPushButton* findNext_;
    QPushButton* first_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* last_;
    QPushButton* email_;
    QCheckBox* zip_;
};

} // namespace kvl
