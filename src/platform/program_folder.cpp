/*
 * Finds the program folder and the installed resources, then seeds the folder with any resource
 * file it lacks. ResolveProgramFolder gives the target and InstalledResourceFolder the source for
 * PrepareProgramFolder. Because files already present are skipped, running it again copies only
 * resources newly added to the installation.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvl {

QString ResolveProgramFolder(const QString& folderArgument) {
    QString folder = folderArgument;
    if (folder.isEmpty()) {
        folder = qEnvironmentVariable("KORVELLA_HOME");
    }
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Korvella");
    }
    // A relative folder is made absolute against the current directory, and "." and ".." parts are
    // removed.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString InstalledResourceFolder() {
    const QString fromEnvironment = qEnvironmentVariable("KORVELLA_RESOURCES");
    if (!fromEnvironment.isEmpty()) {
        // The environment value is returned as given, without cleaning.
        return fromEnvironment;
    }
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvella/resources");
    if (QFileInfo(beside).isDir()) {
        return QDir::cleanPath(beside);
    }
    // This is a path compiled into the program.
    return QStringLiteral(KVL_RESOURCE_DIR);
}

bool PrepareProgramFolder(const QString& programFolder, const QString& resourceFolder,
                          QString* error) {
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const QDir target(programFolder);
    // Creates the folder with any missing parents, and succeeds when it already exists.
    if (!target.mkpath(QStringLiteral("."))) {
        return fail(QStringLiteral("cannot create the program folder %1").arg(programFolder));
    }
    const QDir source(resourceFolder);
    if (!source.exists()) {
        // With no resources installed, the made folder is enough.
        return true;
    }
    // Hidden files are included and subfolders are walked, but empty subfolders are not recreated.
    QDirIterator it(resourceFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = source.relativeFilePath(from);
        const QString to = target.filePath(relative);
        if (QFileInfo::exists(to)) {
            continue;
        }
        // The first failure stops the run, and files copied before it stay in place.
        if (!target.mkpath(QFileInfo(relative).path()) || !QFile::copy(from, to)) {
            return fail(QStringLiteral("cannot copy %1 into the program folder").arg(relative));
        }
        // Resource files may come read-only from the installation.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
    }
    return true;
}

} // namespace kvl
