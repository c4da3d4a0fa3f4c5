/*
 * Runs the update from start to restart. Start reads the installed version from CurrentVersion.dat
 * into local_, and CheckForUpdate fetches version.dat, compares the two and asks before Download
 * and Apply. Download fetches the installer beside its final name, checks its size and signature,
 * then renames it into the data folder. Apply closes the running kvl through the channel, runs the
 * installer with the programs and data folders, shows any notes and starts kvl again. Questions
 * and errors go through the seams' prompter, and progress text goes through OnMessage.
 */
#include "updater/update_flow.h"

#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace kvl {

namespace {

const QString kUpdateErrorTitle = QStringLiteral("Update Error");
const QString kInstaller = QStringLiteral("kvupdate.exe");
const QString kNotes = QStringLiteral("update.txt");
// A signature file is one short line.
constexpr qint64 kMaxSignatureBytes = 4096;

} // namespace

// Sends an empty message; a successful send is taken as a kvl answering on the channel.
bool SingleInstanceChannel::Running() {
    return SingleInstance::Send(name_, {}, 500);
}

// The result of the send is not checked; WaitForKvlToEnd finds out whether kvl closed.
void SingleInstanceChannel::RequestClose() {
    SingleInstance::Send(name_, QStringLiteral("close"));
}

void UpdateFlow::Say(const QString& text) {
    if (OnMessage) {
        OnMessage(text);
    }
}

QString UpdateFlow::DataPath(const QString& name) const {
    return QDir(settings_.DataFolder).filePath(name);
}

// Trailing slashes are cut from the server's path before `path` is added. A server path of /files/
// or /files both give /files/version.dat, and an empty path gives /version.dat.
QUrl UpdateFlow::ServerUrl(const QString& path) const {
    QUrl url = settings_.Server;
    QString base = url.path();
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    url.setPath(base + path);
    return url;
}

// Example: number 2 with "the update has 10 bytes, not the 12 bytes announced" shows "Error 2 -
// the update has 10 bytes, not the 12 bytes announced encountered. Update process aborted." It
// always returns Failed, so callers can return its result.
UpdateOutcome UpdateFlow::Fail(int number, const QString& description) {
    seams_.Prompts.Show(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" - ") +
                            description + QStringLiteral(" encountered. Update process aborted."),
                        kUpdateErrorTitle, MessageIcon::Error);
    return UpdateOutcome::Failed;
}

bool UpdateFlow::Start() {
    // At most 4096 bytes are read; a file that cannot be opened leaves local_ as it was, which is
    // empty on the first call.
    QFile file(DataPath(QStringLiteral("CurrentVersion.dat")));
    if (file.open(QIODevice::ReadOnly)) {
        local_ = ParseCurrentVersion(file.read(4096));
    }
    if (!local_) {
        seams_.Prompts.Show(
            QStringLiteral("Version file not found! Can not determine what version of KVL you "
                           "have. You should manually check the KVL web site for updates."),
            QStringLiteral("Version File Not Found"), MessageIcon::Error);
        return false;
    }
    Say(QString::fromLatin1(kUpdateStartMessage));
    return true;
}

UpdateOutcome UpdateFlow::CheckForUpdate() {
    // Start runs here only when no version has been found yet; a second check reuses local_
    // without rereading the file.
    if (!local_ && !Start()) {
        return UpdateOutcome::Refused;
    }
    Say(QStringLiteral("Connecting to web site...."));
    const HttpResponse reply = seams_.Http.Get(ServerUrl(QStringLiteral("/version.dat")));
    // A transport failure skips parsing; the parser gets the status with the body, and any reply
    // it rejects ends as Refused.
    const auto remote = reply.Ok ? ParseVersionReply(reply.Status, reply.Body) : std::nullopt;
    if (!remote) {
        seams_.Prompts.Show(
            QStringLiteral("Version information could not be found. Try again later."),
            QStringLiteral("Version Information"), MessageIcon::Information);
        return UpdateOutcome::Refused;
    }
    // Only Older goes on; another year or the same version ends here without touching any file.
    switch (CompareVersions(*local_, remote->Version)) {
    case VersionStanding::OtherYear:
        seams_.Prompts.Show(QStringLiteral("You must have the most current year's version (") +
                                QString::number(remote->Version.Year) +
                                QStringLiteral(") before you can use this feature."),
                            QStringLiteral("Incorrect Version Year"), MessageIcon::Information);
        return UpdateOutcome::Refused;
    case VersionStanding::Current:
        seams_.Prompts.Show(
            QStringLiteral("You have the most current version. No new updates are available."),
            QStringLiteral("No New Updates"), MessageIcon::Information);
        return UpdateOutcome::UpToDate;
    case VersionStanding::Older:
        break;
    }
    // A copy installed for every user belongs to the system's package
    // manager; nothing is fetched that could not be put in place.
    if (!QFileInfo(settings_.ProgramsFolder).isWritable()) {
        seams_.Prompts.Show(
            QStringLiteral("There is a newer version available (") + remote->Version.Text +
                QStringLiteral("), but you cannot change the programs' folder ") +
                QDir::toNativeSeparators(settings_.ProgramsFolder) +
                QStringLiteral(". This copy of Korvella was installed for every user of the "
                               "computer; it is updated by the system's package manager."),
            QStringLiteral("New Version"), MessageIcon::Warning);
        return UpdateOutcome::Refused;
    }
    Message question{QStringLiteral("There is a newer version available (") + remote->Version.Text +
                         QStringLiteral("). The size of this update is ") + remote->SizeText +
                         QStringLiteral(" bytes. Do you want to download the update now?"),
                     QStringLiteral("New Version"),
                     MessageIcon::Question,
                     MessageButtons::YesNo,
                     std::nullopt,
                     QString::fromLatin1(kUpdateHelpTopic)};
    // Only Yes goes on to the download; No or any other answer is Declined.
    if (seams_.Prompts.Ask(question) != Answer::Yes) {
        return UpdateOutcome::Declined;
    }
    // A failed download has already shown its Update Error, so only the outcome is returned.
    if (!Download(*remote)) {
        return UpdateOutcome::Failed;
    }
    Message apply{QStringLiteral("Do you wish to apply this update now? If you answer No, you can "
                                 "apply the update later by executing the KVUPDATE.EXE file that "
                                 "is in the program directory."),
                  QStringLiteral("Apply Update"),
                  MessageIcon::Question,
                  MessageButtons::YesNo,
                  std::nullopt,
                  QString::fromLatin1(kUpdateHelpTopic)};
    // Answering No leaves the new installer in the data folder, and the old notes file has already
    // been removed.
    if (seams_.Prompts.Ask(apply) != Answer::Yes) {
        return UpdateOutcome::Declined;
    }
    return Apply();
}

bool UpdateFlow::Download(const RemoteVersion& remote) {
    Say(QStringLiteral("Downloading update. Please wait..."));
    // The download goes beside the installer; the old installer and notes
    // stay as they are until the new one has passed every check.
    const QString part = DataPath(kInstaller + QStringLiteral(".part"));
    // A leftover partial file from an earlier run is removed so its bytes are not counted.
    QFile::remove(part);
    const auto progress = [this, &remote](qint64 received) {
        if (OnProgress) {
            OnProgress(received, remote.Size);
        }
    };
    const HttpResponse body = seams_.Http.Download(ServerUrl(QStringLiteral("/kvupdate.exe")), part,
                                                   remote.Size, progress);
    // The size is taken from the file on disk, not from the reply.
    const qint64 received = QFileInfo(part).exists() ? QFileInfo(part).size() : 0;
    auto refuse = [&](int number, const QString& description) {
        QFile::remove(part);
        Fail(number, description);
        return false;
    };
    // An HTTP status other than 200 becomes the error number itself, as in Error 404; a status of
    // 0 passes on to the Ok check.
    if (body.Status != 0 && body.Status != 200) {
        return refuse(
            body.Status,
            QStringLiteral("the server answered status %1 for the update").arg(body.Status));
    }
    if (!body.Ok) {
        if (body.Failure == HttpFailure::TooLarge) {
            return refuse(UpdateWrongSize,
                          QStringLiteral("the update is larger than the %1 bytes announced")
                              .arg(remote.Size));
        }
        return refuse(UpdateTransferFailed,
                      QStringLiteral("the update could not be downloaded (%1)").arg(body.Error));
    }
    // The file must match the announced size exactly; a shorter or longer file is removed.
    if (received != remote.Size) {
        return refuse(UpdateWrongSize,
                      QStringLiteral("the update has %1 bytes, not the %2 bytes announced")
                          .arg(received)
                          .arg(remote.Size));
    }
    const HttpResponse signature = seams_.Http.Get(ServerUrl(QStringLiteral("/kvupdate.sig")));
    if (!signature.Ok || signature.Status != 200 || signature.Body.size() > kMaxSignatureBytes) {
        // The error number is the status when a reply came back with other than 200; otherwise it
        // is UpdateTransferFailed, which also covers an oversized signature.
        return refuse(signature.Ok && signature.Status != 200 ? signature.Status
                                                              : UpdateTransferFailed,
                      QStringLiteral("the update's signature could not be downloaded"));
    }
    QString why;
    // The signature is checked against the downloaded file before it takes the installer's name,
    // so a file that fails never replaces the old installer.
    if (!seams_.Signature.Verify(part, signature.Body, &why)) {
        return refuse(UpdateBadSignature,
                      QStringLiteral("the update's signature check failed: ") + why);
    }
    const QString installer = DataPath(kInstaller);
    // rename() replaces the old installer in one step.
    if (std::rename(QFile::encodeName(part).constData(),
                    QFile::encodeName(installer).constData()) != 0) {
        return refuse(UpdateFileStep, QStringLiteral("the update could not be put in place"));
    }
    // Owner read, write and execute, plus read and execute for group and others; the result is not
    // checked.
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
    // The old notes belong to the old update.
    QFile::remove(DataPath(kNotes));
    Say(QStringLiteral("Download complete."));
    return true;
}

bool UpdateFlow::WaitForKvlToEnd() {
    // Looks at kvl every PollMs until CloseWaitMs have passed. With 30000 and 250 that is up to
    // 120 looks, then one last look after the final pause. Without a Pause function the looks
    // follow one another with no wait.
    for (int waited = 0; waited < settings_.CloseWaitMs; waited += settings_.PollMs) {
        if (!seams_.Kvl.Running()) {
            return true;
        }
        if (seams_.Pause) {
            seams_.Pause(settings_.PollMs);
        }
    }
    return !seams_.Kvl.Running();
}

bool UpdateFlow::CloseKvl() {
    if (!seams_.Kvl.Running()) {
        return true;
    }
    // Asks kvl to close and waits again each time the user picks Retry; any other answer gives up.
    for (;;) {
        Say(QStringLiteral("Waiting for Korvella to close..."));
        seams_.Kvl.RequestClose();
        if (WaitForKvlToEnd()) {
            return true;
        }
        const Message stillRunning{
            QStringLiteral("Korvella is still running, so the update cannot be applied. Close "
                           "Korvella, then click Retry; or click Cancel to apply the update later "
                           "by executing the KVUPDATE.EXE file that is in the program directory."),
            QStringLiteral("Apply Update"),
            MessageIcon::Warning,
            MessageButtons::RetryCancel,
            std::nullopt,
            {}};
        if (seams_.Prompts.Ask(stillRunning) != Answer::Retry) {
            return false;
        }
    }
}

UpdateOutcome UpdateFlow::Apply() {
    // A kvl that is still running keeps the installer from running; the downloaded installer stays
    // for a later run.
    if (!CloseKvl()) {
        Say(QStringLiteral("Update not applied."));
        return UpdateOutcome::Refused;
    }
    Say(QStringLiteral("Applying update. Please wait..."));
    // The installer gets the programs folder and then the data folder as its arguments; an empty
    // result means it could not be run.
    const auto exitCode = seams_.Processes.Run(
        DataPath(kInstaller), {settings_.ProgramsFolder, settings_.DataFolder}, -1);
    UpdateOutcome outcome = UpdateOutcome::Applied;
    if (!exitCode || *exitCode != 0) {
        outcome = Fail(UpdateInstallerFailed,
                       exitCode ? QStringLiteral("the installer ended with code %1; the old "
                                                 "programs were put back")
                                      .arg(*exitCode)
                                : QStringLiteral("the installer could not be run"));
    } else {
        QFile notes(DataPath(kNotes));
        // Notes are read only after a zero exit, as UTF-8 and at most 1 MiB, and only when a
        // ShowNotes callback is set.
        if (notes.open(QIODevice::ReadOnly) && ShowNotes) {
            ShowNotes(QString::fromUtf8(notes.read(1024 * 1024)));
        }
    }
    // Whatever the installer did, kvl comes back; it is no failure when it
    // cannot be started.
    seams_.Processes.Start(QDir(settings_.ProgramsFolder).filePath(QStringLiteral("kvl")),
                           {QStringLiteral("--folder"), settings_.DataFolder});
    // The installer's outcome is returned; whether kvl restarted does not change it.
    return outcome;
}

} // namespace kvl
