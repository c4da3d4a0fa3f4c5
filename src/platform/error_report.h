#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <source_location>

namespace kvl {

// Error numbers the program reports. The numbering is the classic run-time
// one, so that logs stay comparable across versions.
enum ErrorNumber : long {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrSubscript = 9,
    ErrTypeMismatch = 13,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrDeviceIo = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidProperty = 380,
};

// The standard description of an error number ("File not found" for 53).
QString StandardErrorDescription(long number);

// What the program is, as the error report names it.
struct ProgramInfo {
    QString Title;
    QString Version; // "#0." "00." "0000"
    QString FileTime;
    QString ProgramPath; // full path of the running program
    QString OperatingSystem;
};

// Version text: major + "." + minor as two digits + "." + revision as four.
QString VersionText(int major, int minor, int revision);
QString VersionText(int major, int minor); // without a revision
ProgramInfo CurrentProgramInfo();

// One unexpected failure, as the error report shows and logs it.
struct ErrorReport {
    long Number = 0;
    QString Category;
    QString Description;
    QString Module;
    QString Procedure;
    long LineNumber = 0;
    QDateTime Time;
    ProgramInfo Program;
    QString UserDescription;
};

// The "dddd mmm dd,yyyy @ hh:mm:ss" form of the report's time.
QString ReportTimeText(const QDateTime& time);

// The report text, lines separated by CR LF, framed by dash lines.
QString ErrorReportText(const ErrorReport& report);

// A path shown in a limited space: whole when it fits in `width`
// characters, otherwise its first three characters, ".../" for the folders
// left out, and as much of its end as fits, from a folder boundary.
QString ShortenPath(const QString& path, int width);

// Replaces the password of every "scheme://user:password@" in the text.
QString MaskUrlPasswords(const QString& text);

// How a front end shows a report: the dialog in kvl, stderr in kvlbatch.
// It may fill in the user's description. `record` logs the report as it
// stands and puts it on the clipboard; it does so once per report, however
// often it is called (the dialog calls it before mailing the report; the
// reporter calls it when the presenter returns).
enum class ErrorChoice { Continue, End };
class ErrorPresenter {
public:
    virtual ~ErrorPresenter() = default;
    virtual ErrorChoice Present(ErrorReport& report, const std::function<void()>& record) = 0;
};

// The one place unexpected failures go.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void Report(ErrorReport report) = 0;
};

// The procedure name within a compiler's function signature:
// "bool kvl::TeamFile::Open(const QString&)" -> "TeamFile::Open".
QString ProcedureName(const char* functionSignature);

// Reports a failure with the caller's routine and line.
void ErrMsg(ErrorSink& sink, const QString& module, long number, const QString& description = {},
            const QString& category = {},
            std::source_location where = std::source_location::current());

// The sink both programs use: it completes the report (time, program,
// standard description, masked passwords), shows it, appends it to
// "Error.log" in the program folder and puts it on the clipboard. A failure
// inside this work is ignored. A failure reported while a report is shown
// waits until that one is closed. End calls `endProgram`.
class ErrorReporter : public ErrorSink {
public:
    ErrorReporter(QString programFolder, const Clock& clock, ProgramInfo program,
                  ErrorPresenter& presenter, Clipboard* clipboard,
                  std::function<void()> endProgram);

    void Report(ErrorReport report) override;

    QString LogPath() const;

private:
    QString programFolder_;
    const Clock& clock_;
    ProgramInfo program_;
    ErrorPresenter& presenter_;
    Clipboard* clipboard_;
    std::function<void()> endProgram_;
    bool showing_ = false;
    QList<ErrorReport> waiting_;
    ErrorChoice Show(ErrorReport report);
};

// Appends one report to the log; never truncates it. False when it failed.
bool AppendErrorLog(const QString& logPath, const QString& reportText);

inline constexpr const char* kErrorLogName = "Error.log";
inline constexpr const char* kDefaultErrorCategory = "Run-time Error";

} // namespace kvl

class QTextStream;

namespace kvl {

// Writes the report to a text stream (stderr for the command line) and lets
// the program continue.
class StreamErrorPresenter : public ErrorPresenter {
public:
    explicit StreamErrorPresenter(QTextStream& out) : out_(out) {}
    ErrorChoice Present(ErrorReport& report, const std::function<void()>& record) override;

private:
    QTextStream& out_;
};

} // namespace kvl
