#include "updater/version_check.h"

#include "platform/error_report.h"
#include "platform/file_store.h"
#include "program/session.h"

#include <QStringList>

namespace kvl {

namespace {

QString LeadingDigits(const QString& text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128) {
        ++n;
    }
    return t.left(n);
}

} // namespace

QString NewerVersionText(const QString& versionDat, int major, int minor, int revision) {
    if (versionDat.size() <= 11) {
        return {};
    }
    const QStringList fields = versionDat.split(u'.');
    if (fields.size() < 3) {
        return {};
    }
    // Each field is read by its leading digits: the revision is followed by
    // the installer's size.
    const QString majorText = LeadingDigits(fields[0]);
    const QString minorText = LeadingDigits(fields[1]);
    const QString revisionText = LeadingDigits(fields[2]);
    if (majorText.isEmpty() || minorText.isEmpty() || revisionText.isEmpty()) {
        return {};
    }
    const int theirMajor = majorText.toInt();
    const int theirMinor = minorText.toInt();
    const int theirRevision = revisionText.toInt();
    if (theirMajor != major || (theirMinor == minor && theirRevision == revision)) {
        return {};
    }
    const bool oursIsNewer =
        minor > theirMinor || (minor == theirMinor && revision > theirRevision);
    if (oursIsNewer) {
        return {};
    }
    return QStringLiteral("A newer version is available! (%1.%2.%3)")
        .arg(majorText, minorText, revisionText);
}

bool WriteCurrentVersionFile(Session& session) {
    const QByteArray line = QStringLiteral("%1.%2.%3\r\n")
                                .arg(KVL_VERSION_MAJOR)
                                .arg(KVL_VERSION_MINOR)
                                .arg(KVL_VERSION_PATCH)
                                .toLatin1();
    QString why;
    if (!SaveFileAtomically(session.ProgramPath(QStringLiteral("CurrentVersion.dat")), line,
                            &why)) {
        ErrMsg(session.Errors(), QStringLiteral("KVL"), ErrPathFileAccess, why);
        return false;
    }
    return true;
}

} // namespace kvl
