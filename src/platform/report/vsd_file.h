#pragma once

#include "platform/report/document.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kvl {

// The report document file (".vsd"): the laid-out pages, so a saved report
// reloads to the very pages it had. A magic, a version, the payload length
// and a SHA-256 of the payload guard it; every count and length is checked
// against what is left before anything is read. Version 2 added each page's
// orientation; version 1 files, all portrait, still load.
inline constexpr quint16 kReportDocumentVersion = 2;

QByteArray EncodeReportDocument(const ReportPages& pages);
// Empty with a reason in `error` when the bytes are not a document this
// program can read.
std::optional<ReportPages> DecodeReportDocument(QByteArrayView bytes, QString* error = nullptr);

bool SaveReportDocument(const QString& path, const ReportPages& pages, QString* error = nullptr);
std::optional<ReportPages> LoadReportDocument(const QString& path, QString* error = nullptr);

} // namespace kvl
