#pragma once

#include "platform/clock.h"
#include "platform/net_clients.h"

#include <QStringList>

namespace kvl {

// The environment variable that may name a file of certificate authorities
// to trust in place of the system's (a test's own authority). It never
// turns the check off.
inline constexpr const char* kMailCaFileVariable = "KVL_TEST_CA_FILE";

// SMTP through libcurl. "smtp" servers are asked for STARTTLS whenever they
// offer it, and must offer it when a login is given (the login never goes
// in the clear); "smtps" servers speak TLS from the first byte. The server's
// certificate and name are always checked. The message is built here
// (headers, body, attachments), dated by the clock.
class CurlSmtpClient : public SmtpClient {
public:
    explicit CurlSmtpClient(const Clock& clock) : clock_(clock) {}

    TransferResult Send(const SmtpServer& server, const MailMessage& message) override;

    // What the server said during the last send, reply by reply; what was
    // sent to it is never kept.
    const QStringList& ServerReplies() const { return replies_; }
    void NoteReply(const QByteArray& text);

private:
    const Clock& clock_;
    QStringList replies_;
};

} // namespace kvl
