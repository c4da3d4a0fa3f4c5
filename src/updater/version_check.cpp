/*
 * Reads the installed version from CurrentVersion.dat and the maker's fixed-width version.dat
 * reply, compares them, and writes our own version file. ParseVersionReply checks the reply's
 * layout strictly before reusing ParseVersionFields for the numbers. NewerVersionText chains that
 * parse with CompareVersions to build the status text.
 */
#include "updater/version_check.h"

#include "platform/error_report.h"
#include "platform/file_store.h"
#include "program/session.h"

#include <QStringList>

namespace kvl {

namespace {

// Nine digits keep every field well inside qint64 when read with toLongLong.
constexpr qsizetype kMaxFieldDigits = 9;
// The reply's layout: characters 1-11 hold the version and the next 10 the size.
constexpr qsizetype kVersionWidth = 11;
constexpr qsizetype kSizeWidth = 10;

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The number a field's leading digits make; empty when there are none or
// more than nine of them.
std::optional<qint64> LeadingNumber(const QString& field) {
    qsizetype n = 0;
    // For example "005rc" stops at n = 3 and yields 5.
    while (n < field.size() && IsAsciiDigit(field[n])) {
        ++n;
    }
    if (n == 0 || n > kMaxFieldDigits) {
        return std::nullopt;
    }
    return field.left(n).toLongLong();
}

bool AllDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

} // namespace

std::optional<VersionNumber> ParseVersionFields(const QString& text) {
    const QStringList fields = text.trimmed().split(u'.');
    // Fields past the third are ignored, so "2022.1.5.7" reads as 2022, 1, 5.
    if (fields.size() < 3) {
        return std::nullopt;
    }
    const auto year = LeadingNumber(fields[0]);
    const auto minor = LeadingNumber(fields[1]);
    const auto revision = LeadingNumber(fields[2]);
    if (!year || !minor || !revision) {
        return std::nullopt;
    }
    return VersionNumber{*year, *minor, *revision, text.trimmed()};
}

std::optional<VersionNumber> ParseCurrentVersion(const QByteArray& content) {
    qsizetype end = content.indexOf('\n');
    // CurrentVersion.dat is written with CRLF, so the carriage return is cut before parsing.
    QByteArray line = end < 0 ? content : content.left(end);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return ParseVersionFields(QString::fromLatin1(line));
}

std::optional<RemoteVersion> ParseVersionReply(int status, const QByteArray& body) {
    // Example "2022.01.005 1234567\r\n": the version is "2022.01.005", characters 12-21 are "
    // 1234567\r\n", which trims to the size "1234567", and nothing follows character 21.
    if (status != 200 || body.size() <= kVersionWidth) {
        return std::nullopt;
    }
    // Only line ends may follow the size.
    const QString text = QString::fromLatin1(body);
    if (!text.mid(kVersionWidth + kSizeWidth).trimmed().isEmpty()) {
        return std::nullopt;
    }
    // The version is exactly three plain numbers; the size field starts where
    // the version's characters end, so its digits never run into the revision.
    const QString versionText = text.left(kVersionWidth).trimmed();
    const QStringList fields = versionText.split(u'.');
    if (fields.size() != 3 || !std::all_of(fields.begin(), fields.end(), [](const QString& f) {
            return AllDigits(f) && f.size() <= kMaxFieldDigits;
        })) {
        return std::nullopt;
    }
    const QString sizeText = text.mid(kVersionWidth, kSizeWidth).trimmed();
    if (!AllDigits(sizeText)) {
        return std::nullopt;
    }
    RemoteVersion remote;
    // The dereference holds because versionText already passed the stricter three-field digit
    // check.
    remote.Version = *ParseVersionFields(versionText);
    remote.Size = sizeText.toLongLong();
    remote.SizeText = sizeText;
    // A size such as "0000" is rejected.
    if (remote.Size <= 0) {
        return std::nullopt;
    }
    return remote;
}

VersionStanding CompareVersions(const VersionNumber& local, const VersionNumber& remote) {
    // A year mismatch in either direction is OtherYear, never Older.
    if (local.Year != remote.Year) {
        return VersionStanding::OtherYear;
    }
    // Minor decides first: local 2022.2.0 against remote 2022.1.9 is Current, while 2022.1.4
    // against 2022.1.5 is Older.
    if (local.Minor > remote.Minor ||
        (local.Minor == remote.Minor && local.Revision >= remote.Revision)) {
        return VersionStanding::Current;
    }
    return VersionStanding::Older;
}

QString NewerVersionText(int status, const QByteArray& versionDat, int major, int minor,
                         int revision) {
    const auto remote = ParseVersionReply(status, versionDat);
    if (!remote) {
        return {};
    }
    // Our own version carries no text, so the announcement shows the remote's version as written.
    const VersionNumber ours{major, minor, revision, {}};
    if (CompareVersions(ours, remote->Version) != VersionStanding::Older) {
        return {};
    }
    return QStringLiteral("A newer version is available! (%1)").arg(remote->Version.Text);
}

bool WriteCurrentVersionFile(Session& session) {
    const QByteArray line = QStringLiteral("%1.%2.%3\r\n")
                                .arg(KVL_VERSION_MAJOR)
                                .arg(KVL_VERSION_MINOR)
                                .arg(KVL_VERSION_PATCH)
                                .toLatin1();
    QString why;
    // On failure the reason from SaveFileAtomically goes to the session's error list under
    // ErrPathFileAccess.
    if (!SaveFileAtomically(session.ProgramPath(QStringLiteral("CurrentVersion.dat")), line,
                            &why)) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrPathFileAccess, why);
        return false;
    }
    return true;
}

} // namespace kvl
