#pragma once

#include "platform/progress.h"
#include "program/session.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>
#include <stdexcept>

namespace kvl {

enum BatchExit : int {
    ExitOk = 0,
    ExitFailed = 1,   // the operation failed or refused; its message was printed
    ExitUsage = 2,    // the command line was wrong
    ExitQuestion = 3, // a question met neither --yes nor --no
};

// Thrown by a command whose arguments are wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command gets to work with.
struct BatchContext {
    Session& Sess;
    QStringList Args; // the command's own arguments
    QTextStream& Out;
    QTextStream& Err;

    // Prints a result to stdout as JSON.
    void PrintJson(const QJsonValue& value) const;
    // A progress bar on stderr when it is a terminal, nothing otherwise.
    Progress MakeProgress(const QString& label) const;

    // "--name value" taken out of Args; empty when absent. Throws UsageError
    // when the flag has no value.
    std::optional<QString> TakeOption(const QString& name);
    // "--name" taken out of Args.
    bool TakeFlag(const QString& name);
    // Throws UsageError unless Args is now empty.
    void ExpectNoMoreArgs() const;
};

struct BatchCommand {
    QString Name;
    QString Usage;   // arguments, as in "--week W | --all"
    QString Summary; // one line
    bool NeedsProgramFolder = true;
    std::function<int(BatchContext&)> Run;
    // Whether the command may draw (reports, fonts, the desktop's mail
    // link): only then does kvlbatch start the GUI side of Qt, whose start
    // costs more than many commands.
    bool Draws = false;
};

// One kind of record `kvlbatch dump KIND ...` prints as JSON; each
// subsystem adds the kinds it owns.
struct DumpKind {
    QString Kind;
    QString Usage; // arguments after the kind, as in "KEY"
    QString Summary;
    std::function<int(BatchContext&)> Run; // Args hold what follows the kind
};

class CommandRegistry {
public:
    void Add(BatchCommand command);
    // Adds a command that may draw.
    void AddDrawing(BatchCommand command);
    void AddDump(DumpKind kind);
    const BatchCommand* Find(const QString& name) const;
    const DumpKind* FindDump(const QString& kind) const;
    const std::map<QString, BatchCommand>& All() const { return commands_; }
    const std::map<QString, DumpKind>& Dumps() const { return dumps_; }

private:
    std::map<QString, BatchCommand> commands_;
    std::map<QString, DumpKind> dumps_;
};

// Every command of kvlbatch. Each subsystem adds its commands in its own
// Add...Commands function, called from here.
const CommandRegistry& BatchCommands();

// kvlbatch is two programs, because a script pays a command's start every
// time it runs one: `kvlbatch` itself is linked without the desktop's side of
// Qt, the network, ZIP and the keychain, and runs the commands that need none
// of them (these); it hands any other command line, unchanged, to
// `kvlbatch-full` beside it, which has every command.
const CommandRegistry& QuickBatchCommands();
inline constexpr const char* FullBatchProgram = "kvlbatch-full";

// What the help, the manual page and the shell completion say besides the
// commands: one source for all three.
struct HelpEntry {
    QString Name; // an option with its argument, or an exit status
    QString Text;
};
inline constexpr const char* BatchSynopsis = "kvlbatch [--folder DIR] [--yes | --no] COMMAND ...";
const QList<HelpEntry>& BatchGlobalOptions();
const QList<HelpEntry>& BatchExitStatuses();
// How a league is named on the command line.
inline constexpr const char* BatchLeagueNote =
    "A league L is its folder (DATA001), its number (1) or its name.";

void AddGeneralCommands(CommandRegistry& registry);
void AddHelpCommands(CommandRegistry& registry);
void AddNflCommands(CommandRegistry& registry);
void AddLeagueCommands(CommandRegistry& registry);
void AddScoringCommands(CommandRegistry& registry);
void AddReportCommands(CommandRegistry& registry);
void AddImportCommands(CommandRegistry& registry);
void AddSeasonCommands(CommandRegistry& registry);
void AddTransactionCommands(CommandRegistry& registry);
void AddStandingsCommands(CommandRegistry& registry);
void AddBackupCommands(CommandRegistry& registry);
void AddDraftCommands(CommandRegistry& registry);
void AddAuctionCommands(CommandRegistry& registry);
void AddWebCommands(CommandRegistry& registry);
void AddMailCommands(CommandRegistry& registry);
void AddStreamCommands(CommandRegistry& registry);
void AddSettingsCommands(CommandRegistry& registry);
void AddInquiryCommands(CommandRegistry& registry);
void AddPlayerCommands(CommandRegistry& registry);
void AddDownloadCommands(CommandRegistry& registry);

// The command these arguments (without the program name) name; empty when
// the global options before it are wrong or no command is given.
QString BatchCommandName(const QStringList& arguments);
// Whether the command these arguments name may draw; false when they name
// none.
bool BatchCommandDraws(const QStringList& arguments);

// What a run lends its commands besides the core: how programs are started
// and the network clients (none in the quick program, whose commands never
// go online).
struct BatchOutlets {
    ProcessLauncher& Processes;
    HttpClient* Http = nullptr;
    SmtpClient* Smtp = nullptr;
};

// Runs kvlbatch with its arguments (without the program name) and returns
// the exit status.
int RunBatch(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same with a given set of commands.
int RunBatch(const CommandRegistry& commands, const QStringList& arguments, QTextStream& out,
             QTextStream& err);
// The same with the given outlets.
int RunBatch(const CommandRegistry& commands, const QStringList& arguments, QTextStream& out,
             QTextStream& err, const BatchOutlets& outlets);
// The quick program's run: only QuickBatchCommands(), without the network.
int RunQuickBatch(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kvl
