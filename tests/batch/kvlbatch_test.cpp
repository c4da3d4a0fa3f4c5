/*
 * Tests the kvlbatch command-line program in two ways. RunProgram launches the built binary as a
 * child process whose KORVELLA_HOME points at a temporary folder, and checks its exit codes,
 * stdout and stderr. RunInProcess calls RunBatch directly with a small CommandRegistry written
 * here, to check how a prompt behaves under --yes, --no or neither, and how a logged error is
 * reported. The remaining tests compare the quick command table with the full one, check which
 * commands need the GUI side, and read the binary's dynamic section.
 */
#include "batch/batch_command.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace kvl {
namespace {

struct ProgramRun {
    // Stays -1 only if the returned value is never filled from the process.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Each call starts a new process, but `home` is static, so every test in the run shares one
// folder. On a timeout the expectation fails, and whatever exit code and output the process has so
// far are still returned.
ProgramRun RunProgram(const QStringList& arguments) {
    // Commands that need a program folder never fall back on the user's own.
    static QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVELLA_HOME"), home.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVLBATCH_PATH), arguments);
    p.closeWriteChannel(); // kvlbatch never waits for input
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

TEST(Kvlbatch, VersionPrintsJson) {
    const ProgramRun r = RunProgram({QStringLiteral("version")});
    EXPECT_EQ(r.status, 0);
    // Output that is not JSON gives an empty object here, so the checks below fail instead of
    // crashing.
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value(QStringLiteral("program")).toString(), QStringLiteral("kvlbatch"));
    // Matches a version such as "3.14.0007": any number of leading digits, then exactly two
    // digits, then exactly four.
    EXPECT_TRUE(json.value(QStringLiteral("version"))
                    .toString()
                    .contains(QRegularExpression(QStringLiteral(R"(^\d+\.\d\d\.\d{4}$)"))));
}

// Only a command that may draw starts the GUI side of Qt; the command is
// found past the global options, and a wrong command line draws nothing.
TEST(Kvlbatch, OnlyDrawingCommandsNeedTheGuiSide) {
    // The "--folder f --yes" case shows that a global option's value is skipped before the command
    // is looked for. "--help report" only prints help, and a lone "--folder" or an empty list is a
    // usage error, so none of these draw.
    const std::pair<QStringList, bool> cases[] = {
        {{QStringLiteral("version")}, false},
        {{QStringLiteral("import-stats"), QStringLiteral("x.txt")}, false},
        {{QStringLiteral("update-standings"), QStringLiteral("--league"), QStringLiteral("1")},
         false},
        {{QStringLiteral("report"), QStringLiteral("--league"), QStringLiteral("1")}, true},
        {{QStringLiteral("--folder"), QStringLiteral("f"), QStringLiteral("--yes"),
          QStringLiteral("nfl-schedule")},
         true},
        {{QStringLiteral("inquiry")}, true},
        {{QStringLiteral("stream")}, true},
        {{QStringLiteral("export-web")}, true},
        {{QStringLiteral("mail")}, true},
        {{QStringLiteral("--help"), QStringLiteral("report")}, false},
        {{QStringLiteral("no-such-command")}, false},
        {{QStringLiteral("--folder")}, false},
        {{}, false},
    };
    for (const auto& [args, draws] : cases) {
        EXPECT_EQ(BatchCommandDraws(args), draws) << args.join(u' ').toStdString();
    }
}

// kvlbatch itself must start on Qt's core alone: what it links decides
// that, so a command group that starts to draw or go online shows here.
TEST(Kvlbatch, TheQuickProgramLinksQtCoreAlone) {
    QProcess readelf;
    // readelf -d prints the dynamic section; each needed library appears in brackets, such as
    // "[libQt6Core.so.6]".
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(KVLBATCH_PATH)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QByteArray dynamic = readelf.readAllStandardOutput();
    // Leaving out the version suffix lets any major soname match.
    EXPECT_TRUE(dynamic.contains("[libQt6Core.so")) << dynamic.toStdString();
    for (const char* heavy :
         {"Qt6Gui", "Qt6Network", "Qt6Multimedia", "curl", "zip", "keychain", "crypto"}) {
        // This is a substring search over the whole dump, so a name such as "libcrypto" matches
        // "crypto".
        EXPECT_FALSE(dynamic.contains(heavy)) << heavy;
    }
}

// A command kvlbatch runs itself is the full program's command, word for
// word, and never one that draws.
TEST(Kvlbatch, QuickCommandsAreTheFullOnes) {
    // Without this check, an empty table would let the loop pass without testing anything.
    ASSERT_FALSE(QuickBatchCommands().All().empty());
    for (const auto& [name, quick] : QuickBatchCommands().All()) {
        const BatchCommand* full = BatchCommands().Find(name);
        // Find gives nullptr for a name the full table lacks; ASSERT ends the test there, before
        // the null is dereferenced.
        ASSERT_NE(full, nullptr) << name.toStdString();
        EXPECT_EQ(quick.Usage, full->Usage) << name.toStdString();
        EXPECT_EQ(quick.Summary, full->Summary) << name.toStdString();
        EXPECT_EQ(quick.NeedsProgramFolder, full->NeedsProgramFolder) << name.toStdString();
        EXPECT_FALSE(full->Draws) << name.toStdString();
    }
    // The quick table leaves "help" out, while "update-standings" is one of its commands.
    EXPECT_EQ(QuickBatchCommands().Find(QStringLiteral("help")), nullptr);
    EXPECT_NE(QuickBatchCommands().Find(QStringLiteral("update-standings")), nullptr);
}

TEST(Kvlbatch, UsageErrorsExitWithTwo) {
    // In order, these are: no command, an unknown command, both --yes and --no, --folder with no
    // value, an unknown global option, an extra argument, and an unknown dump kind.
    const QStringList cases[] = {
        {},
        {QStringLiteral("no-such-command")},
        {QStringLiteral("--yes"), QStringLiteral("--no"), QStringLiteral("version")},
        {QStringLiteral("--folder")},
        {QStringLiteral("--colour"), QStringLiteral("version")},
        {QStringLiteral("version"), QStringLiteral("extra")},
        {QStringLiteral("dump"), QStringLiteral("no-such-kind")},
    };
    for (const QStringList& args : cases) {
        const ProgramRun r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(u' ').toStdString();
    }
}

TEST(Kvlbatch, HelpListsTheCommandsOrOne) {
    const ProgramRun r = RunProgram({QStringLiteral("help")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("version"));
    EXPECT_TRUE(r.out.contains("--yes"));
    // Both help flags must print byte for byte what "help" prints.
    for (const char* flag : {"--help", "-h"}) {
        const ProgramRun same = RunProgram({QString::fromLatin1(flag)});
        EXPECT_EQ(same.status, 0) << flag;
        EXPECT_EQ(same.out, r.out) << flag;
    }
    const ProgramRun one = RunProgram({QStringLiteral("help"), QStringLiteral("trade")});
    EXPECT_EQ(one.status, 0);
    // The usage text for a single command starts with the global options, then the command and its
    // own options.
    EXPECT_TRUE(
        one.out.startsWith("usage: kvlbatch [--folder DIR] [--yes | --no] trade --league L"))
        << one.out.toStdString();
    EXPECT_FALSE(one.out.contains("update-standings"));
    // "trade --help" prints the same text as "help trade".
    EXPECT_EQ(RunProgram({QStringLiteral("trade"), QStringLiteral("--help")}).out, one.out);
    EXPECT_EQ(RunProgram({QStringLiteral("help"), QStringLiteral("no-such")}).status, 2);
}

// The "program" folder does not exist beforehand. The run still ends with exit 2, because the dump
// kind is unknown, but the sound file must exist afterwards, so the folder's files are laid out
// before that argument is rejected.
TEST(Kvlbatch, FolderGetsItsResourceFiles) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("program"));
    const ProgramRun r = RunProgram({QStringLiteral("--folder"), folder, QStringLiteral("dump"),
                                     QStringLiteral("no-such-kind")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sounds/ohoh.wav")));
}

// A command that asks before it writes, as every command does.
CommandRegistry QuestionCommands(const QString& marker) {
    CommandRegistry registry;
    registry.Add({QStringLiteral("erase"),
                  {},
                  QStringLiteral("asks, then writes"),
                  true,
                  [marker](BatchContext& c) {
                      // With neither --yes nor --no, the test below sees exit 3, the question
                      // printed on stderr, and no marker file.
                      if (!c.Sess.Prompts().Confirm(QStringLiteral("Erase everything?"),
                                                    QStringLiteral("Erase"), true)) {
                          c.Sess.Prompts().Show(QStringLiteral("Nothing erased."),
                                                QStringLiteral("Erase"));
                          // Under --no, the message goes to stderr as "Erase: Nothing erased." and
                          // the run exits with 1.
                          return int(ExitFailed);
                      }
                      QFile f(marker);
                      // The marker file exists only if the command got past the question; the test
                      // checks for it to see whether a write happened.
                      return f.open(QIODevice::WriteOnly) ? int(ExitOk) : int(ExitFailed);
                  }});
    registry.Add({QStringLiteral("fail"),
                  {},
                  QStringLiteral("meets an unexpected failure"),
                  true,
                  [](BatchContext& c) {
                      ErrMsg(c.Sess.Errors(), QStringLiteral("Test"), ErrDeviceIo);
                      // The command reports success, yet the test expects exit 1, so RunBatch
                      // fails the command when an error has been logged during it.
                      return int(ExitOk);
                  }});
    return registry;
}

struct InProcess {
    int status;
    QString out;
    QString err;
};

// RunBatch writes into the two strings through text streams, so what it would have printed can be
// checked without starting a process.
InProcess RunInProcess(const CommandRegistry& registry, const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = RunBatch(registry, arguments, outStream, errStream);
    return {status, out, err};
}

TEST(Kvlbatch, AQuestionWithoutAnAnswerStopsBeforeAnyChange) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("erased"));
    const CommandRegistry registry = QuestionCommands(marker);
    const QStringList folder{QStringLiteral("--folder"), dir.path()};

    const InProcess unanswered = RunInProcess(registry, folder + QStringList{u"erase"_qs});
    EXPECT_EQ(unanswered.status, 3);
    EXPECT_TRUE(unanswered.err.contains(QStringLiteral("Erase: Erase everything?")));
    EXPECT_FALSE(QFile::exists(marker));

    const InProcess no =
        RunInProcess(registry, QStringList{u"--no"_qs} + folder + QStringList{u"erase"_qs});
    EXPECT_EQ(no.status, 1);
    EXPECT_TRUE(no.err.contains(QStringLiteral("Erase: Nothing erased.")));
    EXPECT_FALSE(QFile::exists(marker));

    // --yes may come after --folder, which shows that global options can be given in any order
    // before the command.
    const InProcess yes = RunInProcess(registry, folder + QStringList{u"--yes"_qs, u"erase"_qs});
    EXPECT_EQ(yes.status, 0);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(Kvlbatch, AnUnexpectedFailureIsLoggedAndFailsTheCommand) {
    QTemporaryDir dir;
    const CommandRegistry registry = QuestionCommands(dir.filePath(QStringLiteral("x")));
    const InProcess r = RunInProcess(registry, {u"--folder"_qs, dir.path(), u"fail"_qs});
    EXPECT_EQ(r.status, 1);
    // The error block on stderr puts a newline between the label and the message.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Error Description: \nDevice I/O error")));
    // The log is written in the folder passed with --folder, using tabs and CRLF line ends, as the
    // next check expects.
    QFile log(dir.filePath(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Module: \tTest\r\n"));
}

} // namespace
} // namespace kvl
