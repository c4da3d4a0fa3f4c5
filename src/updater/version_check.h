#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kvl {

class Session;

// A version as the updater compares it: year, minor and revision.
struct VersionNumber {
    qint64 Year = 0;
    qint64 Minor = 0;
    qint64 Revision = 0;
    QString Text; // the version as written, e.g. "2022.01.005"
};

// The maker's version.dat: the version in characters 1-11, the update's size
// in bytes in characters 12-21.
struct RemoteVersion {
    VersionNumber Version;
    qint64 Size = 0;
    QString SizeText;
};

// How the installed version stands against the maker's.
enum class VersionStanding { OtherYear, Current, Older };

// The first three "."-separated fields of `text`, each read from its leading
// digits (at most nine). Empty when a field is missing or holds no number.
std::optional<VersionNumber> ParseVersionFields(const QString& text);

// The installed version from CurrentVersion.dat's content (its first line).
std::optional<VersionNumber> ParseCurrentVersion(const QByteArray& content);

// The maker's version.dat reply: only a status 200 whose characters 1-11 are
// "N.N.N" (blank-padded) and 12-21 a size in bytes (blanks around it allowed).
// Anything else, such as an error page, is no version.
std::optional<RemoteVersion> ParseVersionReply(int status, const QByteArray& body);

// Fields compare as numbers: 2022.1.5 and 2022.01.005 are the same version.
VersionStanding CompareVersions(const VersionNumber& local, const VersionNumber& remote);

// The status-panel text announcing a newer version, from the maker's
// version.dat reply, or empty when there is none (or the reply is not one).
QString NewerVersionText(int status, const QByteArray& versionDat, int major, int minor,
                         int revision);

// Writes "major.minor.revision" into CurrentVersion.dat for the updater.
bool WriteCurrentVersionFile(Session& session);

} // namespace kvl
