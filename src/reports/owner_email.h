#pragma once

#include "platform/net_clients.h"
#include "program/session.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvl {

class League;
class ReportOutput;

// One team's row of the recipient table.
struct EmailRecipient {
    int Team = 0;
    QString TeamName;
    QStringList Addresses; // the owner's e-mail field split at ";"
    bool Selected = false;
};

// The owner's e-mail field split at ";", each piece trimmed, empty pieces
// skipped.
QStringList SplitOwnerAddresses(const QString& field);

// Every team of the open league; a team is selected when it is selected for
// e-mail by default and has an address. Nothing when a record could not be
// read (the failure is reported).
std::optional<QList<EmailRecipient>> LoadRecipients(League& league);

// The first address of a selected team that is not one plain address, as
// the message that refuses it (naming the team); empty when all are plain.
QString CheckRecipientAddresses(const QList<EmailRecipient>& table);

// A "mailto:" link for the mail program (RFC 6068): each address
// percent-encoded, joined by ",".
QString MailtoLink(const QStringList& addresses);

// The owner selection's OK: the checked teams become the selected ones;
// checked teams without an address are named in a warning. False (after
// "No email addresses have been selected!") when no checked team has one.
bool ApplyOwnerSelection(Session& session, QList<EmailRecipient>& table,
                         const QList<bool>& checked);

// Hands the selected owners' addresses to the user's mail program. False
// when an address is refused or no program took the link.
bool HandToMailProgram(Session& session, const QList<EmailRecipient>& table);

// A message to the owners as the e-mail screen gathers it.
struct OwnerEmail {
    QString Subject;
    QString Body;
    QStringList Attachments;
    QList<EmailRecipient> Recipients; // the selected ones receive it
};

enum class EmailOutcome {
    Sent,
    NoSubject,    // "Please enter a subject line."
    NoTeams,      // "No teams have been selected to receive this email!"
    NotConfirmed, // no message or attachment, and the user said No
    Refused,      // an address or the sender is not usable; nothing was sent
    Failed,       // the server or the connection failed
};

// The message as it will go out: sender from the settings, subject and body
// trimmed, one recipient per address of each selected team, named by the
// team. Nothing, with the refusing message in `refusal`, when an address or
// the sender address is not one plain address.
std::optional<MailMessage> OwnerMailMessage(const Session& session, const OwnerEmail& mail,
                                            QString* refusal);

// Sends a message to the owners directly through the mail server, with the
// checks and messages of the e-mail screen's OK. `sending` is called just
// before the message goes out.
EmailOutcome SendOwnerEmail(Session& session, const OwnerEmail& mail,
                            const std::function<void()>& sending = {});

// Whether the preview offers to mail what a run wrote: only through the mail
// server (the mail program could not be handed the report), and only when
// the run's files were all written.
bool ReportCanBeMailed(const Session& session, const ReportOutput& output);

// The ZIP file a report file is packed into: its name with the extension
// replaced by "zip" (".zip" appended when it has none).
QString ZipNameFor(const QString& reportFile);

// Packs `files` (no folders inside) into the ZIP named after the first,
// deleting an older one first. The ZIP's path, or nothing with the reason.
std::optional<QString> ZipReportFiles(const QStringList& files, QString* error);

// What a report run's files are mailed as: the files themselves, or with
// `zip` the one ZIP holding them. Nothing after the "Zip Problem" message
// when the ZIP could not be made.
std::optional<QStringList> ReportAttachments(Session& session, const QStringList& files, bool zip);

} // namespace kvl
