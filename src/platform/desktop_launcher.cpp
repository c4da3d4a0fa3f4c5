/*
 * Hands a URL or path to the desktop's default handler; false when invalid or refused.
 */
#include "platform/process_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace kvl {

bool SystemProcessLauncher::Open(const QString& urlOrPath) {
    const QUrl url = OpenableUrl(urlOrPath);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace kvl
