/*
 * Registers two batch commands that deal with outgoing mail: one stores the mail server's login,
 * the other mails the league's owners. Each command takes and checks all of its arguments before
 * reading the program settings. Each prints one JSON object on success and otherwise returns
 * ExitFailed or a refusal. Mail gathers the subject, body and attachments, then opens the league
 * and loads its recipient table. It can re-check that table's selection from a team list and lets
 * ReportAttachments decide the files actually sent, optionally zipped. Only after all of that does
 * it send.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"

#include "league/league.h"
#include "program/mail_settings.h"
#include "program/program_settings.h"
#include "reports/owner_email.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <unistd.h>

namespace kvl {
namespace {

// Sets the mail server's login: the user goes into the settings, the
// password (the first line of standard input, never an argument, so it stays
// out of process lists and shell histories) into the secret store. An empty
// user clears the login.
int MailLogin(BatchContext& context) {
    // The option is taken before ExpectNoMoreArgs, so that check sees only what no option
    // consumed.
    const std::optional<QString> user = context.TakeOption(QStringLiteral("--user"));
    context.ExpectNoMoreArgs();
    if (!user) {
        throw UsageError("mail-login needs --user NAME (an empty name clears the login)");
    }
    // When standard input is a terminal the command stops instead of reading, so the password can
    // only arrive through a pipe or a redirect.
    if (isatty(STDIN_FILENO)) {
        throw UsageError("mail-login reads the password from standard input; pipe it in");
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        return Refused(context, QStringLiteral("standard input could not be read"));
    }
    // Only the first line is used; for example "secret\r\n" becomes "secret", because the loop
    // strips every trailing CR and LF, so both line-ending styles work.
    QString password = QString::fromUtf8(in.readLine());
    while (password.endsWith(u'\n') || password.endsWith(u'\r')) {
        password.chop(1);
    }
    Session& session = context.Sess;
    // The stored settings are read first, so the settings written back below differ from them only
    // in MailUser.
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    const QString name = user->trimmed();
    // A blank or all-space user also empties the password, so both halves of the login are cleared
    // together.
    if (name.isEmpty()) {
        password.clear();
    }
    // The secret is stored before the user name is written, so if the store fails the settings
    // file is left untouched.
    if (!SetMailPassword(session, password)) {
        return Refused(context,
                       QStringLiteral("the password could not be kept in the secret store"));
    }
    session.Settings.MailUser = name;
    if (!WriteIni(session)) {
        return ExitFailed;
    }
    // The output says only whether a password is now kept, never what it is.
    context.PrintJson(QJsonObject{{QStringLiteral("user"), name},
                                  {QStringLiteral("password"), !password.isEmpty()}});
    return ExitOk;
}

// The teams "--teams 1,4,7" names, as check marks of the owner selection.
QList<bool> CheckedTeams(const QString& list, int teams) {
    // One flag per team at index team - 1; for example "1,4" with 5 teams gives true, false,
    // false, true, false. Empty pieces such as in "1,,4" are skipped, a repeated number sets the
    // same flag again, and an empty list checks no team.
    QList<bool> checked(teams, false);
    for (const QString& piece : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int team = piece.trimmed().toInt(&ok);
        // Any piece that is not a number, or is outside 1 to teams, aborts the command with usage
        // text that names the valid range.
        if (!ok || team < 1 || team > teams) {
            throw UsageError(
                QStringLiteral("--teams takes team numbers from 1 to %1 separated by \",\"")
                    .arg(teams)
                    .toStdString());
        }
        checked[team - 1] = true;
    }
    return checked;
}

// Mails the owners directly through the mail server, with the checks of the
// e-mail screen: the teams named, or those selected for e-mail by default.
int Mail(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<QString> subject = context.TakeOption(QStringLiteral("--subject"));
    const std::optional<QString> bodyFile = context.TakeOption(QStringLiteral("--body-file"));
    QStringList attachments;
    // --attach may be repeated; each call removes one occurrence, so the loop collects every file
    // in the order given.
    while (const std::optional<QString> file = context.TakeOption(QStringLiteral("--attach"))) {
        attachments << *file;
    }
    const std::optional<QString> teams = context.TakeOption(QStringLiteral("--teams"));
    const bool preselected = context.TakeFlag(QStringLiteral("--preselected"));
    const bool zip = context.TakeFlag(QStringLiteral("--zip"));
    context.ExpectNoMoreArgs();
    if (!subject) {
        throw UsageError("mail needs --subject TEXT");
    }
    // These usage checks run before any file, setting or league is touched.
    if (teams && preselected) {
        throw UsageError("mail takes --teams or --preselected, not both");
    }
    if (zip && attachments.isEmpty()) {
        throw UsageError("--zip needs at least one --attach FILE");
    }
    Session& session = context.Sess;
    if (!ReadSettings(session)) {
        return ExitFailed;
    }
    OwnerEmail mail;
    mail.Subject = *subject;
    if (bodyFile) {
        QFile body(*bodyFile);
        if (!body.open(QIODevice::ReadOnly)) {
            return Refused(context, QStringLiteral("the message file %1 could not be read: %2")
                                        .arg(*bodyFile, body.errorString()));
        }
        mail.Body = QString::fromUtf8(body.readAll());
    }
    QStringList files;
    // Each attachment must be an existing regular file. Duplicates are compared by absolute path,
    // so "a.pdf" and "./a.pdf" count as the same file and the second is refused.
    for (const QString& file : attachments) {
        const QFileInfo info(file);
        if (!info.isFile()) {
            return Refused(context, QStringLiteral("the file %1 does not exist").arg(file));
        }
        if (files.contains(info.absoluteFilePath())) {
            return Refused(context, QStringLiteral("This file is already attached to this email."));
        }
        files << info.absoluteFilePath();
    }
    // files is not empty here, because --zip without --attach was rejected above, so first() is
    // valid.
    if (zip && QFileInfo::exists(ZipNameFor(files.first()))) {
        // The files named here are anybody's: an older ZIP beside them is
        // not ours to delete.
        return Refused(context,
                       QStringLiteral("%1 already exists: remove it, or mail without --zip")
                           .arg(ZipNameFor(files.first())));
    }
    League league(session);
    if (!OpenLeague(context, league, folder)) {
        return ExitFailed;
    }
    std::optional<QList<EmailRecipient>> table = LoadRecipients(league);
    if (!table) {
        return ExitFailed;
    }
    // Only --teams changes the selection; with --preselected or no selection flag the table keeps
    // the selection LoadRecipients gave it. The table's size sets the highest valid team number.
    if (teams && !ApplyOwnerSelection(session, *table, CheckedTeams(*teams, int(table->size())))) {
        return ExitFailed;
    }
    if (!files.isEmpty()) {
        // The list returned replaces the paths given and can differ from them, as when --zip is
        // set; that list is what is attached and printed.
        const std::optional<QStringList> sent = ReportAttachments(session, files, zip);
        if (!sent) {
            return ExitFailed;
        }
        files = *sent;
    }
    mail.Attachments = files;
    mail.Recipients = *table;
    // Any outcome other than Sent fails the command without printing JSON.
    if (SendOwnerEmail(session, mail) != EmailOutcome::Sent) {
        return ExitFailed;
    }
    QJsonArray recipients;
    // One entry is printed per address of each selected recipient, so a team with two addresses
    // appears twice.
    for (const EmailRecipient& r : mail.Recipients) {
        if (!r.Selected) {
            continue;
        }
        for (const QString& address : r.Addresses) {
            recipients.append(QJsonObject{{QStringLiteral("team"), r.Team},
                                          {QStringLiteral("name"), r.TeamName},
                                          {QStringLiteral("address"), address}});
        }
    }
    context.PrintJson(
        QJsonObject{{QStringLiteral("sent"), true},
                    {QStringLiteral("subject"), mail.Subject.trimmed()},
                    {QStringLiteral("recipients"), recipients},
                    {QStringLiteral("attachments"), QJsonArray::fromStringList(mail.Attachments)}});
    return ExitOk;
}

} // namespace

void AddMailCommands(CommandRegistry& registry) {
    registry.Add({QStringLiteral("mail-login"), QStringLiteral("--user NAME < PASSWORD"),
                  QStringLiteral("Sets the mail server's login; the password is read from "
                                 "standard input and kept in the secret store"),
                  true, MailLogin});
    registry.AddDrawing(
        {QStringLiteral("mail"),
         QStringLiteral("--league DATAnnn --subject TEXT [--body-file FILE] "
                        "[--attach FILE]... [--teams N,...|--preselected] [--zip]"),
         QStringLiteral("Mails the league's owners directly through the mail server: "
                        "the teams named, or those selected for e-mail by default"),
         true, Mail});
}

} // namespace kvl
