/*
 * Uploads files and lists folders on an FTP site through one reused libcurl easy handle. Connect
 * checks the site name, keeps the login as byte arrays and logs in with a body-less request to the
 * root. Before each later request, Prepare resets the handle and sets the options again, which
 * keeps the open connection. Server reply lines reach NoteReply, which keeps the last one and
 * notices when TLS is accepted. Failure turns libcurl codes into the result codes the upload
 * screen knows. Close drops the connection by swapping in a fresh handle and wipes the password
 * bytes.
 */
#include "platform/curl_ftp_client.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace kvl {
namespace {

// The numbers the upload screen knows for what is neither a refused login
// nor an answer of the server.
constexpr int kCertificateRefused = 12045;
constexpr int kConnectionAborted = 12030;
constexpr int kSecureChannelError = 12157;

// libcurl 7.87 and 7.88 open an active-mode data connection without TLS even
// on a protected login (fixed in 8.0), so file data would cross in the clear.
bool ActiveDataGoesPlain() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->version_num >= 0x075700 && info->version_num < 0x080000;
}

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The handle is kept untyped in the object, and this casts it back for the libcurl calls.
CURL* Handle(void* p) {
    return static_cast<CURL*>(p);
}

// Header callback: for FTP, libcurl hands over the server's reply lines here. Returning the full
// byte count tells libcurl the data was taken.
size_t ReplyLine(char* data, size_t size, size_t count, void* user) {
    static_cast<CurlFtpClient*>(user)->NoteReply(QByteArray(data, qsizetype(size * count)));
    return size * count;
}

// Listing sink. The size is checked before appending, so the listing can pass 16 MiB by one chunk,
// and the next chunk returns 0, which makes libcurl stop the transfer with an error.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<QByteArray*>(user);
    if (body->size() > 16 * 1024 * 1024) {
        return 0;
    }
    body->append(data, qsizetype(size * count));
    return size * count;
}

// Upload source: a return of 0 from read ends the upload, and a read error makes libcurl abort the
// transfer.
size_t ReadFile(char* buffer, size_t size, size_t count, void* user) {
    auto* file = static_cast<QIODevice*>(user);
    const qint64 n = file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Swallows any body that is not wanted, because libcurl's default write callback would send it to
// stdout.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Empty parts are dropped, so "/a//b/" gives a and b, and leading, doubled or trailing slashes do
// not matter.
QStringList Segments(const QString& folder) {
    return folder.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

// Refuses empty names, the dot entries, names with a slash and any control character, so a CR or
// LF cannot end up in an FTP command.
bool SafeRemoteName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')) {
        return false;
    }
    for (QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
            return false;
        }
    }
    return true;
}

CurlFtpClient::CurlFtpClient() {
    EnsureCurlReady();
    // This can yield null; Connect then reports the site as unavailable.
    curl_ = curl_easy_init();
}

CurlFtpClient::~CurlFtpClient() {
    Close();
    if (curl_) {
        curl_easy_cleanup(Handle(curl_));
    }
}

// Only non-blank lines replace the last reply, which Failure's callers can show for server-side
// refusals.
void CurlFtpClient::NoteReply(const QByteArray& line) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.isEmpty()) {
        return;
    }
    lastReply_ = text;
    // 234: the server took AUTH TLS, so the rest of the session is protected.
    if (text.startsWith(QStringLiteral("234"))) {
        encrypted_ = true;
    }
}

// Builds the URL from the site's host and optional port (port() is -1 when none is given). Each
// folder segment is percent-encoded and followed by a slash, so a folder "a b" becomes a%20b/.
// With no name the URL ends in a slash, which libcurl treats as a folder.
QByteArray CurlFtpClient::Address(const QString& folder, const QString& name) const {
    const QUrl site(QStringLiteral("ftp://") + login_.Site.trimmed());
    QByteArray address = "ftp://" + site.host(QUrl::FullyEncoded).toUtf8();
    if (site.port() > 0) {
        address += ':' + QByteArray::number(site.port());
    }
    address += '/';
    for (const QString& segment : Segments(folder)) {
        address += QUrl::toPercentEncoding(segment) + '/';
    }
    if (!name.isEmpty()) {
        address += QUrl::toPercentEncoding(name);
    }
    return address;
}

void CurlFtpClient::Prepare(const QByteArray& address) {
    CURL* c = Handle(curl_);
    // A reset keeps the live connection, so the next request reuses the login.
    curl_easy_reset(c);
    addressBytes_ = address;
    // Cleared so that Failure can tell whether libcurl wrote a specific message during this
    // request.
    errorText_[0] = 0;
    curl_easy_setopt(c, CURLOPT_URL, addressBytes_.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, userBytes_.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwordBytes_.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, proxyBytes_.constData());
    // TRY asks for TLS and carries on in the clear if the server refuses it. NoteReply's
    // encrypted_ records which of the two happened.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBytes_.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, caBytes_.constData());
    }
    // A null FTPPORT means passive mode, and "-" means active mode on the default local address.
    curl_easy_setopt(c, CURLOPT_FTPPORT, login_.Passive ? nullptr : "-");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    // Together with the next option, a transfer stalled below 1 byte per second for 60 seconds is
    // aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &ReplyLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    // A reset puts back libcurl's stdout writer, so it is replaced on every request; List and Put
    // then set their own callbacks.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
}

FtpResult CurlFtpClient::Failure(int curlCode, const QString& operation) const {
    FtpResult r;
    r.Operation = operation;
    const auto code = CURLcode(curlCode);
    switch (code) {
    case CURLE_LOGIN_DENIED:
        r.Code = FtpLoginRefused;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
        r.Code = FtpSiteUnavailable;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // Before a session is up, a timeout means the site cannot be reached. Once connected, it
        // counts as a dropped connection.
        r.Code = connected_ ? kConnectionAborted : FtpSiteUnavailable;
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        r.Code = kCertificateRefused;
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        r.Code = kConnectionAborted;
        break;
    default:
        // What the server refused (a folder, a file, a transfer) is told by
        // its last reply.
        r.Code = FtpServerError;
        break;
    }
    // curl's own message for this request is preferred over the generic text for the code.
    r.Error = QString::fromUtf8(errorText_[0] ? errorText_ : curl_easy_strerror(code));
    if (r.Code == kCertificateRefused) {
        r.Error = QStringLiteral("The site's certificate is not trusted: ") + r.Error;
    }
    return r;
}

FtpResult CurlFtpClient::Connect(const FtpLogin& login) {
    // Any earlier session is dropped first, so a failed Connect never leaves the old login in use.
    Close();
    login_ = login;
    const QUrl site(QStringLiteral("ftp://") + login.Site.trimmed());
    // The site must be a bare host with an optional port: a name holding user info or a path is
    // refused before anything goes on the network.
    if (!curl_ || login.Site.trimmed().isEmpty() || !site.isValid() || site.host().isEmpty() ||
        !site.userInfo().isEmpty() || !site.path().isEmpty()) {
        FtpResult r;
        r.Code = FtpSiteUnavailable;
        r.Operation = QStringLiteral("InternetConnect");
        r.Error = QStringLiteral("not an FTP site name");
        return r;
    }
    host_ = site.host();
    userBytes_ = login.User.toUtf8();
    passwordBytes_ = login.Password.toUtf8();
    proxyBytes_ = login.Proxy.trimmed().toUtf8();
    caBytes_ = login.TrustedCertificates.toUtf8();
    encrypted_ = false;
    lastReply_.clear();
    Prepare(Address(QStringLiteral("/")));
    // A body-less request on the root logs in and reaches the folder without fetching a listing.
    curl_easy_setopt(Handle(curl_), CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(Handle(curl_));
    if (code != CURLE_OK) {
        const FtpResult r = Failure(code, QStringLiteral("InternetConnect"));
        // A failed login also wipes the password bytes and resets the state.
        Close();
        return r;
    }
    connected_ = true;
    current_ = QStringLiteral("/");
    return {true, 0, {}, {}};
}

FtpResult CurlFtpClient::UnprotectedData(const QString& operation) const {
    // Refuses the transfer only when all three hold: TLS was accepted, active mode is in use, and
    // the libcurl in use falls in the range described above.
    if (encrypted_ && !login_.Passive && ActiveDataGoesPlain()) {
        return {false, kSecureChannelError, operation,
                QStringLiteral("this libcurl would send an active-mode data connection "
                               "unencrypted; use passive mode")};
    }
    return {true, 0, {}, {}};
}

FtpResult CurlFtpClient::List(const QString& folder, QList<FtpEntry>& entries) {
    entries.clear();
    if (const FtpResult plain = UnprotectedData(QStringLiteral("FtpFindFirstFile")); !plain.Ok) {
        return plain;
    }
    for (const QString& segment : Segments(folder)) {
        if (!SafeRemoteName(segment)) {
            return {false, FtpServerError, QStringLiteral("FtpFindFirstFile"),
                    QStringLiteral("not a folder name that may be opened")};
        }
    }
    QByteArray listing;
    Prepare(Address(folder));
    curl_easy_setopt(Handle(curl_), CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(Handle(curl_), CURLOPT_WRITEDATA, &listing);
    const CURLcode code = curl_easy_perform(Handle(curl_));
    if (code != CURLE_OK) {
        return Failure(code, QStringLiteral("FtpFindFirstFile"));
    }
    // A Unix listing: the kind in the first character, the name after the
    // eighth field.
    static const QRegularExpression unixLine(
        QStringLiteral(R"(^(\S)\S*\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s(.*)$)"));
    for (const QString& raw : QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const QRegularExpressionMatch m = unixLine.match(line);
        if (!m.hasMatch()) {
            continue;
        }
        FtpEntry e;
        e.Folder = m.captured(1) == u"d";
        e.Name = m.captured(2);
        // A symbolic link is listed as "name -> target", and only the name is kept.
        if (m.captured(1) == u"l") {
            e.Name = e.Name.section(QStringLiteral(" -> "), 0, 0);
        }
        if (e.Name == u"." || e.Name == u"..") {
            continue;
        }
        entries << e;
    }
    return {true, 0, {}, {}};
}

FtpResult CurlFtpClient::ChangeFolder(const QString& folder) {
    for (const QString& segment : Segments(folder)) {
        if (!SafeRemoteName(segment)) {
            return {false, FtpServerError, QStringLiteral("FtpSetCurrentDirectory"),
                    QStringLiteral("not a folder name that may be opened")};
        }
    }
    Prepare(Address(folder));
    curl_easy_setopt(Handle(curl_), CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(Handle(curl_));
    if (code != CURLE_OK) {
        return Failure(code, QStringLiteral("FtpSetCurrentDirectory"));
    }
    // The folder is always addressed from the root, not from current_. It is stored normalised, so
    // "a//b/" becomes "/a/b", and Put then writes into it.
    current_ = u'/' + Segments(folder).join(u'/');
    return {true, 0, {}, {}};
}

FtpResult CurlFtpClient::Put(const QString& localPath, const QString& remoteName, bool text) {
    const QString operation = QStringLiteral("FtpUploadFile");
    if (!SafeRemoteName(remoteName)) {
        return {false, FtpServerError, operation,
                QStringLiteral("not a file name that may be written")};
    }
    if (const FtpResult plain = UnprotectedData(operation); !plain.Ok) {
        return plain;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {false, FtpServerError, operation, file.errorString()};
    }
    qint64 size = file.size();
    // In text mode libcurl writes each line end as CR LF on the wire, so the
    // file goes to it with bare line feeds, whichever ends it has here.
    QByteArray textBytes;
    QBuffer textBuffer(&textBytes);
    QIODevice* source = &file;
    qint64 wireSize = size;
    // Every LF is sent as CR LF, so the wire count is the bytes after folding plus one per LF.
    // "a\r\nb\n" folds to 4 bytes with 2 LFs, so 6 bytes are sent, while libcurl is told the size
    // is 4.
    if (text) {
        textBytes = file.readAll();
        textBytes.replace("\r\n", "\n");
        wireSize = textBytes.size() + textBytes.count('\n');
        size = textBytes.size();
        textBuffer.open(QIODevice::ReadOnly);
        source = &textBuffer;
    }
    CURL* c = Handle(curl_);
    Prepare(Address(current_, remoteName));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadFile);
    curl_easy_setopt(c, CURLOPT_READDATA, source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        return Failure(code, operation);
    }
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (qint64(sent) != wireSize) {
        return {false, kConnectionAborted, operation,
                QStringLiteral("%1 of %2 bytes were sent").arg(qint64(sent)).arg(wireSize)};
    }
    if (text) {
        return {true, 0, {}, {}};
    }
    // The server's own count must agree before the file counts as there.
    Prepare(Address(current_, remoteName));
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode check = curl_easy_perform(c);
    curl_off_t held = -1;
    // held stays -1 when the server gives no size, and -1 never equals a real file size, so an
    // unknown size counts as a mismatch.
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &held);
    if (check != CURLE_OK) {
        return Failure(check, operation);
    }
    if (qint64(held) != size) {
        return {false, FtpServerError, operation,
                QStringLiteral("the server holds %1 of %2 bytes").arg(qint64(held)).arg(size)};
    }
    return {true, 0, {}, {}};
}

void CurlFtpClient::Close() {
    // A fresh handle can come back null; the next Connect then reports the site as unavailable.
    if (curl_ && connected_) {
        // A fresh handle drops the connection (and with it the login).
        curl_easy_cleanup(Handle(curl_));
        curl_ = curl_easy_init();
    }
    connected_ = false;
    encrypted_ = false;
    current_ = QStringLiteral("/");
    // The password bytes are overwritten before they are cleared; the user name and other login
    // bytes are kept.
    passwordBytes_.fill('\0');
    passwordBytes_.clear();
}

} // namespace kvl
