/*
 * Stores and restores an inquiry's selections as numbered INQUIRYM.nnn text files in a Reports
 * folder. Each file holds CP1252 lines in a fixed order: the description, the export-defaults
 * line, mode, sort, the detail and zero ticks, and then the mode's list. For mode 0 that list is
 * one tick per position followed by the ticked NFL team indexes; for mode 1 it is ticked player
 * record numbers; otherwise it is ticked fantasy-team indexes. MemorizedInquiryLines and
 * WriteMemorizedInquiry build and save a file, and ListMemorizedInquiries, NewInquiryPath and
 * MemorizedInquiryPath locate files by number. ApplyMemorizedInquiry reads a file back into
 * InquirySelections only when every checked value passes.
 */
#include "scoring/memorized_inquiry.h"

#include "platform/file_store.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <set>

namespace kvl {

namespace {

// Files larger than one mebibyte are refused before any bytes are read, so a large file that
// happens to match an inquiry name is never loaded whole.
constexpr qint64 kMaxInquiryFile = 1024 * 1024;

// Strips every CR, so CRLF and LF files split alike, and drops the empty piece a final newline
// would leave: "a\r\nb\r\n" gives two lines, not three. Returns nullopt when the file cannot be
// opened or is too big.
std::optional<QStringList> ReadInquiryLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxInquiryFile) {
        return std::nullopt;
    }
    QString text = DecodeCp1252(file.readAll());
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n')) {
        lines.removeLast();
    }
    return lines;
}

// Surrounding blanks are ignored: " 12 " gives 12, while "" or "x" gives nullopt.
std::optional<int> NumberOf(const QString& line) {
    bool ok = false;
    const int value = line.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Only 0 and 1 count as ticks; 2, -1 or text give nullopt, which ApplyMemorizedInquiry treats as a
// failed read.
std::optional<bool> TickOf(const QString& line) {
    const std::optional<int> value = NumberOf(line);
    if (!value || (*value != 0 && *value != 1)) {
        return std::nullopt;
    }
    return *value == 1;
}

QString Tick(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString InquiryReplacedMessage(const QString& description) {
    return QStringLiteral("Inquiry for ") + description + QStringLiteral(" has been replaced.");
}

QString InquiryDeleteQuestion(const QString& description) {
    return QStringLiteral("Are you sure you wish to delete ") + description + u'?';
}

// An existing entry named "Reports" in any case is reused only if it is a directory; otherwise a
// folder spelled exactly "Reports" is made under the program folder.
QString InquiryReportsFolder(const QString& programFolder, QString* error) {
    const QString found = FindFileNoCase(programFolder, QStringLiteral("Reports"));
    if (!found.isEmpty() && QFileInfo(found).isDir()) {
        return found;
    }
    const QString path = QDir(programFolder).filePath(QStringLiteral("Reports"));
    if (!QDir().mkpath(path)) {
        if (error) {
            *error = QStringLiteral("cannot make the folder ") + path;
        }
        return {};
    }
    return path;
}

// A name must match INQUIRYM followed by exactly three digits, in any case; 000 is skipped. When
// two names differ only in case and share a number, the first in name order is kept. A file that
// cannot be read still appears, with an empty description, so it can still be chosen or deleted.
std::vector<MemorizedInquiry> ListMemorizedInquiries(const QString& reportsFolder) {
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QStringLiteral("INQUIRYM\\.([0-9]{3})")),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<MemorizedInquiry> list;
    std::set<int> seen;
    const QStringList entries =
        QDir(reportsFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch()) {
            continue;
        }
        const int number = m.captured(1).toInt();
        // set::insert reports false for a number already seen, which skips the duplicate.
        if (number < 1 || !seen.insert(number).second) {
            continue;
        }
        const std::optional<QStringList> lines =
            ReadInquiryLines(QDir(reportsFolder).filePath(entry));
        list.push_back(
            {QDir(reportsFolder).filePath(entry), number, lines ? lines->value(0) : QString()});
    }
    // The directory listing sorts by name, so the result is sorted again by Number.
    std::ranges::sort(list, {}, &MemorizedInquiry::Number);
    return list;
}

QString MemorizedInquiryPath(const QString& reportsFolder, int number) {
    // Out-of-range numbers give an empty path without touching the disk; otherwise the number is
    // zero-padded, so 7 looks for INQUIRYM.007.
    if (number < 1 || number > MaxMemorizedInquiries) {
        return {};
    }
    return FindFileNoCase(reportsFolder,
                          QStringLiteral("INQUIRYM.%1").arg(number, 3, 10, QChar(u'0')));
}

// Takes the lowest free number: with 001, 002 and 004 present the result ends in INQUIRYM.003.
// Because the listing ignores case, a file named inquirym.003 also counts as used.
std::optional<QString> NewInquiryPath(const QString& reportsFolder) {
    std::set<int> used;
    for (const MemorizedInquiry& m : ListMemorizedInquiries(reportsFolder)) {
        used.insert(m.Number);
    }
    for (int n = 1; n <= MaxMemorizedInquiries; ++n) {
        if (!used.contains(n)) {
            return QDir(reportsFolder)
                .filePath(QStringLiteral("INQUIRYM.%1").arg(n, 3, 10, QChar(u'0')));
        }
    }
    return std::nullopt;
}

QString InquiryExportLine(const QString& reportsFolder) {
    const QString base = QDir::fromNativeSeparators(reportsFolder) + QStringLiteral("/Inquiry");
    return base + QStringLiteral(".htm|") + base + QStringLiteral(".vsd|") + base +
           QStringLiteral(".rtf|0|") + base + QStringLiteral(".pdf");
}

QStringList MemorizedInquiryLines(const QString& description, const QString& exportLine,
                                  const InquirySelections& s) {
    // These six lines always come first; ApplyMemorizedInquiry reads them at indexes 0 to 5 and
    // starts the mode's list at index 6.
    QStringList lines = {
        description,    exportLine,  QString::number(s.Mode), QString::number(s.Sort),
        Tick(s.Detail), Tick(s.Zero)};
    if (s.Mode == 0) {
        // Every position's tick is written, set or not, so mode 0 always has InquiryPositionCount
        // tick lines before its team indexes.
        for (bool on : s.Positions) {
            lines << Tick(on);
        }
        for (int i = 0; i < NflTeamCount; ++i) {
            if (s.NflTeams[std::size_t(i)]) {
                lines << QString::number(i);
            }
        }
    } else if (s.Mode == 1) {
        // Players are stored by record number rather than list position, so a later player list in
        // another order still ticks the same players.
        for (const InquiryListPlayer& p : s.Players) {
            if (p.Ticked) {
                lines << QString::number(p.RecordNumber);
            }
        }
    } else {
        for (std::size_t i = 0; i < s.FantasyTeams.size(); ++i) {
            if (s.FantasyTeams[i]) {
                lines << QString::number(i);
            }
        }
    }
    return lines;
}

std::optional<QString> StoredInquiryExportLine(const QString& path) {
    const std::optional<QStringList> lines = ReadInquiryLines(path);
    if (!lines || lines->size() < 2) {
        return std::nullopt;
    }
    const QString line = lines->at(1).trimmed();
    return line.count(u'|') == 4 ? std::optional<QString>(line) : std::nullopt;
}

bool WriteMemorizedInquiry(const QString& path, const QStringList& lines, QString* error) {
    QString text;
    for (const QString& line : lines) {
        // Every line, including the last, ends in CRLF before the text is encoded as CP1252.
        text += line + QStringLiteral("\r\n");
    }
    return SaveFileAtomically(path, EncodeCp1252(text), error);
}

bool ApplyMemorizedInquiry(const QString& path, InquirySelections& s) {
    const std::optional<QStringList> read = ReadInquiryLines(path);
    // Six lines are the minimum: description, export line, mode, sort and the two ticks.
    if (!read || read->size() < 6) {
        return false;
    }
    const QStringList& lines = *read;
    const std::optional<int> mode = NumberOf(lines.at(2));
    const std::optional<int> sort = NumberOf(lines.at(3));
    const std::optional<bool> detail = TickOf(lines.at(4));
    const std::optional<bool> zero = TickOf(lines.at(5));
    // The mode must be 0 to 2 and the sort 0 or 1; anything else rejects the whole file.
    if (!mode || *mode < 0 || *mode > 2 || !sort || *sort < 0 || *sort > 1 || !detail || !zero) {
        return false;
    }
    // All changes go into a copy that is assigned to s only at the end, so every early false
    // leaves the caller's selections untouched.
    InquirySelections next = s;
    next.Mode = *mode;
    next.Sort = *sort;
    next.Detail = *detail;
    next.Zero = *zero;
    qsizetype at = 6;
    if (*mode == 0) {
        // Mode 0 needs every position tick line; a file cut short inside them is rejected.
        if (lines.size() < 6 + InquiryPositionCount) {
            return false;
        }
        for (int p = 0; p < InquiryPositionCount; ++p) {
            const std::optional<bool> tick = TickOf(lines.at(at++));
            if (!tick) {
                return false;
            }
            next.Positions[std::size_t(p)] = *tick;
        }
        // Only the loaded mode's ticks are cleared before the file's entries are set; the lists of
        // the other modes keep their current ticks.
        next.NflTeams.fill(false);
    } else if (*mode == 1) {
        for (InquiryListPlayer& p : next.Players) {
            p.Ticked = false;
        }
    } else {
        std::fill(next.FantasyTeams.begin(), next.FantasyTeams.end(), false);
    }
    // Blank lines are skipped, but any other line that is not a number fails the read. A number
    // with no matching entry is ignored, for example a team index at or beyond NflTeamCount or a
    // record number no longer in the player list.
    for (; at < lines.size(); ++at) {
        if (lines.at(at).trimmed().isEmpty()) {
            continue;
        }
        const std::optional<int> value = NumberOf(lines.at(at));
        if (!value) {
            return false;
        }
        const int v = *value;
        if (*mode == 0) {
            if (v >= 0 && v < NflTeamCount) {
                next.NflTeams[std::size_t(v)] = true;
            }
        } else if (*mode == 1) {
            // Every player carrying that record number is ticked, not only the first.
            for (InquiryListPlayer& p : next.Players) {
                if (p.RecordNumber == v) {
                    p.Ticked = true;
                }
            }
        } else if (v >= 0 && std::size_t(v) < next.FantasyTeams.size()) {
            next.FantasyTeams[std::size_t(v)] = true;
        }
    }
    s = std::move(next);
    return true;
}

} // namespace kvl
