/*
 * Opens a help page from disk in a dialog that deletes itself on close. Its title follows the
 * page's title, and relative links resolve against the page's folder.
 */
#include "app/ui/help_viewer.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kvl {

HelpViewer::HelpViewer(const QString& pagePath, QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmHelp"));
    // Deleted on close, so a caller can show it without modal blocking and without keeping a
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QFileInfo(pagePath).absolutePath()});
    // Connected before setSource, so the first page's title is applied too.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    browser_->setSource(QUrl::fromLocalFile(pagePath));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(640, 480);
}

} // namespace kvl
