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

struct ProgressHook {
    const HttpGetOptions* options;
    bool cancelled = false;
};

int OnTransferInfo(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    auto* hook = static_cast<ProgressHook*>(user);
    if (hook->options->OnProgress && !hook->options->OnProgress(qint64(done), qint64(total))) {
        hook->cancelled = true;
        return 1; // aborts the transfer
    }
    return 0;
}

HttpFailure FailureOf(CURLcode code) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpFailure::Refused;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpFailure::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
        return HttpFailure::Secure;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return HttpFailure::Truncated;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpFailure::Cancelled;
    default:
        return HttpFailure::Other;
    }
}

} // namespace

HttpResponse CurlHttpClient::Get(const QUrl& url, const QString& user, const QString& password) {
    HttpGetOptions options;
    options.User = user;
    options.Password = password;
    return Fetch(url, options);
}

HttpResponse CurlHttpClient::Fetch(const QUrl& url, const HttpGetOptions& options) {
    HttpResponse response;
    const QString scheme = url.scheme().toLower();
    const bool schemeAllowed = scheme == QStringLiteral("https") ||
                               (!options.HttpsOnly && scheme == QStringLiteral("http"));
    // An address never carries a login: one travels in the options alone.
    if (!url.isValid() || !schemeAllowed || !url.userInfo().isEmpty()) {
        response.Error = options.HttpsOnly ? QStringLiteral("not an https address without a login")
                                           : QStringLiteral("not an http or https address");
        response.Failure = HttpFailure::Refused;
        return response;
    }
    EnsureCurlReady();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.Error = QStringLiteral("the HTTP library could not start");
        response.Failure = HttpFailure::Refused;
        return response;
    }
    const QByteArray address = url.toEncoded();
    const QByteArray userBytes = options.User.toUtf8();
    const QByteArray passwordBytes = options.Password.toUtf8();
    const QByteArray caFile = options.ExtraCaFile.toLocal8Bit();
    const char* protocols = options.HttpsOnly ? "https" : "http,https";
    Sink sink{&response.Body, options.MaxBytes > 0 ? options.MaxBytes : maxBytes_};
    ProgressHook hook{&options};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT,
                     long(options.TimeoutSeconds > 0 ? options.TimeoutSeconds : timeoutSeconds_));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(options.ConnectTimeoutSeconds));
    if (options.LowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.LowSpeedSeconds));
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        // Beside the system's folder of authorities, which stays in use.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (options.OnProgress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &hook);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Korvella");
    if (!options.User.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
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
        response.Error = QStringLiteral("the response is larger than %1 bytes").arg(sink.max);
        response.Failure = HttpFailure::TooLarge;
        response.Body.clear();
        return response;
    }
    if (code != CURLE_OK) {
        response.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        response.Failure = hook.cancelled ? HttpFailure::Cancelled : FailureOf(code);
        return response;
    }
    response.Ok = true;
    return response;
}

bool CurlHttpClient::Reachable(const QUrl& url, int timeoutSeconds, const QString& extraCaFile) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    EnsureCurlReady();
    CURL* curl = curl_easy_init();
    if (!curl) {
        return false;
    }
    // Only the host and port: no path and no login are sent.
    QUrl root;
    root.setScheme(url.scheme());
    root.setHost(url.host());
    root.setPort(url.port());
    const QByteArray address = root.toEncoded();
    const QByteArray caFile = extraCaFile.toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return code == CURLE_OK;
}

} // namespace kvl
