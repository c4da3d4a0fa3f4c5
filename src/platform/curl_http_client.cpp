/*
 * Runs HTTP and HTTPS GETs through libcurl, with one easy handle made and freed inside each call.
 * Get, Fetch and Download each fill a Transfer that says where the body goes and how large it may
 * grow, then hand it to Perform. Perform checks the address, sets the options, runs the transfer
 * and turns the outcome into an HttpResponse. The Transfer's callbacks set flags saying why they
 * stopped a transfer, and Perform reads those flags before the libcurl code. Reachable only opens
 * a connection and sends no request.
 */
#include "platform/curl_http_client.h"

#include <QFile>

#include <curl/curl.h>

#include <mutex>

namespace kvl {
namespace {

// Runs libcurl's global setup once, however many threads call it, before this file makes its first
// easy handle.
void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sorts libcurl codes into the failure kinds callers act on; any code not listed, a write error
// among them, becomes Other.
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

// Where the body goes (memory or a file, with a cap either way) and who hears
// of its progress.
struct CurlHttpClient::Transfer {
    // Fetch sets body and Download sets file; Collect writes to file when it is set and otherwise
    // appends to body.
    QByteArray* body = nullptr;
    QFile* file = nullptr;
    qint64 max = 0;
    qint64 received = 0;
    // These flags record why a callback stopped the transfer, because libcurl itself then reports
    // only a generic write error or an abort.
    bool tooLarge = false;
    bool writeFailed = false;
    bool cancelled = false;
    // Set by Perform before the transfer; Progress reaches OnProgress through it.
    const HttpGetOptions* options = nullptr;
    // Download's callback, told the running byte count after each accepted chunk; null for Fetch.
    const std::function<void(qint64)>* receivedProgress = nullptr;
    bool streamed = false; // a download: a stall ends it, not a total time

    // A chunk that would pass max is refused whole. With max 100 and 90 received, a 20-byte chunk
    // sets tooLarge and returns 0, while a 10-byte chunk reaching exactly 100 is kept. Any return
    // other than the chunk size makes libcurl end the transfer.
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
        if (t->receivedProgress && *t->receivedProgress) {
            (*t->receivedProgress)(t->received);
        }
        return size_t(bytes);
    }

    // Passes the bytes done and the expected total to OnProgress; a false answer marks the
    // transfer cancelled and aborts it.
    static int Progress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        if (t->options->OnProgress && !t->options->OnProgress(qint64(done), qint64(total))) {
            t->cancelled = true;
            return 1; // aborts the transfer
        }
        return 0;
    }
};

// The options and the Transfer must outlive the call, since libcurl's callbacks reach them by
// pointer.
HttpResponse CurlHttpClient::Perform(const QUrl& url, const HttpGetOptions& options,
                                     Transfer& transfer) {
    HttpResponse response;
    // Either the request's HttpsOnly or the client-wide RequireHttps alone is enough to allow
    // https only.
    const bool httpsOnly = options.HttpsOnly || httpsOnly_;
    const QString scheme = url.scheme().toLower();
    const bool schemeAllowed =
        scheme == QStringLiteral("https") || (!httpsOnly && scheme == QStringLiteral("http"));
    // An address never carries a login: one travels in the options alone.
    if (!url.isValid() || !schemeAllowed || !url.userInfo().isEmpty()) {
        response.Error = httpsOnly ? QStringLiteral("not an https address without a login")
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
    transfer.options = &options;
    const QByteArray address = url.toEncoded();
    const QByteArray userBytes = options.User.toUtf8();
    const QByteArray passwordBytes = options.Password.toUtf8();
    const QByteArray ownCaFile = QFile::encodeName(caFile_);
    const QByteArray extraCaFile = QFile::encodeName(options.ExtraCaFile);
    // The same list governs redirects, so an https-only request cannot be redirected to plain
    // http.
    const char* protocols = httpsOnly ? "https" : "http,https";
    // libcurl writes its detailed message here; if it stays empty, the generic text of the code is
    // used instead.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.isEmpty()) {
        // In place of the system's authorities.
        curl_easy_setopt(curl, CURLOPT_CAINFO, ownCaFile.constData());
        // Clearing the folder as well leaves the given file as the only source of trust.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    } else if (!extraCaFile.isEmpty()) {
        // Beside the system's folder of authorities, which stays in use.
        curl_easy_setopt(curl, CURLOPT_CAINFO, extraCaFile.constData());
    }
    // A download has no total time limit: it ends only when under 1 byte per second moves for
    // stallSeconds_ seconds.
    if (transfer.streamed) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(stallSeconds_));
    } else {
        // Other requests get a total limit: the request's TimeoutSeconds when above zero,
        // otherwise the client's default.
        curl_easy_setopt(
            curl, CURLOPT_TIMEOUT,
            long(options.TimeoutSeconds > 0 ? options.TimeoutSeconds : timeoutSeconds_));
        if (options.LowSpeedSeconds > 0) {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.LowSpeedSeconds));
        }
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(options.ConnectTimeoutSeconds));
    // Keeps libcurl from using signals, which matters when transfers run off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // The callback is installed, and progress reporting turned on, only when the caller gave one.
    if (options.OnProgress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Korvella");
    // Basic authentication only when a user name is given; an empty user sends no login.
    if (!options.User.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordBytes.constData());
        // Credentials never travel to another host a redirect names.
        curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    // Blocks until the transfer ends. The status is read before cleanup frees the handle and stays
    // 0 when no response arrived.
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    response.Status = int(status);
    // The flags are checked before the code because a refused chunk shows in the code only as a
    // generic write error.
    if (transfer.tooLarge) {
        response.Error = QStringLiteral("the response is larger than %1 bytes").arg(transfer.max);
        response.Failure = HttpFailure::TooLarge;
        return response;
    }
    if (transfer.writeFailed) {
        response.Error = QStringLiteral("the download could not be written: %1")
                             .arg(transfer.file ? transfer.file->errorString() : QString());
        response.Failure = HttpFailure::Other;
        return response;
    }
    if (code != CURLE_OK) {
        response.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        // A cancel through OnProgress is named as such rather than by its abort code.
        response.Failure = transfer.cancelled ? HttpFailure::Cancelled : FailureOf(code);
        return response;
    }
    // Ok means the transfer completed: a 404 page is still Ok with Status 404, since libcurl is
    // not told to fail on error statuses.
    response.Ok = true;
    return response;
}

// Default options apart from the login, so the client's timeout and size cap apply.
HttpResponse CurlHttpClient::Get(const QUrl& url, const QString& user, const QString& password) {
    HttpGetOptions options;
    options.User = user;
    options.Password = password;
    return Fetch(url, options);
}

HttpResponse CurlHttpClient::Fetch(const QUrl& url, const HttpGetOptions& options) {
    QByteArray body;
    Transfer transfer;
    transfer.body = &body;
    // The request's MaxBytes when above zero, otherwise the client's cap.
    transfer.max = options.MaxBytes > 0 ? options.MaxBytes : maxBytes_;
    HttpResponse response = Perform(url, options, transfer);
    // The body is moved in only on success, so a failed response carries an empty Body.
    if (response.Ok) {
        response.Body = std::move(body);
    }
    return response;
}

// Streams into the file at path, emptied first, under maxBytes and with only the stall limit.
// Default options mean no login, no extra authority and no OnProgress.
HttpResponse CurlHttpClient::Download(const QUrl& url, const QString& path, qint64 maxBytes,
                                      const std::function<void(qint64)>& progress) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        HttpResponse response;
        response.Error =
            QStringLiteral("%1 could not be created: %2").arg(path, file.errorString());
        response.Failure = HttpFailure::Other;
        return response;
    }
    Transfer transfer;
    transfer.file = &file;
    transfer.max = maxBytes;
    transfer.receivedProgress = &progress;
    transfer.streamed = true;
    const HttpGetOptions options;
    HttpResponse response = Perform(url, options, transfer);
    // A failed flush turns an otherwise good response into a failure with the file's error text.
    if (!file.flush()) {
        response.Ok = false;
        response.Error = file.errorString();
    }
    file.close();
    return response;
}

// For https the connection includes the TLS handshake with the certificate checked; no request is
// sent.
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
    // port() is -1 when the address names none, which leaves the scheme's default port in use.
    root.setPort(url.port());
    const QByteArray address = root.toEncoded();
    const QByteArray caFile = QFile::encodeName(extraCaFile);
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

// A double of the client streams what its Get gives.
HttpResponse HttpClient::Download(const QUrl& url, const QString& path, qint64 maxBytes,
                                  const std::function<void(qint64)>& progress) {
    // Reads the whole body into memory through Get, then writes at most maxBytes of it. With
    // maxBytes 10 and a 15-byte body, the response becomes TooLarge and the file holds the first
    // 10 bytes. progress hears once, with the final file size.
    HttpResponse response = Get(url);
    if (response.Body.size() > maxBytes) {
        response.Ok = false;
        response.Failure = HttpFailure::TooLarge;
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
