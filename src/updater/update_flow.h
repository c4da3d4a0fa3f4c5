#pragma once

#include "platform/net_clients.h"
#include "platform/process_launcher.h"
#include "platform/prompter.h"
#include "updater/update_signature.h"
#include "updater/version_check.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kvl {

// The running kvl, as the updater reaches it.
class KvlChannel {
public:
    virtual ~KvlChannel() = default;
    // Whether a kvl answers.
    virtual bool Running() = 0;
    // Asks it to close as if its user had closed it; its exit questions may
    // still keep it open.
    virtual void RequestClose() = 0;
};

// kvl's single-instance socket.
class SingleInstanceChannel : public KvlChannel {
public:
    explicit SingleInstanceChannel(QString name) : name_(std::move(name)) {}
    bool Running() override;
    void RequestClose() override;

private:
    QString name_;
};

struct UpdateSettings {
    QUrl Server;             // https; version.dat, kvupdate.exe and kvupdate.sig beneath it
    QString DataFolder;      // the program folder: CurrentVersion.dat, kvupdate.exe, update.txt
    QString ProgramsFolder;  // where kvl's programs live and the installer puts its files
    int CloseWaitMs = 30000; // how long kvl gets to close
    int PollMs = 250;
};

struct UpdateSeams {
    HttpClient& Http;
    ProcessLauncher& Processes;
    KvlChannel& Kvl;
    const SignatureCheck& Signature;
    Prompter& Prompts;
    std::function<void(int ms)> Pause; // waits between looks at kvl
};

enum class UpdateOutcome {
    Applied,  // the installer ran
    UpToDate, // nothing newer
    Declined, // the user answered No
    Refused,  // no version, another year, a folder that cannot be written, kvl stays
    Failed,   // a check or a step failed: "Update Error"
};

// The messages the window shows in its message area.
inline constexpr const char* kUpdateStartMessage =
    "Click on Check For Update button to start process...";
inline constexpr const char* kUpdateHelpTopic = "1000";

// The updater's steps, from start-up to starting kvl again. The window and
// the command line both drive it; it speaks to the world only through its
// seams and the two folders.
class UpdateFlow {
public:
    UpdateFlow(UpdateSettings settings, UpdateSeams seams)
        : settings_(std::move(settings)), seams_(seams) {}

    // The message area's text.
    std::function<void(const QString&)> OnMessage;
    // Bytes received of the expected size.
    std::function<void(qint64 received, qint64 total)> OnProgress;
    // Shows update.txt's text until the user closes it.
    std::function<void(const QString&)> ShowNotes;

    // Reads the installed version; false (after saying so) when it cannot be
    // known and the program closes.
    bool Start();
    UpdateOutcome CheckForUpdate();

private:
    // Fetches and checks the installer and puts it in place; false after
    // saying why not.
    bool Download(const RemoteVersion& remote);
    UpdateOutcome Apply();
    bool CloseKvl();
    bool WaitForKvlToEnd();
    UpdateOutcome Fail(int number, const QString& description);
    void Say(const QString& text);
    QString DataPath(const QString& name) const;
    QUrl ServerUrl(const QString& path) const;

    UpdateSettings settings_;
    UpdateSeams seams_;
    std::optional<VersionNumber> local_;
};

// Error numbers of the "Update Error" message other than HTTP statuses.
enum UpdateErrorNumber {
    UpdateTransferFailed = 1,
    UpdateWrongSize = 2,
    UpdateBadSignature = 3,
    UpdateFileStep = 4,
    UpdateInstallerFailed = 5,
};

} // namespace kvl
