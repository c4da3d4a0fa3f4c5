/*
 * Command-line entry of the updater: it reads the options, builds the HTTP client, process
 * launcher, kvl channel and signature check, and hands them to an UpdateFlow. With --yes or --no
 * it runs without a window, answers every question by that policy and prints one JSON line with
 * the outcome and any installer notes. Otherwise the flow's questions go through a
 * GuiThreadPrompter to message boxes, and an UpdateWindow drives the check. Start must succeed
 * before either path goes on, since it reads the installed version.
 */
#include "platform/batch_prompter.h"
#include "platform/curl_http_client.h"
#include "platform/process_launcher.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "updater/ui/update_window.h"
#include "updater/update_flow.h"
#include "updater/update_signature.h"

#include "update_public_key.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

// The exit statuses kvlbatch uses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// Returned when the arguments cannot be parsed, after the reason and the usage text go to stderr.
constexpr int kExitUsage = 2;

constexpr const char* kDefaultServer = "https://korvella.net/update";

struct Options {
    QString Folder;
    QString Server = QString::fromLatin1(kDefaultServer);
    QString CaFile;
    int WaitSeconds = 30;
    kvl::BatchAnswerPolicy Answers = kvl::BatchAnswerPolicy::Unset;
};

const char* kUsage =
    "usage: uplinker [--folder DIR] [--yes | --no] [--server https://HOST/PATH]\n"
    "                [--ca-file PEM] [--wait SECONDS]\n"
    "  --folder DIR     the program folder (CurrentVersion.dat), as kvl's --folder\n"
    "  --yes, --no      no window: answer every question so; messages go to stderr\n"
    "  --server URL     where version.dat, kvupdate.exe and kvupdate.sig are (https only)\n"
    "  --ca-file PEM    trust the certificates in PEM in place of the system's\n"
    "  --wait SECONDS   how long Korvella gets to close (30)\n";

// Walks the arguments once, and a later option overrides an earlier one, so "--yes --no" ends with
// No. An option that needs a value but comes last, or any other word, fails with the reason in
// `why`. The server and folder are checked only after the loop, so their place on the command line
// does not matter.
std::optional<Options> ParseArguments(const QStringList& args, QString* why) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--yes") || a == QStringLiteral("--no")) {
            o.Answers = a == QStringLiteral("--yes") ? kvl::BatchAnswerPolicy::Yes
                                                     : kvl::BatchAnswerPolicy::No;
        } else if (a == QStringLiteral("--folder") && hasValue) {
            o.Folder = args[++i];
        } else if (a == QStringLiteral("--server") && hasValue) {
            o.Server = args[++i];
        } else if (a == QStringLiteral("--ca-file") && hasValue) {
            o.CaFile = args[++i];
        } else if (a == QStringLiteral("--wait") && hasValue) {
            bool ok = false;
            o.WaitSeconds = args[++i].toInt(&ok);
            // WaitSeconds becomes milliseconds later; the 3600 cap keeps 3600 * 1000 well inside
            // int.
            if (!ok || o.WaitSeconds < 0 || o.WaitSeconds > 3600) {
                *why = QStringLiteral("--wait takes a number of seconds from 0 to 3600");
                return std::nullopt;
            }
        } else {
            *why = QStringLiteral("unknown or incomplete option ") + a;
            return std::nullopt;
        }
    }
    // An address with an empty host is refused along with non-https and malformed ones.
    const QUrl server(o.Server);
    if (!server.isValid() || server.scheme() != QStringLiteral("https") ||
        server.host().isEmpty()) {
        *why = QStringLiteral("--server must be an https address");
        return std::nullopt;
    }
    o.Folder = kvl::ResolveProgramFolder(o.Folder);
    if (!QFileInfo(o.Folder).isDir()) {
        *why = QStringLiteral("no such folder: ") + o.Folder;
        return std::nullopt;
    }
    o.Folder = QFileInfo(o.Folder).absoluteFilePath();
    return o;
}

// Gives the outcome's word for the JSON line; a value outside the enum gives an empty string.
QString OutcomeName(kvl::UpdateOutcome outcome) {
    switch (outcome) {
    case kvl::UpdateOutcome::Applied:
        return QStringLiteral("applied");
    case kvl::UpdateOutcome::UpToDate:
        return QStringLiteral("up to date");
    case kvl::UpdateOutcome::Declined:
        return QStringLiteral("declined");
    case kvl::UpdateOutcome::Refused:
        return QStringLiteral("refused");
    case kvl::UpdateOutcome::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    // Without a window no display is needed.
    bool headless = false;
    // Scanned from raw argv because the kind of application object must be chosen before Qt parses
    // anything; a --yes or --no anywhere turns the window off.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        headless = headless || a == "--yes" || a == "--no";
    }
    std::unique_ptr<QCoreApplication> app(headless ? new QCoreApplication(argc, argv)
                                                   : new QApplication(argc, argv));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString why;
    const auto options = ParseArguments(QCoreApplication::arguments().mid(1), &why);
    if (!options) {
        err << "uplinker: " << why << '\n' << kUsage;
        return kExitUsage;
    }

    kvl::CurlHttpClient http(30, 64 * 1024);
    http.RequireHttps();
    if (!options->CaFile.isEmpty()) {
        http.TrustCertificates(options->CaFile);
    }
    kvl::SystemProcessLauncher processes;
    kvl::SingleInstanceChannel kvlChannel(kvl::SingleInstance::DefaultName());
    const kvl::Ed25519SignatureCheck signature{QByteArray(kUpdatePublicKey)};

    kvl::UpdateSettings settings;
    settings.Server = QUrl(options->Server);
    settings.DataFolder = options->Folder;
    settings.ProgramsFolder = QCoreApplication::applicationDirPath();
    // With the default 30 seconds the flow gives kvl 30000 ms to close.
    settings.CloseWaitMs = options->WaitSeconds * 1000;
    const auto pause = [](int ms) { QThread::msleep(ulong(ms)); };

    if (headless) {
        // Questions are answered by the --yes/--no policy and written to stderr, which keeps
        // stdout for the JSON line alone.
        kvl::BatchPrompter prompter(options->Answers, err);
        kvl::UpdateFlow flow(settings, {http, processes, kvlChannel, signature, prompter, pause});
        QString notes;
        // Notes are kept for the JSON instead of being shown; the flow sets them only after the
        // installer exits with 0 and leaves its notes file.
        flow.ShowNotes = [&notes](const QString& text) { notes = text; };
        if (!flow.Start()) {
            return kExitFailed;
        }
        const kvl::UpdateOutcome outcome = flow.CheckForUpdate();
        // Example line: {"outcome":"up to date"}, with a "notes" member added when notes came
        // back.
        QJsonObject result{{QStringLiteral("outcome"), OutcomeName(outcome)}};
        if (!notes.isEmpty()) {
            result.insert(QStringLiteral("notes"), notes);
        }
        out << QJsonDocument(result).toJson(QJsonDocument::Compact) << '\n';
        // A declined update counts as success; Refused and Failed give exit status 1.
        const bool ok = outcome == kvl::UpdateOutcome::Applied ||
                        outcome == kvl::UpdateOutcome::UpToDate ||
                        outcome == kvl::UpdateOutcome::Declined;
        return ok ? kExitOk : kExitFailed;
    }

    // Null until the dialog exists, so message boxes from Start have no parent; the lambda reads
    // it by reference at each question.
    QWidget* window = nullptr;
    const QString helpPage = QDir(options->Folder).filePath(QStringLiteral("help/index.html"));
    // Help opens the program folder's help index whatever topic the message names.
    kvl::UpdatePrompter prompter(
        [&window] { return window; },
        [&processes, helpPage](const QString&) { processes.Open(helpPage); });
    // Questions asked from the check's worker thread are carried to the application object's
    // thread here.
    kvl::GuiThreadPrompter guiPrompter(app.get(), prompter);
    kvl::UpdateFlow flow(settings, {http, processes, kvlChannel, signature, guiPrompter, pause});
    if (!flow.Start()) {
        return kExitFailed;
    }
    kvl::UpdateWindow dialog(flow);
    window = &dialog;
    dialog.exec();
    // The window path exits 0 whatever the outcome; only the headless path reports it.
    return kExitOk;
}
