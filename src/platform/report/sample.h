#pragma once

#include "platform/report/paginator.h"

#include <QDateTime>
#include <QString>

namespace kvl {

// A built-in document that shows what the engine does: a heading on every
// page, header and footer tokens, a long table crossing pages with its
// heading row repeated, column spans, row emphasis, every border style,
// a framed paragraph, an explicit page break and text that needs escaping.
void WriteSampleReport(ReportWriter& writer);

// Renders the sample into `path`; the format follows the extension (.pdf,
// .htm or .html, .rtf, .vsd). The files written are in the result.
ExportResult RenderSampleReport(const QString& path, const QDateTime& created);

} // namespace kvl
