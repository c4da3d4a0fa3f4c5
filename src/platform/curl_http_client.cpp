#include "platform/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace kvl {
namespace {

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    QByteArray* body;
    qint64 max;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const qint64 bytes = qint64(size * count);
    if (sink->body->size() + bytes > sink->max) {
        sink->tooLarge = true;
        return 0; // ends the transfer
    }
    sink->body->append(data, bytes);
    return size_t(bytes);
}

} // namespace

HttpResponse CurlHttpClient::Get(const QUrl& url, const QString& user, const QString& password) {
    HttpResponse response;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        response.Error = QStringLiteral("not an http or https address");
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
    Sink sink{&response.Body, maxBytes_};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds_));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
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
    if (sink.tooLarge) {
        response.Error = QStringLiteral("the response is larger than %1 bytes").arg(maxBytes_);
        response.Body.clear();
        return response;
    }
    if (code != CURLE_OK) {
        response.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        return response;
    }
    response.Ok = true;
    return response;
}

} // namespace kvl
