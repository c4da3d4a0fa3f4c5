/*
 * Runs kvlbatch as a child process with --folder and the folder put before the given arguments,
 * feeds it optional standard input, and collects its exit code, its standard output parsed as
 * JSON, and its standard error.
 */
#include "support/batch_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace kvl::test {

BatchRun RunKvlbatch(const QString& program, const QString& folder, const QString& home,
                     const QStringList& arguments, const QByteArray& input) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME both point at the private folder, and the D-Bus address "disabled:"
    // keeps the program off the session bus.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    p.setProcessEnvironment(env);
    p.start(program, QStringList{QStringLiteral("--folder"), folder} + arguments);
    if (!input.isEmpty()) {
        p.waitForStarted();
        p.write(input);
    }
    // Closing stdin even when there is no input lets a reading program see end of file instead of
    // waiting out the 60 s timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    BatchRun run;
    // A crash or kill gives -1 in place of an exit code.
    run.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    // Output that is not a JSON array becomes an object; empty or invalid output gives an empty
    // object.
    run.Json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    run.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace kvl::test
