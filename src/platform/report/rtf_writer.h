#pragma once

#include "platform/report/paginator.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace kvl {

// Text from data made safe for RTF: \ { } escaped, characters outside
// ASCII as \'xx of code page 1252 (or \uN? when the code page lacks them).
QByteArray RtfEscape(const QString& text);

// An RTF export made while the document is written.
std::unique_ptr<ReportExportSink> MakeRtfExport(const QString& path, const ReportWriter& writer);

} // namespace kvl
