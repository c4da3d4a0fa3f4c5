/*
 * Turns comma-separated bytes into a header and a stream of rows. CsvScanner walks the text once,
 * keeping its position and line count, and each Next call refills a reused field vector with one
 * record. ReadCsv takes the first non-blank record as the header and offers it to the optional
 * header callback. It then pads each later record to the header's width and hands it to the row
 * callback, until the text ends, a callback returns false or a record is malformed. ReadCsvFile
 * reads a size-limited file and puts its path in front of the parse error.
 */
#include "platform/csv_table.h"

#include "platform/file_store.h"

#include <QFile>

namespace kvl {
namespace {

void SetError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

// Splits the text into records of fields. One pass, no backtracking: every
// byte is looked at once.
class CsvScanner {
public:
    explicit CsvScanner(QByteArrayView text) : text_(text) {
        // Skips the three-byte UTF-8 byte-order mark so that the first header name does not start
        // with it.
        if (text_.startsWith("\xEF\xBB\xBF")) {
            pos_ = 3;
        }
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    int Line() const { return line_; }

    // The next record's fields; false with `error` set when it is malformed.
    // A blank line gives one empty field.
    bool Next(std::vector<std::string>& fields, int& count, QString& error) {
        // The vector is reused across records and only ever grows, so `count`, not its size, tells
        // how many fields this record has; entries past `count` may hold older text.
        count = 0;
        recordLine_ = line_;
        for (;;) {
            std::string& field = FieldAt(fields, count++);
            field.clear();
            bool quoted = false;
            // A quote counts only as the field's first byte; a quote later in an unquoted field is
            // kept as text.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                quoted = true;
                if (!ReadQuoted(field, error)) {
                    return false;
                }
            } else {
                ReadPlain(field);
            }
            if (!quoted && field == "NA") {
                field.clear();
            }
            if (pos_ >= text_.size()) {
                return true;
            }
            const char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                continue;
            }
            // A CR LF pair, a lone LF and a lone CR each end the record. For a CR LF pair the CR
            // is stepped over first, so the pair adds one to the line count, not two.
            if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
                ++pos_;
            }
            if (text_[pos_] == '\n' || text_[pos_] == '\r') {
                ++pos_;
                ++line_;
                return true;
            }
            // ReadPlain stops only at a comma, a line end or the end of the text, so only a quoted
            // field can get here. For example, "ab"c gives the field ab and then fails on c.
            error = QStringLiteral("line %1: text after a closing quote").arg(recordLine_);
            return false;
        }
    }

private:
    // Grows the vector on demand so that a record wider than any before it still has a slot for
    // every field.
    static std::string& FieldAt(std::vector<std::string>& fields, int i) {
        if (int(fields.size()) <= i) {
            fields.resize(i + 1);
        }
        return fields[i];
    }

    void ReadPlain(std::string& field) {
        const qsizetype start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ',' || c == '\n' || c == '\r') {
                break;
            }
            ++pos_;
        }
        field.assign(text_.data() + start, size_t(pos_ - start));
    }

    bool ReadQuoted(std::string& field, QString& error) {
        ++pos_; // the opening quote
        for (;;) {
            const qsizetype start = pos_;
            while (pos_ < text_.size() && text_[pos_] != '"') {
                if (text_[pos_] == '\n') {
                    // Only LF bumps the line count here, so a line break inside quotes keeps the
                    // reported line numbers right for CR LF and LF files.
                    ++line_;
                }
                ++pos_;
            }
            field.append(text_.data() + start, size_t(pos_ - start));
            if (pos_ >= text_.size()) {
                error = QStringLiteral("line %1: a quoted field is not closed").arg(recordLine_);
                return false;
            }
            ++pos_; // a quote: doubled it stands for itself, else it closes
            if (pos_ < text_.size() && text_[pos_] == '"') {
                field.push_back('"');
                ++pos_;
                continue;
            }
            return true;
        }
    }

    QByteArrayView text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int recordLine_ = 1;
};

// A record counts as blank when it is one empty field. That covers an empty line, a line holding
// only "" and a line holding only an unquoted NA, and all of these are skipped.
bool IsBlankRecord(const std::vector<std::string>& fields, int count) {
    return count == 1 && fields[0].empty();
}

} // namespace

int CsvHeader::Column(const QString& name) const {
    return int(Names.indexOf(name));
}

std::optional<CsvHeader> ReadCsv(QByteArrayView text, const CsvRowHandler& row, QString* error,
                                 const CsvHeaderHandler& onHeader) {
    CsvScanner scanner(text);
    std::vector<std::string> fields;
    int count = 0;
    QString problem;
    CsvHeader header;
    // Blank records ahead of the header are skipped. The first record with content becomes the
    // header, with each name trimmed, so later lookups by Column match the trimmed text.
    while (!scanner.AtEnd() && header.Names.isEmpty()) {
        if (!scanner.Next(fields, count, problem)) {
            SetError(error, problem);
            return std::nullopt;
        }
        if (IsBlankRecord(fields, count)) {
            continue;
        }
        for (int i = 0; i < count; ++i) {
            header.Names << QString::fromUtf8(fields[i]).trimmed();
        }
    }
    if (header.Names.isEmpty()) {
        SetError(error, QStringLiteral("the file has no header row"));
        return std::nullopt;
    }
    // A header callback that returns false ends the read successfully, with no rows read.
    if (onHeader && !onHeader(header)) {
        return header;
    }
    const int width = int(header.Names.size());
    while (!scanner.AtEnd()) {
        // The line is taken before Next moves on, so an error about too many fields names the line
        // where the record starts, even when quoted line breaks make the record span several
        // lines.
        const int line = scanner.Line();
        if (!scanner.Next(fields, count, problem)) {
            SetError(error, problem);
            return std::nullopt;
        }
        if (IsBlankRecord(fields, count)) {
            continue;
        }
        if (count > width) {
            SetError(error, QStringLiteral("line %1: %2 fields, the header names %3")
                                .arg(line)
                                .arg(count)
                                .arg(width));
            return std::nullopt;
        }
        // Because the vector is reused, trailing fields left over from an earlier, longer record
        // are cleared. With a width of 4 and a row of 2 fields, fields 2 and 3 become empty.
        for (int i = count; i < width; ++i) {
            if (int(fields.size()) <= i) {
                fields.resize(i + 1);
            }
            fields[i].clear();
        }
        fields.resize(width);
        // A row callback that returns false stops the read. It is not an error, and the header is
        // still returned.
        if (!row(fields)) {
            break;
        }
    }
    return header;
}

std::optional<CsvHeader> ReadCsvFile(const QString& path, qint64 limit, const CsvRowHandler& row,
                                     QString* error, const CsvHeaderHandler& onHeader) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // When ReadWholeFile fails, its outcome is passed on as it is, without the path prefix that
    // parse errors get.
    const std::optional<QByteArray> bytes = ReadWholeFile(file, limit, error);
    if (!bytes) {
        return std::nullopt;
    }
    QString problem;
    std::optional<CsvHeader> header = ReadCsv(*bytes, row, &problem, onHeader);
    if (!header) {
        SetError(error, QStringLiteral("%1: %2").arg(path, problem));
    }
    return header;
}

} // namespace kvl
