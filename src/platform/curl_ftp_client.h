#pragma once

#include "platform/net_clients.h"

namespace kvl {

// FTP through libcurl. One easy handle keeps the control connection, so one
// login serves every request until Close. TLS is asked for on every login
// and used whenever the server offers it, with the certificate checked.
class CurlFtpClient : public FtpClient {
public:
    CurlFtpClient();
    ~CurlFtpClient() override;
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;

    FtpResult Connect(const FtpLogin& login) override;
    bool Connected() const override { return connected_; }
    bool Encrypted() const override { return encrypted_; }
    FtpResult List(const QString& folder, QList<FtpEntry>& entries) override;
    FtpResult ChangeFolder(const QString& folder) override;
    QString CurrentFolder() const override { return current_; }
    FtpResult Put(const QString& localPath, const QString& remoteName, bool text) override;
    QString LastReply() const override { return lastReply_; }
    void Close() override;

    // The reply lines of the server as they come (the header callback).
    void NoteReply(const QByteArray& line);

private:
    // The address of a folder ("/" the login folder) or of a file in it.
    QByteArray Address(const QString& folder, const QString& name = {}) const;
    void Prepare(const QByteArray& address);
    FtpResult Failure(int curlCode, const QString& operation) const;
    // A refusal when a data connection could not be protected as the login is.
    FtpResult UnprotectedData(const QString& operation) const;

    void* curl_ = nullptr;
    FtpLogin login_;
    QString host_;
    bool connected_ = false;
    bool encrypted_ = false;
    QString current_ = QStringLiteral("/");
    QString lastReply_;
    QByteArray addressBytes_, userBytes_, passwordBytes_, proxyBytes_, caBytes_;
    char errorText_[256] = {};
};

} // namespace kvl
