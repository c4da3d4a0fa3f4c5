#include "platform/curl_http_client.h"

#include <QFile>

#include <curl/curl.h>

#include <mutex>

namespace kvl {
namespace {

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Where the body goes: memory or a file, with a cap either way.
struct CurlHttpClient::Transfer {
    QByteArray* body = nullptr;
    QFile* file = nullptr;
    qint64 max = 0;
    qint64 received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    const std::function<void(qint64)>* progress = nullptr;
    bool streamed = false; // a download: a stall ends it, not a total time

    static size_t Collect(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const qint64 bytes = qint64(size * count);
        if (t->received + bytes > t->max) {
            t->tooLarge = true;
            return 0; // ends the transfer
        }
        if (t->file) {
            if (t->file->write(data, bytes) != bytes) {
                t->writeFailed = true;
                return 0;
            }
        } else {
            t->body->append(data, bytes);
        }
        t->received += bytes;
        if (t->progress && *t->progress) {
            (*t->progress)(t->received);
        }
        return size_t(bytes);
    }
};

HttpResponse CurlHttpClient::Perform(const QUrl& url, const QString& user, const QString& password,
                                     Transfer& transfer) {
    HttpResponse response;
    const QString scheme = url.scheme().toLower();
    const bool schemeOk =
        scheme == QStringLiteral("https") || (!httpsOnly_ && scheme == QStringLiteral("http"));
    if (!url.isValid() || !schemeOk) {
        response.Error = httpsOnly_ ? QStringLiteral("not an https address")
                                    : QStringLiteral("not an http or https address");
        return response;
    }
    EnsureCurlReady();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.Error = QStringLiteral("the HTTP library could not start");
        return response;
    }
    const QByteArray address = url.toEncoded();
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    const QByteArray caBytes = QFile::encodeName(caFile_);
    const char* protocols = httpsOnly_ ? "https" : "http,https";
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caBytes.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (transfer.streamed) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(stallSeconds_));
    } else {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds_));
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Korvella");
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordBytes.constData());
        // Credentials never travel to another host a redirect names.
        curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    response.Status = int(status);
    if (transfer.tooLarge) {
        response.Error = QStringLiteral("the response is larger than %1 bytes").arg(transfer.max);
        response.TooLarge = true;
        if (transfer.body) {
            response.Body.clear();
        }
        return response;
    }
    if (transfer.writeFailed) {
        response.Error = QStringLiteral("the download could not be written: %1")
                             .arg(transfer.file ? transfer.file->errorString() : QString());
        return response;
    }
    if (code != CURLE_OK) {
        response.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        return response;
    }
    response.Ok = true;
    return response;
}

HttpResponse CurlHttpClient::Get(const QUrl& url, const QString& user, const QString& password) {
    HttpResponse response;
    Transfer transfer;
    transfer.body = &response.Body;
    transfer.max = maxBytes_;
    HttpResponse result = Perform(url, user, password, transfer);
    result.Body = std::move(response.Body);
    if (!result.Ok) {
        result.Body.clear();
    }
    return result;
}

HttpResponse CurlHttpClient::Download(const QUrl& url, const QString& path, qint64 maxBytes,
                                      const std::function<void(qint64)>& progress) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        HttpResponse response;
        response.Error =
            QStringLiteral("%1 could not be created: %2").arg(path, file.errorString());
        return response;
    }
    Transfer transfer;
    transfer.file = &file;
    transfer.max = maxBytes;
    transfer.progress = &progress;
    transfer.streamed = true;
    HttpResponse response = Perform(url, {}, {}, transfer);
    if (!file.flush()) {
        response.Ok = false;
        response.Error = file.errorString();
    }
    file.close();
    return response;
}

HttpResponse HttpClient::Download(const QUrl& url, const QString& path, qint64 maxBytes,
                                  const std::function<void(qint64)>& progress) {
    HttpResponse response = Get(url);
    if (response.Body.size() > maxBytes) {
        response.Ok = false;
        response.TooLarge = true;
        response.Error = QStringLiteral("the response is larger than %1 bytes").arg(maxBytes);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(response.Body.left(maxBytes)) != response.Body.left(maxBytes).size()) {
        response.Ok = false;
        response.Error = QStringLiteral("%1 could not be written").arg(path);
    }
    if (progress) {
        progress(file.size());
    }
    response.Body.clear();
    return response;
}

} // namespace kvl
