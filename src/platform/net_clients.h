#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

namespace kvl {

// The network seams. Screens and operations speak to these; tests put a
// server on loopback behind the real implementations or a double in front.

// Why a transfer did not complete, in the terms a caller acts on.
enum class HttpFailure {
    None,
    Refused,     // the address or scheme is not allowed, or the library would not start
    Connect,     // no connection: refused, no route, unknown host
    Timeout,     // no connection in time, or the data stalled
    Certificate, // the server's certificate is not trusted or names another host
    Secure,      // the secure connection failed for another reason
    Truncated,   // the connection ended before the whole body arrived (or was reset)
    TooLarge,    // the body passed the size cap
    Cancelled,
    Other,
};

struct HttpResponse {
    bool Ok = false; // the transfer completed
    int Status = 0;  // HTTP status code
    QByteArray Body;
    QString Error; // why not, when !Ok
    HttpFailure Failure = HttpFailure::None;
};

// How one GET is made. The password travels apart from the address and goes
// only to the host of the address asked for, never to one a redirect names.
struct HttpGetOptions {
    QString User;
    QString Password;
    bool HttpsOnly = false; // refuses http:// addresses and redirects to them
    QString ExtraCaFile;    // PEM roots trusted beside the system's
    int ConnectTimeoutSeconds = 15;
    int LowSpeedSeconds = 20; // ends a transfer that moves no data for this long
    int TimeoutSeconds = 0;   // the whole transfer; 0 for the client's own limit
    qint64 MaxBytes = 0;      // 0 for the client's own cap
    // Bytes so far and expected (0 when unknown); called often, also while
    // nothing moves. Returning false cancels the transfer.
    std::function<bool(qint64 done, qint64 total)> OnProgress;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // A GET; credentials, where a service needs them, come separately and are
    // never part of a logged address.
    virtual HttpResponse Get(const QUrl& url, const QString& user = {},
                             const QString& password = {}) = 0;
    virtual HttpResponse Fetch(const QUrl& url, const HttpGetOptions& options) {
        return Get(url, options.User, options.Password);
    }
    // A GET streamed into the file `path` (created or emptied), refused once
    // more than `maxBytes` arrive; `progress` hears the bytes received so far.
    // The body is not kept in the response. What was written stays on a
    // failure; the caller removes it.
    virtual HttpResponse Download(const QUrl& url, const QString& path, qint64 maxBytes,
                                  const std::function<void(qint64)>& progress = {});
    // Whether a connection to the address's host can be made within the
    // time given (nothing is requested).
    virtual bool Reachable(const QUrl& url, int timeoutSeconds, const QString& extraCaFile = {}) {
        (void)url;
        (void)timeoutSeconds;
        (void)extraCaFile;
        return true;
    }
};

// Where and how an FTP login goes. The password travels apart from any
// address, so it never shows in one.
struct FtpLogin {
    QString Site; // host, or host:port
    QString User;
    QString Password;
    QString Proxy; // empty: direct
    bool Passive = true;
    // A certificate file to trust in place of the system's authorities (a
    // site with its own); empty for the system's.
    QString TrustedCertificates;
};

// The failures as the upload screen numbers them.
inline constexpr int FtpSiteUnavailable = 12007; // no server, no route, timed out
inline constexpr int FtpLoginRefused = 12014;
inline constexpr int FtpServerError = 12003; // the server said no: see its last reply

struct FtpResult {
    bool Ok = false;
    int Code = 0;      // one of the numbers above, or another for the rest
    QString Operation; // the step that failed
    QString Error;     // why, in words (never holding the password)
};

struct FtpEntry {
    QString Name;
    bool Folder = false;
};

// One FTP login that serves every listing and transfer until Close.
class FtpClient {
public:
    virtual ~FtpClient() = default;
    virtual FtpResult Connect(const FtpLogin& login) = 0;
    virtual bool Connected() const = 0;
    // Whether the control connection is protected by TLS.
    virtual bool Encrypted() const = 0;
    // The folders and files of `folder` ("/" the login folder), "." and ".."
    // left out.
    virtual FtpResult List(const QString& folder, QList<FtpEntry>& entries) = 0;
    // Makes `folder` the current remote folder; it must exist.
    virtual FtpResult ChangeFolder(const QString& folder) = 0;
    virtual QString CurrentFolder() const = 0;
    // Sends a local file into the current folder under `remoteName`. Ok only
    // when every byte went out and, in binary mode, the server holds as many.
    virtual FtpResult Put(const QString& localPath, const QString& remoteName, bool text) = 0;
    // The server's last reply line.
    virtual QString LastReply() const = 0;
    virtual void Close() = 0;
};

// A remote name that may be opened or written: no control character, no
// "/", not "." or "..".
bool SafeRemoteName(const QString& name);

struct MailAddress {
    QString Address;
    QString DisplayName;
};

struct MailMessage {
    MailAddress From;
    QList<MailAddress> To;
    QList<MailAddress> Cc;
    QList<MailAddress> Bcc;
    QString Subject;
    QString Body;
    bool Html = false;
    QList<QString> Attachments; // local file paths
};

struct TransferResult {
    bool Ok = false;
    QString Error;
};

struct SmtpServer {
    QString Host;
    int Port = 25;
    // TLS from the first byte (smtps); otherwise STARTTLS when the server
    // offers it, and required whenever a login is given.
    bool ImplicitTls = false;
    QString User;
    QString Password;
};

class SmtpClient {
public:
    virtual ~SmtpClient() = default;
    virtual TransferResult Send(const SmtpServer& server, const MailMessage& message) = 0;
};

} // namespace kvl
