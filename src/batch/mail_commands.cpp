#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "program/mail_settings.h"
#include "program/program_settings.h"

#include <QFile>
#include <QJsonObject>

#include <unistd.h>

namespace kvl {
namespace {

// Sets the mail server's login: the user goes into the settings, the
// password (the first line of standard input, never an argument, so it stays
// out of process lists and shell histories) into the secret store. An empty
// user clears the login.
int MailLogin(BatchContext& context) {
    const std::optional<QString> user = context.TakeOption(QStringLiteral("--user"));
    context.ExpectNoMoreArgs();
    if (!user) {
        throw UsageError("mail-login needs --user NAME (an empty name clears the login)");
    }
    if (isatty(STDIN_FILENO)) {
        throw UsageError("mail-login reads the password from standard input; pipe it in");
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        return Refused(context, QStringLiteral("standard input could not be read"));
    }
    QString password = QString::fromUtf8(in.readLine());
    while (password.endsWith(u'\n') || password.endsWith(u'\r')) {
        password.chop(1);
    }
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    const QString name = user->trimmed();
    if (name.isEmpty()) {
        password.clear();
    }
    if (!SetMailPassword(session, password)) {
        return Refused(context, QStringLiteral("the password could not be kept in the secret store"));
    }
    session.Settings.MailUser = name;
    if (!WriteIni(session)) {
        return ExitFailed;
    }
    context.PrintJson(QJsonObject{{QStringLiteral("user"), name},
                                  {QStringLiteral("password"), !password.isEmpty()}});
    return ExitOk;
}

} // namespace

void AddMailCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("mail-login"), QStringLiteral("--user NAME < PASSWORD"),
                  QStringLiteral("Sets the mail server's login; the password is read from "
                                 "standard input and kept in the secret store"),
                  true, MailLogin});
}

} // namespace kvl
