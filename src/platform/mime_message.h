#pragma once

#include "platform/net_clients.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kvl {

// Whether `address` is one plain mail address, local part "@" domain, that
// cannot change the shape of a header or an SMTP command: printable ASCII
// only, no blank, no "<", ">", ",", ";", quote, bracket or backslash.
bool IsPlainMailAddress(const QString& address);

// A text made fit for one header line: every line break (and any other
// control character) becomes a blank.
QString HeaderSafeText(const QString& text);

// A header phrase or unstructured text: plain ASCII as it is (quoted where a
// display name needs it), anything else as RFC 2047 encoded words, folded so
// that no line grows past 78 characters.
QByteArray EncodeDisplayName(const QString& name);
QByteArray EncodeHeaderText(const QString& text, int firstLineUsed);

// The date as a mail header writes it ("Sun, 11 Sep 2022 13:00:00 -0500").
QByteArray MailDate(const QDateTime& at);

// The message as it goes over the wire, lines ending CRLF: headers (From,
// To, Cc, Subject, Date, Message-ID, MIME), the body as UTF-8 text in
// quoted-printable, and each attachment base64 encoded under its file name.
// Bcc recipients are not named in the headers. Nothing, with the reason in
// `error`, when an address is not plain or an attachment cannot be read.
struct MimeOptions {
    QDateTime Date;
    QString MessageId; // without the angle brackets
    QByteArray Boundary;
};
std::optional<QByteArray> BuildMimeMessage(const MailMessage& message, const MimeOptions& options,
                                           QString* error);

// Fresh options for a message sent now: a unique Message-ID in the domain
// of the sender and a boundary no encoded part can contain.
MimeOptions NewMimeOptions(const MailMessage& message, const QDateTime& now);

} // namespace kvl
