/*
 * Builds, formats and records error reports. ErrMsg captures where an error happened and passes a
 * report to a sink. ErrorReporter stamps the report with the clock, adds program details, a
 * default category and a standard description, masks passwords in addresses and lets a presenter
 * show it. The report text is appended to the error log in the program folder once, and copied to
 * the clipboard when there is one. Reports that arrive while one is on screen wait in a queue.
 */
#include "platform/error_report.h"

#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

namespace kvl {
namespace {

// Report lines are joined, and each log entry ended, with CR LF on every platform.
const QString kCrLf = QStringLiteral("\r\n");
// An apostrophe followed by 70 dashes, framing each report.
const QString kDashLine = QStringLiteral("'") + QString(70, u'-');

} // namespace

// Any number not listed, 0 and negatives included, gets the generic application-defined text.
QString StandardErrorDescription(long number) {
    switch (number) {
    case 3:
        return QStringLiteral("Return without GoSub");
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 54:
        return QStringLiteral("Bad file mode");
    case 55:
        return QStringLiteral("File already open");
    case 57:
        return QStringLiteral("Device I/O error");
    case 58:
        return QStringLiteral("File already exists");
    case 59:
        return QStringLiteral("Bad record length");
    case 61:
        return QStringLiteral("Disk full");
    case 62:
        return QStringLiteral("Input past end of file");
    case 63:
        return QStringLiteral("Bad record number");
    case 67:
        return QStringLiteral("Too many files");
    case 68:
        return QStringLiteral("Device unavailable");
    case 70:
        return QStringLiteral("Permission denied");
    case 71:
        return QStringLiteral("Disk not ready");
    case 75:
        return QStringLiteral("Path/File access error");
    case 76:
        return QStringLiteral("Path not found");
    case 91:
        return QStringLiteral("Object variable or With block variable not set");
    case 94:
        return QStringLiteral("Invalid use of Null");
    case 380:
        return QStringLiteral("Invalid property value");
    case 481:
        return QStringLiteral("Invalid picture");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

// For 2, 5, 17 this gives "2.05.0017": the minor is padded to two digits and the revision to four.
QString VersionText(int major, int minor, int revision) {
    return VersionText(major, minor) + u'.' +
           QStringLiteral("%1").arg(revision, 4, 10, QChar(u'0'));
}

QString VersionText(int major, int minor) {
    return QString::number(major) + u'.' + QStringLiteral("%1").arg(minor, 2, 10, QChar(u'0'));
}

// FileTime stays empty when the program file cannot be found.
ProgramInfo CurrentProgramInfo() {
    ProgramInfo info;
    info.Title = QStringLiteral("Korvella");
    info.Version = VersionText(KVL_VERSION_MAJOR, KVL_VERSION_MINOR, KVL_VERSION_PATCH);
    info.ProgramPath = QCoreApplication::applicationFilePath();
    const QFileInfo file(info.ProgramPath);
    if (file.exists()) {
        info.FileTime = file.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    info.OperatingSystem = QSysInfo::prettyProductName() + QStringLiteral(" (") +
                           QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u' ' +
                           QSysInfo::currentCpuArchitecture() + u')';
    return info;
}

// A fixed US English locale keeps day and month names the same on every system.
QString ReportTimeText(const QDateTime& time) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(time, QStringLiteral("dddd MMM dd,yyyy @ HH:mm:ss"));
}

// The leading empty line makes the joined text begin with CR LF; the description, and the user's
// when not blank, each sit on their own line below the label.
QString ErrorReportText(const ErrorReport& r) {
    QStringList lines;
    lines << QString() << kDashLine;
    lines << QStringLiteral("Error in: \t") + r.Program.Title;
    lines << QStringLiteral("Time: \t") + ReportTimeText(r.Time);
    lines << QStringLiteral("Version: \t") + r.Program.Version;
    lines << QStringLiteral("File Time: \t") + r.Program.FileTime;
    lines << QStringLiteral("Program Path: \t") + r.Program.ProgramPath;
    lines << QStringLiteral("Operating System: \t") + r.Program.OperatingSystem;
    lines << QStringLiteral("Module: \t") + r.Module;
    lines << QStringLiteral("Procedure: \t") + r.Procedure;
    lines << QStringLiteral("Line Number: \t") + QString::number(r.LineNumber);
    lines << QStringLiteral("Error Number: \t") + QString::number(r.Number);
    lines << QStringLiteral("Error Category: \t") + r.Category;
    lines << QStringLiteral("Error Description: ") << r.Description;
    if (!r.UserDescription.trimmed().isEmpty()) {
        lines << QStringLiteral("User Description: ") << r.UserDescription;
    }
    lines << kDashLine;
    return lines.join(kCrLf);
}

// Keeps the first three characters and the end of the path, cut back to a whole name. For
// "/home/user/projects/report/data.txt" and width 20, head "/ho.../" leaves room 13, the tail
// "port/data.txt" is cut after its slash, and the result is "/ho.../data.txt".
QString ShortenPath(const QString& path, int width) {
    if (path.size() <= width) {
        return path;
    }
    const QString head = path.left(3) + QStringLiteral(".../");
    const int room = width - int(head.size());
    if (room <= 0) {
        return path.left(width);
    }
    QString tail = path.right(room);
    const qsizetype boundary = tail.indexOf(u'/');
    if (boundary >= 0 && boundary + 1 < tail.size()) {
        tail = tail.mid(boundary + 1);
    }
    return head + tail;
}

QString MaskUrlPasswords(const QString& text) {
    static const QRegularExpression credentials(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^/\s:@]*:)[^@\s/]*@)"));
    QString masked = text;
    masked.replace(credentials, QStringLiteral("\\1****@"));
    return masked;
}

// "void kvl::ErrorReporter::Report(kvl::ErrorReport)" becomes "ErrorReporter::Report", and "void
// kvl::ErrMsg(...)" becomes "ErrMsg".
QString ProcedureName(const char* functionSignature) {
    QString name = QString::fromUtf8(functionSignature);
    const qsizetype paren = name.indexOf(u'(');
    if (paren >= 0) {
        name.truncate(paren);
    }
    const qsizetype space = name.lastIndexOf(u' ');
    if (space >= 0) {
        name = name.mid(space + 1);
    }
    // Keep the class and the routine; namespaces say nothing to the reader.
    QStringList parts = name.split(QStringLiteral("::"));
    if (parts.size() > 2) {
        parts = parts.mid(parts.size() - 2);
    }
    if (parts.size() == 2 && parts.front() == QStringLiteral("kvl")) {
        parts.removeFirst();
    }
    return parts.join(QStringLiteral("::"));
}

// The time and the program details are not set here; ErrorReporter adds them when it is the sink.
void ErrMsg(ErrorSink& sink, const QString& module, long number, const QString& description,
            const QString& category, std::source_location where) {
    ErrorReport report;
    report.Module = module;
    report.Procedure = ProcedureName(where.function_name());
    report.LineNumber = static_cast<long>(where.line());
    report.Number = number;
    report.Description = description;
    report.Category = category;
    sink.Report(std::move(report));
}

// False when the log cannot be opened for appending; otherwise true only when every byte was
// written and the flush succeeded.
bool AppendErrorLog(const QString& logPath, const QString& reportText) {
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray bytes = EncodeCp1252(QString(reportText + kCrLf));
    const bool written = log.write(bytes) == bytes.size();
    return log.flush() && written;
}

ErrorReporter::ErrorReporter(QString programFolder, const Clock& clock, ProgramInfo program,
                             ErrorPresenter& presenter, Clipboard* clipboard,
                             std::function<void()> endProgram)
    : programFolder_(std::move(programFolder)), clock_(clock), program_(std::move(program)),
      presenter_(presenter), clipboard_(clipboard), endProgram_(std::move(endProgram)) {}

QString ErrorReporter::LogPath() const {
    return programFolder_ + u'/' + QLatin1String(kErrorLogName);
}

// A report that arrives while another is shown, for example from an event loop the presenter runs,
// is queued. Queued reports are shown in turn only while each answer is Continue; any other answer
// drops the rest, and End then calls endProgram_ if one was given.
void ErrorReporter::Report(ErrorReport report) {
    report.Time = clock_.Now();
    if (showing_) {
        waiting_.append(std::move(report));
        return;
    }
    showing_ = true;
    ErrorChoice choice = Show(std::move(report));
    while (choice == ErrorChoice::Continue && !waiting_.isEmpty()) {
        choice = Show(waiting_.takeFirst());
    }
    waiting_.clear();
    showing_ = false;
    if (choice == ErrorChoice::End && endProgram_) {
        endProgram_();
    }
}

ErrorChoice ErrorReporter::Show(ErrorReport report) {
    report.Program = program_;
    if (report.Category.isEmpty()) {
        report.Category = QLatin1String(kDefaultErrorCategory);
    }
    if (report.Description.isEmpty()) {
        report.Description = StandardErrorDescription(report.Number);
    }
    // Both the description and the category are masked before the presenter sees them.
    report.Description = MaskUrlPasswords(report.Description);
    report.Category = MaskUrlPasswords(report.Category);

    bool recorded = false;
    // record runs at most once: the presenter may call it early, and it runs after Present only if
    // it has not run yet.
    const auto record = [&] {
        if (recorded) {
            return;
        }
        recorded = true;
        // The whole text is masked again, which also covers fields not masked above, such as the
        // user's description.
        const QString text = MaskUrlPasswords(ErrorReportText(report));
        // A failed log write is not reported, and the clipboard copy still happens.
        AppendErrorLog(LogPath(), text);
        if (clipboard_) {
            clipboard_->SetText(text);
        }
    };
    const ErrorChoice choice = presenter_.Present(report, record);
    record();
    return choice;
}

} // namespace kvl

#include <QTextStream>

namespace kvl {

// Writes the report with plain line feeds and always answers Continue; it never calls record, so
// Show records after it returns.
ErrorChoice StreamErrorPresenter::Present(ErrorReport& report, const std::function<void()>&) {
    QString text = MaskUrlPasswords(ErrorReportText(report));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out_ << text << '\n';
    out_.flush();
    return ErrorChoice::Continue;
}

} // namespace kvl
