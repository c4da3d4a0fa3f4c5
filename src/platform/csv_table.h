#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

// Comma-separated text as spreadsheets and data exports write it: a header
// row naming the columns, then one row per record. Fields may be quoted
// ("..."), and a quoted field may hold commas, line breaks and doubled quotes
// standing for one quote. Lines may end in CR LF or LF. An unquoted NA is an
// empty field (how exports write a missing value); a quoted "NA" is the text.
// Text is UTF-8; a leading byte-order mark is skipped.
//
// Rows are handed over one at a time so that a large export can be read
// without holding every field of it in memory. `row` holds exactly as many
// fields as the header (missing trailing fields of a short row are empty);
// returning false from the callback stops the reading.
using CsvRowHandler = std::function<bool(const std::vector<std::string>& row)>;

struct CsvHeader;
// Called once the header row is read, before the first row; returning false
// ends the reading there (the header is still returned).
using CsvHeaderHandler = std::function<bool(const CsvHeader& header)>;

struct CsvHeader {
    QStringList Names;
    // The position of a column by its name (exact, after trimming); -1 when
    // the header has no such column.
    int Column(const QString& name) const;
};

// Reads `text`. Empty when it is malformed (no header, an unterminated
// quote, text after a closing quote, a row with more fields than the
// header), with the reason, naming the line, in `error`.
std::optional<CsvHeader> ReadCsv(QByteArrayView text, const CsvRowHandler& row,
                                 QString* error = nullptr, const CsvHeaderHandler& onHeader = {});

// Reads a file no longer than `limit` bytes the same way.
std::optional<CsvHeader> ReadCsvFile(const QString& path, qint64 limit, const CsvRowHandler& row,
                                     QString* error = nullptr,
                                     const CsvHeaderHandler& onHeader = {});

} // namespace kvl
