#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace kvl {

// The network seams. Screens and operations speak to these; tests put a
// server on loopback behind the real implementations or a double in front.

struct HttpResponse {
    bool Ok = false; // the transfer completed
    int Status = 0;  // HTTP status code
    QByteArray Body;
    QString Error; // why not, when !Ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // A GET; credentials, where a service needs them, come separately and are
    // never part of a logged address.
    virtual HttpResponse Get(const QUrl& url, const QString& user = {},
                             const QString& password = {}) = 0;
};

struct FtpTarget {
    QString Host;
    int Port = 21;
    QString User;
    QString Password;
    QString Folder; // remote folder, relative to the login folder
};

struct TransferResult {
    bool Ok = false;
    QString Error;
};

class FtpClient {
public:
    virtual ~FtpClient() = default;
    virtual TransferResult Upload(const FtpTarget& target, const QString& localPath,
                                  const QString& remoteName) = 0;
};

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

struct SmtpServer {
    QString Host;
    int Port = 25;
    QString User;
    QString Password;
};

class SmtpClient {
public:
    virtual ~SmtpClient() = default;
    virtual TransferResult Send(const SmtpServer& server, const MailMessage& message) = 0;
};

} // namespace kvl
