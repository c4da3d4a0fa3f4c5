/*
 * Starts child programs from an argument list through QProcess, never a shell. Open first turns
 * its text into an absolute address with OpenableUrl, then hands that address to xdg-open through
 * Start.
 */
#include "platform/process_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kvl {

bool PlainProcessLauncher::Start(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

std::optional<int> PlainProcessLauncher::Run(const QString& program, const QStringList& arguments,
                                             int timeoutMs) {
    QProcess process;
    // The child's output and errors go to this process's own streams instead of being buffered and
    // lost.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        return std::nullopt;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // Killing the child and then waiting reaps it, so no child is left running past the limit.
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process.exitCode();
}

QUrl OpenableUrl(const QString& urlOrPath) {
    // An existing path wins over reading the text as an address.
    return QFileInfo::exists(urlOrPath) ? QUrl::fromLocalFile(urlOrPath)
                                        : QUrl(urlOrPath, QUrl::StrictMode);
}

bool PlainProcessLauncher::Open(const QString& urlOrPath) {
    const QUrl url = OpenableUrl(urlOrPath);
    // A relative address is no document, and must not reach xdg-open as an option.
    return url.isValid() && !url.isRelative() &&
           Start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace kvl
