#pragma once

#include "platform/report/paginator.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kvl {

// Text from data made safe for HTML: & < > and the double quote always, and
// the single quote as well where the text stands inside an attribute value.
QString HtmlEscape(QStringView text, bool attribute = false);

// The file of page `page` (from 1) of a paged export to `path`: the base
// name, the page number and the extension, in the same folder.
QString PagedHtmlFileName(const QString& path, int page);

// Fills a page navigation template: "%s" in turn with the links to the
// first, previous, next and last page, "%d" in turn with the page number
// and the page count.
QString FillNavigationTemplate(const QString& tmpl, const QString& path, int page, int count);

// An HTML export made while the document is written. A paged export first
// removes the page files an earlier export of the same name left behind.
std::unique_ptr<ReportExportSink> MakeHtmlExport(const QString& path, HtmlExportMode mode,
                                                 const QStringList& navigationTemplates,
                                                 const ReportWriter& writer);

} // namespace kvl
