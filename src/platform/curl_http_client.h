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

private:
    int timeoutSeconds_;
    qint64 maxBytes_;
};

} // namespace kvl
