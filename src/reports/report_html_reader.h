#pragma once

#include "platform/report/paginator.h"

#include <QString>

namespace kvl {

// Decodes the character entities a report page uses: &amp; &lt; &gt;
// &quot; &nbsp; &copy; &reg; &trade; and numeric ones. An unknown entity
// stays as written.
QString DecodeHtmlEntities(const QString& text);

// Writes an HTML page into an open document: paragraphs and line breaks,
// rules, preformatted text, lists, bold and italic, and tables with widths,
// column spans, alignment and shaded rows. It reads what the program's own
// HTML exports hold; anything else is read as text.
void RenderHtmlIntoReport(const QString& html, ReportWriter& writer);

} // namespace kvl
