#pragma once

#include "platform/net_clients.h"
#include "platform/ui/full_screen.h"

#include <QList>
#include <QPair>

#include <functional>
#include <memory>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

class League;
class Session;

using FtpClientFactory = std::function<std::unique_ptr<FtpClient>()>;

// "FTP Upload": the league's export folder on the left, the FTP site's
// folders on the right; the chosen files go up into the chosen folder. Every
// exchange with the site runs on a thread of its own, so the window stays
// responsive; one login serves every listing and transfer until Disconnect.
class FtpUploadScreen : public FullScreen {
    Q_OBJECT
public:
    // What a node of the remote tree stands for.
    enum class NodeKind { Site, Folder, File };
    static constexpr int PathRole = Qt::UserRole;      // the remote path, "/" the root
    static constexpr int KindRole = Qt::UserRole + 1;  // NodeKind
    static constexpr int ImageRole = Qt::UserRole + 2; // "closed", "open" or "leaf"
    static constexpr int SafeRole = Qt::UserRole + 3;  // may be opened or written to

    // `makeClient`: where the screen's FTP client comes from; empty for libcurl's.
    FtpUploadScreen(Session& session, League& league, FtpClientFactory makeClient = {},
                    QWidget* parent = nullptr);
    ~FtpUploadScreen() override;

    void Connect();
    void Disconnect();
    void OpenRemoteFolder(QTreeWidgetItem* item);
    // Lists the files of a local folder and selects those changed since
    // they were last sent.
    void ShowLocalFolder(const QString& folder);
    void Put();

    bool Busy() const { return busy_; }
    bool IsConnected() const { return connected_; }
    QString LocalFolder() const { return localFolder_; }

private:
    using Listing = QPair<QString, QList<FtpEntry>>;

    void BuildControls();
    void ShowExportFolderInTree();
    void RunOffThread(std::function<void()> work, std::function<void()> done);
    void UpdateButtons();
    void SetStatus(const QString& text);
    QString ConnectionText() const;
    // Tells a failure as the site's messages do; for one without its own
    // text, offers to close the connection.
    void ShowFailure(const FtpResult& result, const QString& lastReply);
    void DropConnection();
    QTreeWidgetItem* FindNode(const QString& path) const;
    void FillFolder(QTreeWidgetItem* node, const QList<FtpEntry>& entries);
    void SetFolderOpen(QTreeWidgetItem* node, bool open);
    void NoteSending(const QString& path, int index);

    Session& session_;
    League& league_;
    std::unique_ptr<FtpClient> ftp_;
    QThread* worker_ = nullptr;
    bool busy_ = false;
    bool connected_ = false;
    bool encrypted_ = false;
    QString site_;
    QString localFolder_;

    QLineEdit* siteEdit_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* proxy_;
    QCheckBox* passive_;
    QRadioButton* binary_;
    QRadioButton* text_;
    QFileSystemModel* localModel_;
    QTreeView* localTree_;
    QListWidget* files_;
    QTreeWidget* remote_;
    QPushButton* connect_;
    QPushButton* disconnect_;
    QPushButton* put_;
    QPushButton* all_;
    QPushButton* none_;
    QLabel* status_;
    QProgressBar* progress_;
};

} // namespace kvl
