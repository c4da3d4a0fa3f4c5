/*
 * Lets the user pick files from a local folder and send them by FTP into a folder chosen on a tree
 * of the remote site. The constructor fills the login fields from the league's options and points
 * the local tree at the export folder. If a site is set, it connects once the event loop runs.
 * Connect, OpenRemoteFolder, Put and DropConnection each hand their network work to RunOffThread.
 * The worker thread writes into a shared Outcome, and the completion step applies it to the
 * widgets on the GUI thread. busy_ turns every entry point away while one exchange runs. Remote
 * nodes keep their path, kind and safety in item roles, which FindNode uses to find a folder again
 * after a listing.
 */
#include "reports/ui/ftp_upload_screen.h"

#include "league/league.h"
#include "platform/curl_ftp_client.h"
#include "platform/error_report.h"
#include "program/session.h"
#include "program/ui/screen_context.h"
#include "reports/ftp_upload.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace kvl {
namespace {

// The module name given to ErrMsg when the upload records cannot be written.
constexpr const char* kModule = "FTPUpload";

QString Caption(const League& league) {
    // For a league named "Spring" this gives "FTP Upload  (Spring)", with surrounding blanks
    // trimmed from the name.
    return QStringLiteral("FTP Upload  (") + league.Options.LeagueName.trimmed() + u')';
}

// A remote name as the tree shows it: control characters would garble the
// line, so each stands as "?".
QString Shown(const QString& name) {
    QString shown = name;
    for (QChar& ch : shown) {
        // Only C0 control codes and DEL are replaced; every other character, including non-ASCII,
        // passes through unchanged.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) {
            ch = u'?';
        }
    }
    return shown;
}

QString ChildPath(const QString& folder, const QString& name) {
    // Joins without doubling the slash at the root: ("/", "a") gives "/a" and ("/a", "b") gives
    // "/a/b". FindNode matches PathRole values built the same way, so both must keep this form.
    return folder == u"/" ? u'/' + name : folder + u'/' + name;
}

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a button does not become the default button just because it has focus,
    // so Enter in a field presses nothing.
    button->setAutoDefault(false);
    return button;
}

} // namespace

FtpUploadScreen::FtpUploadScreen(Session& session, League& league, FtpClientFactory makeClient,
                                 QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("FTPUpload"), Caption(league), parent),
      session_(session), league_(league),
      ftp_(makeClient ? makeClient() : std::make_unique<CurlFtpClient>()) {
    BuildControls();
    const LeagueOptions& o = league_.Options;
    siteEdit_->setText(o.FtpSite.trimmed());
    user_->setText(o.FtpUserName.trimmed());
    // The password comes from the secret store with the league's options
    // and stays in memory only.
    password_->setText(o.FtpPassword);
    proxy_->setText(o.FtpProxy.trimmed());

    // The local side starts only from an export folder that is set and exists as a directory.
    // Otherwise localFolder_ stays empty and the file list shows nothing.
    const QString exportFolder = o.ExportFolder.trimmed();
    const QString start =
        !exportFolder.isEmpty() && QFileInfo(exportFolder).isDir() ? exportFolder : QString();
    if (!start.isEmpty()) {
        const QString folder = QDir(start).absolutePath();
        // Making the folder current fires currentChanged, which already calls ShowLocalFolder. The
        // explicit call below still sets localFolder_ when the model has no valid index for the
        // folder yet and no signal fires.
        localTree_->setCurrentIndex(localModel_->index(folder));
        ShowExportFolderInTree();
        // The folders are read in the background: the way down to the export
        // folder is opened again as each folder on it has been read.
        connect(localModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
            // A plain prefix test on the path. For example, loading "/home" while localFolder_ is
            // "/home/u/export" opens the tree down to the export folder again.
            if (localFolder_.startsWith(path)) {
                ShowExportFolderInTree();
            }
        });
        ShowLocalFolder(folder);
    }
    // Until a login succeeds, the status reads "Not connected".
    SetStatus(ConnectionText());
    UpdateButtons();
    if (!siteEdit_->text().isEmpty()) {
        // The automatic login runs from the event loop after the constructor has returned. It is
        // skipped if a connection or other work has started by then.
        QTimer::singleShot(110, this, [this] {
            if (!connected_ && !busy_) {
                Connect();
            }
        });
    }
}

FtpUploadScreen::~FtpUploadScreen() {
    // The client may be in the middle of a transfer: let it end before the
    // client goes.
    if (worker_) {
        // The worker's lambda holds a raw pointer to ftp_. Waiting here keeps the client alive
        // until that thread has returned.
        worker_->wait();
    }
}

void FtpUploadScreen::BuildControls() {
    siteEdit_ = Field(this, "txtFTPSite");
    user_ = Field(this, "txtFTPUserName");
    password_ = Field(this, "txtFTPPassword");
    password_->setEchoMode(QLineEdit::Password);
    proxy_ = Field(this, "txtFTPProxy");
    passive_ = new QCheckBox(QStringLiteral("Passive"), this);
    passive_->setObjectName(QStringLiteral("chkPassive"));
    // Passive mode and binary transfer are the defaults. Connect reads the passive box, and Put
    // reads only whether Text is checked.
    passive_->setChecked(true);
    binary_ = new QRadioButton(QStringLiteral("Binary"), this);
    binary_->setObjectName(QStringLiteral("optTransferType0"));
    binary_->setChecked(true);
    text_ = new QRadioButton(QStringLiteral("Text"), this);
    text_->setObjectName(QStringLiteral("optTransferType1"));

    auto* login = new QGridLayout;
    login->addWidget(new QLabel(QStringLiteral("FTP Site:"), this), 0, 0);
    login->addWidget(siteEdit_, 0, 1);
    login->addWidget(new QLabel(QStringLiteral("User Name:"), this), 0, 2);
    login->addWidget(user_, 0, 3);
    login->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    login->addWidget(password_, 1, 1);
    login->addWidget(new QLabel(QStringLiteral("Proxy:"), this), 1, 2);
    login->addWidget(proxy_, 1, 3);
    auto* type = new QGroupBox(QStringLiteral("Transfer Type"), this);
    auto* typeRow = new QHBoxLayout(type);
    typeRow->addWidget(binary_);
    typeRow->addWidget(text_);
    login->addWidget(passive_, 0, 4);
    login->addWidget(type, 1, 4);
    Body()->addLayout(login);

    localModel_ = new QFileSystemModel(this);
    // The tree shows directories and drives only; the files of the chosen folder appear in the
    // list below it.
    localModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    localModel_->setRootPath(QDir::rootPath());
    localTree_ = new QTreeView(this);
    localTree_->setObjectName(QStringLiteral("dirLocal"));
    localTree_->setModel(localModel_);
    // Only the name column stays visible; size, type and date are hidden.
    for (int column = 1; column < localModel_->columnCount(); ++column) {
        localTree_->hideColumn(column);
    }
    localTree_->header()->hide();
    connect(localTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) {
                    ShowLocalFolder(localModel_->filePath(index));
                }
            });
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("lstFiles"));
    // Selection is what marks a file for sending: Put collects the selected rows and
    // ShowLocalFolder preselects the changed ones.
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ApplyListAppearance(files_);
    all_ = Button(this, QStringLiteral("&All"), "cmdAll");
    none_ = Button(this, QStringLiteral("&None"), "cmdNone");
    connect(all_, &QPushButton::clicked, files_, &QListWidget::selectAll);
    connect(none_, &QPushButton::clicked, files_, &QListWidget::clearSelection);

    auto* local = new QGroupBox(QStringLiteral("Local"), this);
    auto* localColumn = new QVBoxLayout(local);
    localColumn->addWidget(localTree_, 1);
    localColumn->addWidget(files_, 1);
    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(all_);
    selectRow->addWidget(none_);
    selectRow->addStretch();
    localColumn->addLayout(selectRow);

    remote_ = new QTreeWidget(this);
    remote_->setObjectName(QStringLiteral("tvwRemote"));
    remote_->setHeaderHidden(true);
    connect(remote_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenRemoteFolder(item); });
    auto* remote = new QGroupBox(QStringLiteral("Remote"), this);
    auto* remoteColumn = new QVBoxLayout(remote);
    remoteColumn->addWidget(remote_);

    auto* trees = new QHBoxLayout;
    trees->addWidget(local, 1);
    trees->addWidget(remote, 1);
    Body()->addLayout(trees, 1);

    connect_ = Button(this, QStringLiteral("&Connect"), "cmdConnect");
    disconnect_ = Button(this, QStringLiteral("&Disconnect"), "cmdDisconnect");
    put_ = Button(this, QStringLiteral("&Upload"), "cmdPut");
    auto* close = Button(this, QStringLiteral("C&lose"), "cmdClose");
    connect(connect_, &QPushButton::clicked, this, &FtpUploadScreen::Connect);
    connect(disconnect_, &QPushButton::clicked, this, &FtpUploadScreen::Disconnect);
    connect(put_, &QPushButton::clicked, this, &FtpUploadScreen::Put);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(connect_);
    buttons->addWidget(disconnect_);
    buttons->addWidget(put_);
    buttons->addStretch();
    buttons->addWidget(close);
    Body()->addLayout(buttons);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prgUpload"));
    // A range of 0..1 at 0 shows an empty bar until Put sets the range to the number of files.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(progress_);
    Body()->addLayout(statusRow);

    SetHelpText(siteEdit_, QStringLiteral("The FTP site: a host name, or host:port."));
    SetHelpText(files_, QStringLiteral("The files to send; those changed since they were last "
                                       "sent are selected."));
    SetHelpText(remote_, QStringLiteral("Double-click a folder to open it; files go into the "
                                        "selected folder."));
}

// Expands every ancestor of localFolder_ but not the folder itself, then centres it in view.
void FtpUploadScreen::ShowExportFolderInTree() {
    const QModelIndex index = localModel_->index(localFolder_);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
        localTree_->expand(up);
    }
    localTree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// busy_ is set and the controls are disabled before the thread starts, so no second exchange can
// begin. The finished signal is delivered to this object's thread, so the handler runs on the GUI
// thread. It clears busy_ before calling done, because done may call DropConnection or
// ShowFailure, and those refuse while busy. UpdateButtons then runs last, so the buttons reflect
// whatever done changed.
void FtpUploadScreen::RunOffThread(std::function<void()> work, std::function<void()> done) {
    busy_ = true;
    UpdateButtons();
    // The thread is a child of the screen, and deleteLater frees it after it finishes.
    QThread* thread = QThread::create(std::move(work));
    thread->setParent(this);
    worker_ = thread;
    connect(thread, &QThread::finished, this, [this, thread, done = std::move(done)] {
        thread->deleteLater();
        worker_ = nullptr;
        busy_ = false;
        done();
        UpdateButtons();
    });
    thread->start();
}

void FtpUploadScreen::UpdateButtons() {
    connect_->setEnabled(!busy_ && !connected_);
    disconnect_->setEnabled(!busy_ && connected_);
    // Upload stays enabled while disconnected; Put then asks the user to connect first.
    put_->setEnabled(!busy_);
    for (QWidget* w :
         std::initializer_list<QWidget*>{siteEdit_, user_, password_, proxy_, passive_}) {
        // The login fields are locked while connected, so they always describe the live session.
        w->setEnabled(!busy_ && !connected_);
    }
    remote_->setEnabled(!busy_);
    localTree_->setEnabled(!busy_);
}

void FtpUploadScreen::SetStatus(const QString& text) {
    status_->setText(text);
}

QString FtpUploadScreen::ConnectionText() const {
    if (!connected_) {
        return QStringLiteral("Not connected");
    }
    // For site_ "host:2121" this gives "Connected to host:2121 (not encrypted)". site_ is the
    // trimmed site text from the last Connect.
    return QStringLiteral("Connected to ") + site_ +
           (encrypted_ ? QStringLiteral(" (encrypted)") : QStringLiteral(" (not encrypted)"));
}

void FtpUploadScreen::ShowFailure(const FtpResult& result, const QString& lastReply) {
    const QString text = FtpFailureText(result, lastReply);
    const QString title = session_.MessageTitle;
    // These three codes only get a warning. Any other failure asks whether to close, and a yes
    // goes through DropConnection.
    if (result.Code == FtpSiteUnavailable || result.Code == FtpLoginRefused ||
        result.Code == FtpServerError) {
        Prompts().Show(text, title, MessageIcon::Warning);
        return;
    }
    if (Prompts().Confirm(text + u'\n' + QStringLiteral("Close Connection and Session?"), title)) {
        DropConnection();
    }
}

void FtpUploadScreen::DropConnection() {
    // Does nothing while another exchange runs or when already disconnected.
    if (busy_ || !connected_) {
        return;
    }
    // Closing says goodbye to the server, which may be slow to answer.
    FtpClient* ftp = ftp_.get();
    // The connection state, tree and status are reset in the completion step whatever Close
    // returns.
    RunOffThread([ftp] { ftp->Close(); },
                 [this] {
                     connected_ = false;
                     encrypted_ = false;
                     remote_->clear();
                     SetStatus(ConnectionText());
                 });
}

void FtpUploadScreen::Connect() {
    if (busy_ || connected_) {
        return;
    }
    const QString title = session_.MessageTitle;
    // Site and user name are required; an empty password is passed on as it is, and it is never
    // trimmed.
    if (siteEdit_->text().trimmed().isEmpty()) {
        Prompts().Show(QStringLiteral("Please enter a FTP site name!"), title);
        siteEdit_->setFocus();
        return;
    }
    if (user_->text().trimmed().isEmpty()) {
        Prompts().Show(QStringLiteral("Please enter a user name!"), title);
        user_->setFocus();
        return;
    }
    FtpLogin login;
    login.Site = siteEdit_->text().trimmed();
    login.User = user_->text().trimmed();
    login.Password = password_->text();
    login.Proxy = proxy_->text().trimmed();
    login.Passive = passive_->isChecked();
    // A startup folder of "/leagues/spring/" becomes the segments "leagues" and "spring"; empty
    // parts are skipped.
    const QStringList startPath =
        league_.Options.FtpStartupFolder.trimmed().split(u'/', Qt::SkipEmptyParts);

    // Shared by the worker and the completion step through a shared_ptr. The worker writes it, and
    // the completion step reads it only after the thread has finished.
    struct Outcome {
        FtpResult Result;
        QString Reply;
        bool Connected = false;
        bool Encrypted = false;
        QList<Listing> Listings; // the root first, then the folders opened
    };
    auto out = std::make_shared<Outcome>();
    SetStatus(QStringLiteral("Connecting to ") + login.Site);
    FtpClient* ftp = ftp_.get();
    RunOffThread(
        [ftp, login, startPath, out] {
            out->Result = ftp->Connect(login);
            // Connected and Encrypted are read even after a failed Connect, so the screen follows
            // the client's own state.
            out->Connected = ftp->Connected();
            out->Encrypted = ftp->Encrypted();
            if (!out->Result.Ok) {
                out->Reply = ftp->LastReply();
                return;
            }
            QList<FtpEntry> root;
            out->Result = ftp->List(QStringLiteral("/"), root);
            if (!out->Result.Ok) {
                out->Reply = ftp->LastReply();
                return;
            }
            // The root listing comes first, and each later listing is a child of the one before
            // it; the tree is filled in this order.
            out->Listings << Listing{QStringLiteral("/"), root};
            // The league's own folder is opened down its path as far as the
            // site has it.
            QString path = QStringLiteral("/");
            for (const QString& segment : startPath) {
                const QList<FtpEntry>& last = out->Listings.last().second;
                // A segment is followed only if the previous listing holds a folder with exactly
                // that name (case-sensitive) that SafeRemoteName accepts. With segments "a", "b"
                // and a root that holds folder "a" but no "b" inside it, the listings are "/" and
                // "/a".
                const bool present = std::any_of(last.begin(), last.end(), [&](const FtpEntry& e) {
                    return e.Folder && e.Name == segment;
                });
                if (!present || !SafeRemoteName(segment)) {
                    break;
                }
                path = ChildPath(path, segment);
                QList<FtpEntry> entries;
                // A failed step ends the descent silently. Result still holds the successful root
                // listing, so no failure is shown.
                if (!ftp->ChangeFolder(path).Ok || !ftp->List(path, entries).Ok) {
                    break;
                }
                out->Listings << Listing{path, entries};
            }
        },
        [this, out, login] {
            connected_ = out->Connected;
            encrypted_ = out->Encrypted;
            site_ = login.Site;
            // The tree is rebuilt only when connected. The root node stands for "/", is of kind
            // Site and counts as safe for uploads.
            if (connected_) {
                remote_->clear();
                auto* root = new QTreeWidgetItem(remote_, QStringList{login.Site});
                root->setData(0, PathRole, QStringLiteral("/"));
                root->setData(0, KindRole, int(NodeKind::Site));
                root->setData(0, SafeRole, true);
                SetFolderOpen(root, false);
                root->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
                QTreeWidgetItem* last = root;
                for (const Listing& listing : out->Listings) {
                    // Each FindNode finds the node that the previous FillFolder created. The
                    // deepest folder reached becomes current, so Put targets it unless the user
                    // picks another.
                    if (QTreeWidgetItem* node = FindNode(listing.first)) {
                        FillFolder(node, listing.second);
                        last = node;
                    }
                }
                remote_->setCurrentItem(last);
            }
            SetStatus(ConnectionText());
            UpdateButtons();
            // Failures are shown after the buttons are updated, so a close offered by ShowFailure
            // can run at once.
            if (!out->Result.Ok) {
                ShowFailure(out->Result, out->Reply);
                return;
            }
            // Re-reads the local list, which selects the changed files again.
            ShowLocalFolder(localFolder_);
        });
}

void FtpUploadScreen::Disconnect() {
    DropConnection();
}

// Walks down from the single top-level node, one path segment at a time. At each step it takes the
// child whose PathRole equals ChildPath of the parent's path and the segment, skipping files. For
// "/a/b" it goes from "/" to "/a" to "/a/b", and "/" alone returns the root. It returns null when
// the tree is empty or a segment has no match. Unsafe nodes carry an empty path and are never
// matched.
QTreeWidgetItem* FtpUploadScreen::FindNode(const QString& path) const {
    QTreeWidgetItem* node = remote_->topLevelItem(0);
    if (!node) {
        return nullptr;
    }
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            QTreeWidgetItem* child = node->child(i);
            if (child->data(0, PathRole).toString() ==
                    ChildPath(node->data(0, PathRole).toString(), segment) &&
                child->data(0, KindRole).toInt() != int(NodeKind::File)) {
                next = child;
            }
        }
        if (!next) {
            return nullptr;
        }
        node = next;
    }
    return node;
}

void FtpUploadScreen::SetFolderOpen(QTreeWidgetItem* node, bool open) {
    // The image name is set for every kind, but only Folder nodes change icon; the site node keeps
    // its drive icon.
    node->setData(0, ImageRole, open ? QStringLiteral("open") : QStringLiteral("closed"));
    if (node->data(0, KindRole).toInt() == int(NodeKind::Folder)) {
        node->setIcon(
            0, style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    }
}

void FtpUploadScreen::FillFolder(QTreeWidgetItem* node, const QList<FtpEntry>& entries) {
    // The old children are deleted first, so listing a folder again replaces its contents instead
    // of adding to them.
    qDeleteAll(node->takeChildren());
    const QString folder = node->data(0, PathRole).toString();
    QList<FtpEntry> sorted = entries;
    // Folders first, each kind by name.
    std::stable_sort(sorted.begin(), sorted.end(), [](const FtpEntry& a, const FtpEntry& b) {
        if (a.Folder != b.Folder) {
            // Folders sort before files; within each kind, names are compared without regard to
            // case. The stable sort keeps names that compare equal in listing order.
            return a.Folder;
        }
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    for (const FtpEntry& e : sorted) {
        auto* child = new QTreeWidgetItem(node, QStringList{Shown(e.Name)});
        // The shown text has control characters replaced, but the path and the safety test use the
        // raw name.
        const bool safe = SafeRemoteName(e.Name);
        // A name that could lead elsewhere keeps no path, so nothing opens it.
        child->setData(0, PathRole, safe ? ChildPath(folder, e.Name) : QString());
        child->setData(0, SafeRole, safe);
        if (e.Folder) {
            child->setData(0, KindRole, int(NodeKind::Folder));
            SetFolderOpen(child, false);
        } else {
            child->setData(0, KindRole, int(NodeKind::File));
            child->setData(0, ImageRole, QStringLiteral("leaf"));
            child->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        }
    }
    // The listed node is marked open and expanded; the new child folders stay closed until they
    // are listed.
    SetFolderOpen(node, true);
    node->setExpanded(true);
}

void FtpUploadScreen::OpenRemoteFolder(QTreeWidgetItem* item) {
    if (busy_) {
        return;
    }
    const QString title = session_.MessageTitle;
    if (!connected_) {
        Prompts().Show(QStringLiteral("Please connect to FTP site first!"), title);
        return;
    }
    if (!item) {
        Prompts().Show(QStringLiteral("No selection to enumerate!"), title);
        return;
    }
    // Files are ignored without a message; only the site and folders can be listed.
    if (item->data(0, KindRole).toInt() == int(NodeKind::File)) {
        return;
    }
    if (!item->data(0, SafeRole).toBool()) {
        SetStatus(QStringLiteral("The folder \"") + item->text(0) +
                  QStringLiteral("\" has a name that is not opened."));
        return;
    }
    const QString path = item->data(0, PathRole).toString();
    struct Outcome {
        FtpResult Result;
        QString Reply;
        QList<FtpEntry> Entries;
    };
    auto out = std::make_shared<Outcome>();
    FtpClient* ftp = ftp_.get();
    RunOffThread(
        [ftp, path, out] {
            // Listing happens only after the change of folder succeeds. The last reply is kept in
            // either case for ShowFailure.
            out->Result = ftp->ChangeFolder(path);
            if (out->Result.Ok) {
                out->Result = ftp->List(path, out->Entries);
            }
            out->Reply = ftp->LastReply();
        },
        [this, path, out] {
            if (!out->Result.Ok) {
                ShowFailure(out->Result, out->Reply);
                return;
            }
            // The node is found again by path rather than through the worker. If it no longer
            // exists, the listing is dropped.
            if (QTreeWidgetItem* node = FindNode(path)) {
                FillFolder(node, out->Entries);
                remote_->setCurrentItem(node);
            }
        });
}

void FtpUploadScreen::ShowLocalFolder(const QString& folder) {
    files_->clear();
    // The folder is recorded even when it is empty, and the list is cleared before anything else.
    localFolder_ = folder;
    if (folder.isEmpty()) {
        return;
    }
    const QDir dir(folder);
    // Files are compared against the upload records kept in the league's folder. Each row stores
    // its absolute path, which Put sends and ChangedFiles matches.
    const QStringList changed = ChangedFiles(folder, ReadUploadRecords(league_.FolderPath()));
    // Only plain files are listed, sorted by name.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        auto* item = new QListWidgetItem(info.fileName(), files_);
        item->setData(Qt::UserRole, info.absoluteFilePath());
        item->setSelected(changed.contains(info.absoluteFilePath()));
    }
}

void FtpUploadScreen::NoteSending(const QString& path, int index) {
    SetStatus(QStringLiteral("Now uploading file: ") + path);
    // index counts the files started before this one, so the third file sets the bar to 2.
    progress_->setValue(index);
}

void FtpUploadScreen::Put() {
    if (busy_) {
        return;
    }
    const QString title = session_.MessageTitle;
    if (!connected_) {
        Prompts().Show(QStringLiteral("Please connect to an ftp site and select a destination "
                                      "folder."),
                       QStringLiteral("FTP Upload"));
        return;
    }
    QTreeWidgetItem* target = remote_->currentItem();
    // The target must be the site or a folder whose name passed SafeRemoteName; a file node or a
    // node with a blocked name is refused.
    if (!target || target->data(0, KindRole).toInt() == int(NodeKind::File) ||
        !target->data(0, SafeRole).toBool()) {
        Prompts().Show(QStringLiteral("Please select a remote directory to upload to!"), title);
        return;
    }
    QStringList paths;
    // Paths are taken in list order, which is the order UploadFiles receives them.
    for (int i = 0; i < files_->count(); ++i) {
        if (files_->item(i)->isSelected()) {
            paths << files_->item(i)->data(Qt::UserRole).toString();
        }
    }
    if (paths.isEmpty()) {
        Prompts().Show(QStringLiteral("Please select one or more local files to upload!"), title);
        return;
    }
    const QString remoteFolder = target->data(0, PathRole).toString();
    const bool text = text_->isChecked();
    const QString leagueFolder = league_.FolderPath();
    struct Outcome {
        FtpResult Moved;
        UploadRun Run;
        QString Reply;
        bool Listed = false;
        QList<FtpEntry> Entries;
    };
    auto out = std::make_shared<Outcome>();
    // One step per file, so the bar ends at the number of files that arrived.
    progress_->setRange(0, int(paths.size()));
    progress_->setValue(0);
    FtpClient* ftp = ftp_.get();
    RunOffThread(
        [this, ftp, remoteFolder, paths, text, leagueFolder, out] {
            out->Moved = ftp->ChangeFolder(remoteFolder);
            if (!out->Moved.Ok) {
                out->Reply = ftp->LastReply();
                return;
            }
            int sent = 0;
            // The callback runs on the worker thread once per file. sent lives on the worker's
            // stack and only that thread touches it. Each update is posted to the GUI thread as a
            // queued call with the path and index copied.
            out->Run =
                UploadFiles(*ftp, leagueFolder, paths, text, [this, &sent](const QString& p) {
                    const int index = sent++;
                    QMetaObject::invokeMethod(
                        this, [this, p, index] { NoteSending(p, index); }, Qt::QueuedConnection);
                });
            out->Reply = ftp->LastReply();
            // The folder is listed again so the tree shows the new files; if this listing fails,
            // only the refresh is skipped.
            out->Listed = ftp->List(remoteFolder, out->Entries).Ok;
        },
        [this, remoteFolder, out, paths] {
            // When the change of folder failed, nothing was sent and no listing was made.
            if (!out->Moved.Ok) {
                SetStatus(ConnectionText());
                ShowFailure(out->Moved, out->Reply);
                return;
            }
            // arrived counts the entries whose upload succeeded.
            const auto arrived = std::count_if(out->Run.Files.begin(), out->Run.Files.end(),
                                               [](const FileUpload& f) { return f.Ok; });
            progress_->setValue(int(arrived));
            if (out->Listed) {
                if (QTreeWidgetItem* node = FindNode(remoteFolder)) {
                    FillFolder(node, out->Entries);
                }
            }
            // A failure to write the upload records is reported as an error, and the status and
            // tree are still updated.
            if (!out->Run.RecordError.isEmpty()) {
                ErrMsg(session_.Errors(), QString::fromLatin1(kModule), ErrPermissionDenied,
                       QStringLiteral("FTPFILES.DAT could not be written: ") +
                           out->Run.RecordError);
            }
            // Only a file that was attempted and failed counts; entries never attempted are not
            // failures.
            const auto failed =
                std::find_if(out->Run.Files.begin(), out->Run.Files.end(),
                             [](const FileUpload& f) { return f.Attempted && !f.Ok; });
            if (failed != out->Run.Files.end()) {
                // With three files where only the first arrived, this reads "Upload of <path>
                // failed; 1 of 3 file(s) sent."
                SetStatus(QStringLiteral("Upload of ") + failed->Path +
                          QStringLiteral(" failed; %1 of %2 file(s) sent.")
                              .arg(arrived)
                              .arg(paths.size()));
            } else if (out->Run.Ok) {
                SetStatus(QStringLiteral("%1 file(s) sent to %2. ").arg(arrived).arg(remoteFolder) +
                          ConnectionText());
            } else {
                SetStatus(ConnectionText());
            }
            // The list is rebuilt after clearing the selection, so files still changed since their
            // last recorded send are selected again.
            files_->clearSelection();
            ShowLocalFolder(localFolder_);
            if (failed != out->Run.Files.end()) {
                // The failure dialog comes last, after the tree, status and list are up to date.
                ShowFailure(failed->Result, out->Reply);
            }
        });
}

} // namespace kvl
