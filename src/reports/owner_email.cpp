/*
 * Prepares and sends email to team owners, and packs report files for attaching. LoadRecipients
 * builds one EmailRecipient per team from the league records, and ApplyOwnerSelection later resets
 * each Selected flag from the user's ticks. The Selected flag is the state the other routines
 * share: CheckRecipientAddresses, HandToMailProgram and OwnerMailMessage read it to decide whose
 * addresses count. A selection is delivered either by HandToMailProgram, which opens a mailto link
 * in the desktop mail program, or by SendOwnerEmail, which builds a MailMessage and sends it
 * through the session's SMTP service. ReportAttachments turns report files into attachment paths,
 * optionally zipping them first.
 */
#include "reports/owner_email.h"

#include "league/league.h"
#include "platform/mime_message.h"
#include "platform/zip_archive.h"
#include "program/mail_settings.h"
#include "reports/report_output.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace kvl {
namespace {

// These serve as the message-box titles for send failures and address refusals.
const QString kEmailError = QStringLiteral("Email Error");
const QString kInvalidAddress = QStringLiteral("Invalid Email Address");

QString SendFailure(const QString& why) {
    return QStringLiteral("Error attempting to send email. Error description: ") + why;
}

// Because SplitOwnerAddresses drops blank pieces, a field such as " ; " leaves no address, and a
// team with that field counts as having none.
bool HasAddress(const EmailRecipient& r) {
    return !r.Addresses.isEmpty();
}

} // namespace

QStringList SplitOwnerAddresses(const QString& field) {
    QStringList out;
    for (const QString& piece : field.split(u';')) {
        const QString address = piece.trimmed();
        if (!address.isEmpty()) {
            out << address;
        }
    }
    return out;
}

// Teams are numbered from 1, and NumberOfTeams is clamped to 0..MaxTeams, so a negative count
// gives an empty table. A single unreadable team record discards the whole table, so no partial
// table is returned.
std::optional<QList<EmailRecipient>> LoadRecipients(League& league) {
    QList<EmailRecipient> table;
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, MaxTeams);
    for (int t = 1; t <= teams; ++t) {
        TeamRecord team;
        if (!league.GetRecord(t, team)) {
            return std::nullopt;
        }
        EmailRecipient r;
        r.Team = t;
        r.TeamName = team.TeamName.trimmed();
        r.Addresses = SplitOwnerAddresses(team.Email());
        // A team starts selected only when its stored flag is nonzero and it has at least one
        // address.
        r.Selected = team.EmailSelected != 0 && HasAddress(r);
        table << r;
    }
    return table;
}

// Returns an empty string when every address of every selected team passes. Otherwise it returns
// the refusal for the first bad address it finds; addresses of unselected teams are never checked.
QString CheckRecipientAddresses(const QList<EmailRecipient>& table) {
    for (const EmailRecipient& r : table) {
        if (!r.Selected) {
            continue;
        }
        for (const QString& address : r.Addresses) {
            if (!IsPlainMailAddress(address)) {
                return QStringLiteral("The email address \"%1\" of %2 is not one plain email "
                                      "address, so nothing was sent. Please correct it on the "
                                      "Team Maintenance screen.")
                    .arg(HeaderSafeText(address), HeaderSafeText(r.TeamName));
            }
        }
    }
    return {};
}

QString MailtoLink(const QStringList& addresses) {
    QStringList encoded;
    for (const QString& address : addresses) {
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    }
    return QStringLiteral("mailto:") + encoded.join(u',');
}

// `checked` runs parallel to `table`, and indexes beyond its end count as unticked. A ticked team
// with no address ends up unselected and is named in the warning. Both warnings can appear in one
// call, and the return value says whether any team is still selected.
bool ApplyOwnerSelection(Session& session, QList<EmailRecipient>& table,
                         const QList<bool>& checked) {
    QStringList missing;
    bool any = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        EmailRecipient& r = table[i];
        const bool on = i < checked.size() && checked[i];
        r.Selected = on && HasAddress(r);
        if (on && !HasAddress(r)) {
            missing << r.TeamName;
        }
        any = any || r.Selected;
    }
    if (!missing.isEmpty()) {
        session.Prompts().Show(
            QStringLiteral("Warning, the following teams do not have an email address set up! ") +
                QStringLiteral("\n\n") + missing.join(QStringLiteral(", ")),
            QStringLiteral("Missing Email Addresses"), MessageIcon::Warning);
    }
    if (!any) {
        session.Prompts().Show(QStringLiteral("No email addresses have been selected!"),
                               QStringLiteral("No Email Address"), MessageIcon::Warning);
    }
    return any;
}

// One invalid selected address blocks the whole hand-off. Addresses are gathered in table order,
// duplicates included.
bool HandToMailProgram(Session& session, const QList<EmailRecipient>& table) {
    const QString refusal = CheckRecipientAddresses(table);
    if (!refusal.isEmpty()) {
        session.Prompts().Show(refusal, kInvalidAddress, MessageIcon::Warning);
        return false;
    }
    QStringList addresses;
    for (const EmailRecipient& r : table) {
        if (r.Selected) {
            addresses << r.Addresses;
        }
    }
    if (!session.Svc().Processes.Open(MailtoLink(addresses))) {
        session.Prompts().Show(QStringLiteral("No email program could be started for the "
                                              "message. Set one up as the desktop's default "
                                              "email program, or choose \"Email directly from "
                                              "program\" in System Options."),
                               kEmailError, MessageIcon::Error);
        return false;
    }
    return true;
}

// `refusal` may be null, and it is written only when nullopt is returned. An empty From address
// gets its own message, separate from a malformed one.
std::optional<MailMessage> OwnerMailMessage(const Session& session, const OwnerEmail& mail,
                                            QString* refusal) {
    const QString from = session.Settings.FromEmail.trimmed();
    if (!IsPlainMailAddress(from)) {
        if (refusal) {
            *refusal = from.isEmpty()
                           ? QStringLiteral("No From Email Address is set up, so nothing was "
                                            "sent. Use File menu - System Options to enter it.")
                           : QStringLiteral("The From Email Address \"%1\" is not one plain "
                                            "email address, so nothing was sent. Please correct "
                                            "it on the System Options screen.")
                                 .arg(HeaderSafeText(from));
        }
        return std::nullopt;
    }
    const QString check = CheckRecipientAddresses(mail.Recipients);
    if (!check.isEmpty()) {
        if (refusal) {
            *refusal = check;
        }
        return std::nullopt;
    }
    MailMessage message;
    message.From = {from, HeaderSafeText(session.Settings.FromDisplayName).trimmed()};
    message.Subject = HeaderSafeText(mail.Subject).trimmed();
    message.Body = mail.Body.trimmed();
    // Each address of a selected team becomes its own To entry, showing the team name as its
    // display name.
    for (const EmailRecipient& r : mail.Recipients) {
        if (!r.Selected) {
            continue;
        }
        for (const QString& address : r.Addresses) {
            message.To << MailAddress{address, HeaderSafeText(r.TeamName).trimmed()};
        }
    }
    message.Attachments = mail.Attachments;
    return message;
}

// The checks run in a fixed order: subject, at least one selected team, confirmation when the mail
// has no content, message building, server settings, then the SMTP service. `sending` is called
// only once all of these pass, just before Send. Each failure shows its own message, and the
// EmailOutcome value tells the caller which step stopped the send.
EmailOutcome SendOwnerEmail(Session& session, const OwnerEmail& mail,
                            const std::function<void()>& sending) {
    Prompter& prompts = session.Prompts();
    if (mail.Subject.trimmed().isEmpty()) {
        prompts.Show(QStringLiteral("Please enter a subject line."),
                     QStringLiteral("Subject Line Missing"), MessageIcon::Warning);
        return EmailOutcome::NoSubject;
    }
    const bool anyTeam = std::any_of(mail.Recipients.begin(), mail.Recipients.end(),
                                     [](const EmailRecipient& r) { return r.Selected; });
    if (!anyTeam) {
        prompts.Show(QStringLiteral("No teams have been selected to receive this email!"),
                     QStringLiteral("No Teams Selected"), MessageIcon::Warning);
        return EmailOutcome::NoTeams;
    }
    // The confirmation is asked only when the body is blank and there are no attachments;
    // answering no returns NotConfirmed.
    if (mail.Body.trimmed().isEmpty() && mail.Attachments.isEmpty() &&
        !prompts.Confirm(QStringLiteral("Warning - no message or file attachments present - do "
                                        "you still want to send this email?"),
                         QStringLiteral("Send Email?"))) {
        return EmailOutcome::NotConfirmed;
    }
    QString refusal;
    const std::optional<MailMessage> message = OwnerMailMessage(session, mail, &refusal);
    if (!message) {
        prompts.Show(refusal, kInvalidAddress, MessageIcon::Warning);
        return EmailOutcome::Refused;
    }
    QString why;
    const std::optional<SmtpServer> server = SmtpServerOf(session, &why);
    if (!server) {
        prompts.Show(SendFailure(why), kEmailError, MessageIcon::Error);
        return EmailOutcome::Failed;
    }
    if (!session.Svc().Smtp) {
        prompts.Show(SendFailure(QStringLiteral("No mail service is available.")), kEmailError,
                     MessageIcon::Error);
        return EmailOutcome::Failed;
    }
    if (sending) {
        sending();
    }
    const TransferResult sent = session.Svc().Smtp->Send(*server, *message);
    if (!sent.Ok) {
        prompts.Show(SendFailure(sent.Error), kEmailError, MessageIcon::Error);
        return EmailOutcome::Failed;
    }
    prompts.Show(QStringLiteral("Email has been sent."), QStringLiteral("Email Sent"),
                 MessageIcon::Information);
    return EmailOutcome::Sent;
}

// Both conditions must hold: the settings' EmailMethod must equal 1, and the output itself must
// report that it can email.
bool ReportCanBeMailed(const Session& session, const ReportOutput& output) {
    return session.Settings.EmailMethod == 1 && output.CanEmail();
}

// The zip goes beside the report and takes its name minus the last extension. For example,
// "out/a.b.pdf" becomes "out/a.b.zip", "out/notes" becomes "out/notes.zip", and "out/.cfg", whose
// dot is at index 0, becomes "out/.cfg.zip".
QString ZipNameFor(const QString& reportFile) {
    const QFileInfo info(reportFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString zipName =
        dot > 0 ? name.left(dot) + QStringLiteral(".zip") : name + QStringLiteral(".zip");
    return info.path() + u'/' + zipName;
}

// The archive is named after the first file. An existing archive is deleted first, and a failed
// delete stops the run. Entries are keyed by file name, so a later file with the same name in
// another folder is left out.
std::optional<QString> ZipReportFiles(const QStringList& files, QString* error) {
    if (files.isEmpty()) {
        if (error) {
            *error = QStringLiteral("There is no report file to zip.");
        }
        return std::nullopt;
    }
    const QString zip = ZipNameFor(files.first());
    if (QFileInfo::exists(zip) && !QFile::remove(zip)) {
        if (error) {
            *error = QStringLiteral("The older file %1 could not be deleted.").arg(zip);
        }
        return std::nullopt;
    }
    std::vector<ZipSource> sources;
    QSet<QString> names;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (names.contains(info.fileName())) {
            continue;
        }
        names.insert(info.fileName());
        sources.push_back(ZipSource{info.fileName(), file, std::nullopt, info.size()});
    }
    if (!WriteZipArchive(zip, sources, {}, error)) {
        return std::nullopt;
    }
    return zip;
}

// Without zipping, the files pass through unchanged. With zipping, the result is the single
// archive path, and on failure a warning is shown and nullopt is returned.
std::optional<QStringList> ReportAttachments(Session& session, const QStringList& files, bool zip) {
    if (!zip) {
        return files;
    }
    QString why;
    const std::optional<QString> archive = ZipReportFiles(files, &why);
    if (!archive) {
        session.Prompts().Show(
            QStringLiteral("The following problem encountered backinup up data: ") + why,
            QStringLiteral("Zip Problem"), MessageIcon::Warning);
        return std::nullopt;
    }
    return QStringList{*archive};
}

} // namespace kvl
