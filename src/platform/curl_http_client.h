#pragma once

#include "platform/net_clients.h"

namespace kvl {

// HTTP(S) GETs through libcurl: redirects followed, certificates checked,
// a time limit on every transfer, and the response capped in size.
class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(int timeoutSeconds = 30, qint64 maxBytes = 64 * 1024 * 1024)
        : timeoutSeconds_(timeoutSeconds), maxBytes_(maxBytes) {}

    HttpResponse Get(const QUrl& url, const QString& user = {},
                     const QString& password = {}) override;
    HttpResponse Fetch(const QUrl& url, const HttpGetOptions& options) override;
    bool Reachable(const QUrl& url, int timeoutSeconds, const QString& extraCaFile = {}) override;
    // No limit on the whole transfer here, only on a stall: a transfer that
    // moves no byte for the stall time ends.
    HttpResponse Download(const QUrl& url, const QString& path, qint64 maxBytes,
                          const std::function<void(qint64)>& progress = {}) override;

    // For every transfer of this client: refuses plain http, also on a
    // redirect; trusts a certificate file in place of the system's
    // authorities; the stall time of a download.
    void RequireHttps() { httpsOnly_ = true; }
    void TrustCertificates(const QString& caFile) { caFile_ = caFile; }
    void SetStallSeconds(int seconds) { stallSeconds_ = seconds; }

private:
    struct Transfer;
    HttpResponse Perform(const QUrl& url, const HttpGetOptions& options, Transfer& transfer);

    int timeoutSeconds_;
    qint64 maxBytes_;
    bool httpsOnly_ = false;
    QString caFile_;
    int stallSeconds_ = 30;
};

} // namespace kvl
