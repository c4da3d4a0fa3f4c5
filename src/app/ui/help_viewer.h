#pragma once

#include <QDialog>

class QTextBrowser;

namespace kvl {

// The program's own viewer of its help pages, for a desktop with no web
// browser: links between the pages open in it, links to the web outside.
class HelpViewer : public QDialog {
    Q_OBJECT
public:
    HelpViewer(const QString& pagePath, QWidget* parent = nullptr);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace kvl
