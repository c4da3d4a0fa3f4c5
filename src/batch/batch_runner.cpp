/*
 * Parses kvlbatch's global options, finds the command in a registry, prepares the program folder
 * when the command needs it, builds a Session over services suited to a command line, and runs the
 * command with a BatchContext. The command's return value and the three exceptions caught here are
 * mapped to exit statuses. A command takes its flags out of its context's Args one by one, then
 * calls ExpectNoMoreArgs, so any leftover word becomes a usage error. A counting sink between the
 * session and the error reporter turns a run that returned ExitOk into ExitFailed when any error
 * was reported along the way.
 */
#include "batch/batch_command.h"

#include "platform/batch_prompter.h"
#include "platform/program_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace kvl {

namespace {

// Texts whose every character stands for something by its position, and
// laid-out report lines: they keep their blanks.
bool IsPositional(const QString& key) {
    // Matching is by the nearest member name at any depth, because Trimmed passes that name down
    // into arrays: every element of a "lines" array keeps its blanks.
    return key == QStringLiteral("ReportOptions") || key == QStringLiteral("UpdatedWeeks") ||
           key == QStringLiteral("lines");
}

// Fixed-width record text comes blank-padded; JSON carries it trimmed.
QJsonValue Trimmed(const QJsonValue& value, const QString& key = {}) {
    // The top-level value has an empty key and is therefore trimmed; for example " Bears   " under
    // "Name" prints as "Bears".
    if (value.isString()) {
        return IsPositional(key) ? value : QJsonValue(value.toString().trimmed());
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray()) {
            // Array elements have no name of their own, so each one is judged by the key of the
            // member that holds the array.
            array.append(Trimmed(item, key));
        }
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Each member value is replaced in place, recursing with that member's name as the key;
        // numbers, booleans and null fall through unchanged.
        for (auto it = object.begin(); it != object.end(); ++it) {
            it.value() = Trimmed(it.value(), it.key());
        }
        return object;
    }
    return value;
}

} // namespace

void BatchContext::PrintJson(const QJsonValue& raw) const {
    // Trimming happens before the wrapping, so a bare string is trimmed too; PrintJson(5) prints
    // {"result": 5}.
    const QJsonValue value = Trimmed(raw);
    QJsonDocument doc;
    if (value.isArray()) {
        doc.setArray(value.toArray());
    } else if (value.isObject()) {
        doc.setObject(value.toObject());
    } else {
        // A bare value: wrapped so the output stays a JSON document.
        doc.setObject(QJsonObject{{QStringLiteral("result"), value}});
    }
    // Flushed at once, so the JSON is not held in the stream's buffer while the command goes on.
    Out << doc.toJson(QJsonDocument::Indented);
    Out.flush();
}

Progress BatchContext::MakeProgress(const QString& label) const {
    // With stderr redirected, the default Progress is returned, so logs and pipes get no
    // carriage-return redraws.
    if (!isatty(STDERR_FILENO)) {
        return Progress();
    }
    // The lambda holds the stream by reference and copies the label, so the Progress must not
    // outlive the context's Err stream.
    QTextStream& err = Err;
    return Progress([&err, label](qint64 done, qint64 total, const QString&) {
        constexpr int width = 40;
        // Worked: 15 done of 60 gives 15*40/60 = 10 '#' and 30 blanks; qMin caps the bar at 40
        // when done overruns total; a total of 0 or less draws an empty bar.
        const int filled = total > 0 ? int(qMin<qint64>(width, done * width / total)) : 0;
        err << '\r' << label << " [" << QString(filled, u'#') << QString(width - filled, u' ')
            << "] " << done << '/' << total;
        // The newline comes once done reaches total, so later output starts on a fresh line; with
        // a total of 0, even 0 done counts as finished.
        if (done >= total) {
            err << '\n';
        }
        err.flush();
    });
}

// Only the first occurrence is taken, so a repeated option stays in Args for ExpectNoMoreArgs to
// reject. The value is simply the next word, even if it begins with "--".
std::optional<QString> BatchContext::TakeOption(const QString& name) {
    const qsizetype at = Args.indexOf(name);
    if (at < 0) {
        return std::nullopt;
    }
    if (at + 1 >= Args.size()) {
        throw UsageError(QStringLiteral("%1 needs a value").arg(name).toStdString());
    }
    QString value = Args.at(at + 1);
    Args.remove(at, 2);
    return value;
}

bool BatchContext::TakeFlag(const QString& name) {
    // removeAll takes every occurrence, so a flag given twice counts once and leaves nothing
    // behind.
    return Args.removeAll(name) > 0;
}

void BatchContext::ExpectNoMoreArgs() const {
    if (!Args.isEmpty()) {
        throw UsageError(QStringLiteral("unexpected argument: %1").arg(Args.front()).toStdString());
    }
}

void CommandRegistry::Add(BatchCommand command) {
    // The name is copied before the command is moved into the map; insert_or_assign keeps the
    // later of two commands registered under one name.
    const QString name = command.Name;
    commands_.insert_or_assign(name, std::move(command));
}

void CommandRegistry::AddDrawing(BatchCommand command) {
    // Draws is forced here, so a caller need not set it in the BatchCommand it passes.
    command.Draws = true;
    Add(std::move(command));
}

void CommandRegistry::AddDump(DumpKind kind) {
    const QString name = kind.Kind;
    dumps_.insert_or_assign(name, std::move(kind));
}

const DumpKind* CommandRegistry::FindDump(const QString& kind) const {
    auto it = dumps_.find(kind);
    return it == dumps_.end() ? nullptr : &it->second;
}

const BatchCommand* CommandRegistry::Find(const QString& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

namespace {

// Passes every report on to the real sink and counts it, so RunBatch can tell afterwards whether
// anything went wrong during the command.
class CountingErrorSink : public ErrorSink {
public:
    explicit CountingErrorSink(ErrorSink& inner) : inner_(inner) {}
    void Report(ErrorReport report) override {
        ++count_;
        inner_.Report(std::move(report));
    }
    int Count() const { return count_; }

private:
    ErrorSink& inner_;
    int count_ = 0;
};

struct GlobalOptions {
    QString Folder;
    BatchAnswerPolicy Answers = BatchAnswerPolicy::Unset;
    QString Command;
    QStringList CommandArgs;
};

// Only options before the first non-option word are read; that word is the command and everything
// after it goes to the command untouched. Example: --yes --folder /x draft-board --league 1 gives
// Folder "/x", Answers Yes, Command "draft-board" and CommandArgs "--league 1".
GlobalOptions ParseGlobal(const QStringList& arguments) {
    GlobalOptions options;
    qsizetype i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QStringLiteral("--folder")) {
            if (++i >= arguments.size() || arguments.at(i).isEmpty()) {
                throw UsageError("--folder needs a folder");
            }
            options.Folder = arguments.at(i);
        } else if (a == QStringLiteral("--yes") || a == QStringLiteral("--no")) {
            const auto policy =
                a == QStringLiteral("--yes") ? BatchAnswerPolicy::Yes : BatchAnswerPolicy::No;
            // Repeating the same answer flag is accepted; only the opposite one conflicts.
            if (options.Answers != BatchAnswerPolicy::Unset && options.Answers != policy) {
                throw UsageError("--yes and --no exclude each other");
            }
            options.Answers = policy;
        } else if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            // Parsing stops at --help: at most the one word after it becomes help's argument, so
            // "--help draft-pick" asks about draft-pick and any later words are dropped.
            options.Command = QStringLiteral("help");
            options.CommandArgs = arguments.mid(i + 1, 1);
            return options;
        } else if (a.startsWith(QStringLiteral("--"))) {
            throw UsageError(QStringLiteral("unknown option %1").arg(a).toStdString());
        } else {
            break;
        }
    }
    // Reached for an empty argument list or one made only of options.
    if (i >= arguments.size()) {
        throw UsageError("no command given");
    }
    options.Command = arguments.at(i);
    options.CommandArgs = arguments.mid(i + 1);
    return options;
}

} // namespace

// Any usage error in the global options yields an empty name instead of an exception.
QString BatchCommandName(const QStringList& arguments) {
    try {
        return ParseGlobal(arguments).Command;
    } catch (const UsageError&) {
        return {};
    }
}

int RunBatch(const CommandRegistry& commands, const QStringList& arguments, QTextStream& out,
             QTextStream& err, const BatchOutlets& outlets) {
    GlobalOptions options;
    try {
        options = ParseGlobal(arguments);
    } catch (const UsageError& e) {
        err << "kvlbatch: " << e.what() << "\n"
            << "usage: " << BatchSynopsis << "  (kvlbatch help)\n";
        return ExitUsage;
    }
    // "draft-pick --help" is rewritten as "help draft-pick", but only when --help or -h is the
    // command's sole argument.
    if (options.CommandArgs.size() == 1 &&
        (options.CommandArgs.front() == QStringLiteral("--help") ||
         options.CommandArgs.front() == QStringLiteral("-h"))) {
        options.CommandArgs = {options.Command};
        options.Command = QStringLiteral("help");
    }
    const BatchCommand* command = commands.Find(options.Command);
    if (!command) {
        err << "kvlbatch: unknown command " << options.Command << " (kvlbatch help)\n";
        return ExitUsage;
    }

    // The folder is resolved even for commands that do not need it prepared, because the error
    // reporter and the Session are given it.
    const QString folder = ResolveProgramFolder(options.Folder);
    if (command->NeedsProgramFolder) {
        QString why;
        if (!PrepareProgramFolder(folder, InstalledResourceFolder(), &why)) {
            err << "kvlbatch: " << why << '\n';
            return ExitFailed;
        }
    }

    // Every service is built fresh for each run: the prompter answers by the --yes/--no policy,
    // while the clipboard, the sound player and the random source need no desktop.
    BatchPrompter prompter(options.Answers, err);
    SystemClock clock;
    StreamErrorPresenter presenter(err);
    ErrorReporter reporter(folder, clock, CurrentProgramInfo(), presenter, nullptr, {});
    CountingErrorSink errors(reporter);
    SeededRandom random;
    MemoryClipboard clipboard;
    SilentSoundPlayer sound;
    DesktopSecretStore secrets;
    Services services{prompter,          errors, clock, random, clipboard, sound,
                      outlets.Processes, secrets};
    // These pointers may be null, when the outlets carry no network clients; commands that go
    // online must check them, as Download does.
    services.Smtp = outlets.Smtp;
    services.Http = outlets.Http;
    Session session(services, folder);

    // Args is a copy of the parsed arguments, which the command consumes as it takes its flags.
    BatchContext context{session, options.CommandArgs, out, err};
    try {
        const int status = command->Run(context);
        // Flushed before the status is judged, so whatever the command printed reaches stdout even
        // when the run exits ExitFailed.
        out.flush();
        // An unexpected failure on the way means the command did not wholly
        // succeed, whatever it went on to do.
        return status == ExitOk && errors.Count() > 0 ? ExitFailed : status;
    } catch (const UsageError& e) {
        // Only UsageError, InputLoop and QuestionUnanswered are caught; any other exception leaves
        // RunBatch. A usage error repeats the command's own usage line.
        err << "kvlbatch " << command->Name << ": " << e.what() << "\n"
            << "usage: kvlbatch " << command->Name << ' ' << command->Usage << '\n';
        return ExitUsage;
    } catch (const InputLoop& e) {
        err << "kvlbatch: the operation keeps asking \"" << e.prompt
            << "\" and a command line cannot type an answer; it was stopped\n";
        return ExitFailed;
    } catch (const QuestionUnanswered&) {
        err << "kvlbatch: the question above needs an answer: run again with --yes or --no\n";
        return ExitQuestion;
    }
}

} // namespace kvl
