#pragma once

#include "platform/report/document.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kvl {

// What an export wrote: every file, in order, and whether all went well.
struct ExportResult {
    bool Ok = true;
    QString Error;
    QStringList Files;
};

// Receives the document as it is laid out, for an export made while writing.
class ReportExportSink {
public:
    virtual ~ReportExportSink() = default;
    // A page begins; `explicitBreak` when the report asked for it.
    virtual void PageStart(int page, bool explicitBreak) = 0;
    virtual void Paragraph(const ReportParagraph& paragraph) = 0;
    // The rows of `table` that landed on one page; `continued` when the
    // table began on an earlier page.
    virtual void TableRows(const ReportTable& table, const QList<int>& rows, bool continued) = 0;
    virtual void RawHtml(const QString& html) = 0;
    // Writes the files; called once when exporting ends.
    virtual ExportResult Finish(const ReportPages& pages) = 0;
};

// Export modes of an HTML export.
enum class HtmlExportMode { SingleFile = 0, Paged = 2 };

// The presentation settings of a document.
struct ReportLook {
    QString FontName = QStringLiteral("Arial");
    double FontSize = 9;
    BgrColor TextColor = kBlack;
    BgrColor BackColor = kWhite;
    BorderStyle Border = BorderStyle::None;
    double HeaderFontSize = 11;
    bool HeaderBold = false;
    bool HeaderItalic = false;
    double FooterFontSize = 7;
};

// The report document being written: text and tables go in, pages come out.
// Layout happens as the report writes, so the new-page event fires at the
// moment a page begins and what the event writes lands at its top.
class ReportWriter {
public:
    ReportWriter();
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Raised with the page number whenever a page begins, the first included.
    std::function<void(int page)> NewPageEvent;
    // Raised before a page's header and footer are laid out, to change the
    // text (tokens are resolved afterwards) or the look per page.
    std::function<void(int page, QString& text, ReportLook& look)> BeforeHeader;
    std::function<void(int page, QString& text, ReportLook& look)> BeforeFooter;

    ReportLook Look;
    QString Header; // "left|centre|right"
    QString Footer;
    QString Title;
    // When the document was made; "%t" and "%c" read it.
    QDateTime Created = QDateTime::currentDateTime();

    // Discards all pages; the next document starts portrait.
    void Clear();
    void StartDoc();
    void EndDoc();
    bool IsOpen() const { return open_; }

    // Ends the page (after flushing pending text) and starts the next.
    void NewPage();
    // "\n" ends a line; a form feed starts a new page.
    void Write(const QString& text);
    void SetBold(bool on) { bold_ = on; }
    bool Bold() const { return bold_; }
    void SetItalic(bool on) { italic_ = on; }
    void SetAlign(ReportAlign align) { align_ = align; }
    ReportAlign Align() const { return align_; }
    void SetIndent(double indentPt) { indent_ = indentPt; }
    void SetFramed(bool framed) { framed_ = framed; }
    void SetTableMode(int mode) { tableMode_ = mode; }
    // Landscape or portrait for the pages begun from now on; a page already
    // open that holds nothing but its header and footer turns at once.
    // Called between Clear and StartDoc it sets the first page.
    void SetLandscape(bool on);
    bool Landscape() const { return landscape_; }

    // A whole table; kept on one page when it fits on one. With
    // `appendToPrevious` the rows continue the table added last (its
    // columns are kept). False when the format cannot be read.
    bool AddTable(const QString& format, const QStringList& header, const QList<ReportRow>& rows,
                  bool appendToPrevious = false);
    // A table built row by row; laid out at EndTable.
    bool StartTable(const QString& format);
    void AddRow(const ReportRow& row);
    void EndTable();

    // Groups of paragraphs and tables kept on one page when they fit.
    void BeginGroup();
    void EndGroup();

    // Goes to the HTML export only.
    void RawHtml(const QString& html);

    // Starts exporting to `path` (".rtf" writes RTF, anything else HTML);
    // an empty path ends the export in progress and keeps its result.
    void SetExportFile(const QString& path, HtmlExportMode mode = HtmlExportMode::SingleFile,
                       const QStringList& navigationTemplates = {});
    // Drops the export in progress without writing it (a cancelled run).
    void AbandonExport();
    QString ExportFile() const { return exportPath_; }
    const ExportResult& LastExport() const { return lastExport_; }

    const ReportPages& Pages() const { return pages_; }
    // Replaces the pages by loaded ones (a saved document).
    void SetPages(ReportPages pages);
    int PageCount() const { return static_cast<int>(pages_.Pages.size()); }

private:
    struct Block;
    void DropPages();
    void FlushText();
    void Commit(Block block);
    void LayOut(const Block& block);
    void LayOutParagraph(const ReportParagraph& paragraph);
    void LayOutTable(const ReportTable& table);
    double BlockHeight(const Block& block) const;
    void BeginPage(bool explicitBreak);
    void EnsurePage();
    // The page being filled, or the next one when none is open.
    PageGeometry Geometry() const;
    double ContentBottom() const { return Geometry().ContentBottom(); }
    double ContentWidth() const { return Geometry().ContentWidth(); }
    // The widest a table may be: it must also fit the pages it may run on to.
    double TableWidthLimit() const;
    void AddHeaderFooter(int page);
    ReportTable FitTable(const ReportTable& table) const;
    void FinishExport();

    ReportPages pages_;
    bool open_ = false;
    bool pageOpen_ = false;
    bool inEvent_ = false;
    bool landscape_ = false;
    qsizetype headerItems_ = 0; // items the open page had before its content
    double y_ = 0;
    double pageStart_ = 0; // where the page's own content begins, below what the event wrote
    QList<ReportTextRun> pending_;
    bool bold_ = false;
    bool italic_ = false;
    ReportAlign align_ = ReportAlign::Body;
    double indent_ = 0;
    bool framed_ = false;
    int tableMode_ = 4;
    std::optional<ReportTable> building_;
    std::optional<ReportTable> lastTable_;
    int groupDepth_ = 0;
    std::vector<Block> group_;
    std::unique_ptr<ReportExportSink> export_;
    QString exportPath_;
    ExportResult lastExport_;
};

} // namespace kvl
