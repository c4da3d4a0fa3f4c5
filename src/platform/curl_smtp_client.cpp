/*
 * Sends one mail message through libcurl's SMTP support, with one easy handle for each Send. Send
 * checks the server and the recipients, builds the MIME text dated by the clock, then uploads that
 * text through ReadMessage while Trace passes each server reply to NoteReply. replies_ is cleared
 * at the start of every Send, so ServerReplies holds only the latest send's replies. A failing
 * last reply is appended to the error text.
 */
#include "platform/curl_smtp_client.h"

#include "platform/mime_message.h"

#include <QSet>
#include <QUrl>

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace kvl {
namespace {

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The built message and how far libcurl has read into it.
struct Upload {
    const QByteArray* data;
    qsizetype at = 0;
};

// With a 10000-byte message and a 4096-byte buffer, the calls return 4096, 4096, 1808, then 0,
// which tells libcurl the message has ended.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const qsizetype n =
        std::min<qsizetype>(qsizetype(size * count), upload->data->size() - upload->at);
    memcpy(buffer, upload->data->constData() + upload->at, size_t(n));
    upload->at += n;
    return size_t(n);
}

// libcurl's trace, of which only the server's replies are kept: what goes
// out (the login among it) is never looked at.
int Trace(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    // For SMTP, incoming header data are the server's reply lines, possibly several in one piece.
    if (type == CURLINFO_HEADER_IN) {
        static_cast<CurlSmtpClient*>(user)->NoteReply(QByteArray(data, qsizetype(size)));
    }
    return 0;
}

QByteArray ServerAddress(const SmtpServer& server) {
    const QByteArray host =
        server.Host.contains(u':') ? '[' + server.Host.toLatin1() + ']' : QUrl::toAce(server.Host);
    return (server.ImplicitTls ? QByteArray("smtps://") : QByteArray("smtp://")) + host + ':' +
           QByteArray::number(server.Port);
}

} // namespace

// Trimming drops the carriage returns, and blank lines are skipped.
void CurlSmtpClient::NoteReply(const QByteArray& text) {
    for (const QByteArray& line : text.split('\n')) {
        const QString reply = QString::fromUtf8(line).trimmed();
        if (!reply.isEmpty()) {
            replies_ << reply;
        }
    }
}

TransferResult CurlSmtpClient::Send(const SmtpServer& server, const MailMessage& message) {
    // Cleared first so that even an early refusal leaves no replies from an earlier send.
    replies_.clear();
    TransferResult result;
    if (server.Host.isEmpty() || server.Port < 1 || server.Port > 65535) {
        result.Error = QStringLiteral("No mail server is set.");
        return result;
    }
    if (message.To.isEmpty() && message.Cc.isEmpty() && message.Bcc.isEmpty()) {
        result.Error = QStringLiteral("The message has no recipient.");
        return result;
    }
    const std::optional<QByteArray> content =
        BuildMimeMessage(message, NewMimeOptions(message, clock_.Now()), &result.Error);
    if (!content) {
        return result;
    }
    EnsureCurlReady();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.Error = QStringLiteral("The mail library could not start.");
        return result;
    }
    const QByteArray address = ServerAddress(server);
    const QByteArray from = '<' + message.From.Address.toLatin1() + '>';
    const QByteArray user = server.User.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    const char* caFile = std::getenv(kMailCaFileVariable);
    curl_slist* recipients = nullptr;
    QSet<QString> seen;
    // Each address becomes one envelope recipient; an address met again in To, Cc or Bcc, in any
    // letter case, is skipped.
    for (const QList<MailAddress>* list : {&message.To, &message.Cc, &message.Bcc}) {
        for (const MailAddress& to : *list) {
            if (!seen.contains(to.Address.toLower())) {
                seen.insert(to.Address.toLower());
                recipients =
                    curl_slist_append(recipients, ('<' + to.Address.toLatin1() + '>').constData());
            }
        }
    }
    Upload upload{&*content};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // The exact size tells libcurl how much to upload.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(content->size()));
    if (!server.ImplicitTls) {
        // A login is only ever sent over TLS; without one, TLS when offered.
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         long(server.User.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The variable only replaces the file of authorities; verification stays on either way.
    if (caFile && *caFile) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile);
    }
    if (!server.User.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    // There is no total time limit: after 20 seconds to connect, the send ends only when under 1
    // byte per second moves for 60 seconds.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // The trace hands every reply to Trace and writes nothing anywhere.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Trace);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    // Verbose mode makes libcurl call the trace function at all.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // The recipient list is freed only after cleanup, since the handle refers to it until then.
    curl_slist_free_all(recipients);
    if (code == CURLE_OK) {
        result.Ok = true;
        return result;
    }
    QString why = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)).trimmed();
    // A missing STARTTLS is reworded whole so the text says the login was withheld; a certificate
    // failure keeps libcurl's text after a plainer lead.
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        why = QStringLiteral("The mail server offers no encrypted connection (STARTTLS), and the "
                             "login is never sent without one.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        why = QStringLiteral("The mail server's certificate is not trusted: ") + why;
        break;
    default:
        break;
    }
    // The server's own reason, when it gave one.
    if (!replies_.isEmpty()) {
        const QString& last = replies_.last();
        // Only a reply starting with 4 or 5, an SMTP failure, is appended, as in "... (550 mailbox
        // unavailable)".
        if (!last.isEmpty() && (last.front() == u'4' || last.front() == u'5')) {
            why += QStringLiteral(" (") + last + u')';
        }
    }
    result.Error = why;
    return result;
}

} // namespace kvl
