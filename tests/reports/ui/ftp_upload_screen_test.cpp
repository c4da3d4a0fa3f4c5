/*
 * Runs the FTP upload screen against an FtpTestServer that serves a root folder, checks one user
 * name and password, and keeps a log. UploadFixture opens a fresh league whose options name that
 * server, the user, the password and a startup folder. It fills the export folder with three files
 * and records one of them as already sent with its current time. The screen connects by itself
 * when shown, and connecting, listing and sending finish later. So each step waits with QTRY on
 * IsConnected and Busy. The tests cover a full connect, list and send over one login, refused and
 * missing logins, a transfer cut mid-file, and an encrypted session.
 */
#include "reports/ui/ftp_upload_screen.h"

#include "league/league.h"
#include "platform/curl_ftp_client.h"
#include "reports/ftp_upload.h"
#include "support/ftp_test_server.h"
#include "support/league_fixture.h"
#include "support/ui/screen_harness.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

namespace kvl::test {

namespace {

const QString kUser = QStringLiteral("owner");
const QString kPassword = QStringLiteral("s3cret-Pa55");
// The caption the screen shows for the league named "Sharks" below: "FTP Upload", two spaces, then
// the name in parentheses.
const QString kCaption = QStringLiteral("FTP Upload  (Sharks)");

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing upload never equals non-empty
    // expected bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds 4096 bytes where each run of 256 is a permutation of all byte values, since 7 and 256
// share no factor, then adds a line break and control bytes. A text-mode transfer would rewrite
// the line endings, so byte-equal copies on the server show the file went as binary.
QByteArray Binary() {
    QByteArray b;
    for (int i = 0; i < 4096; ++i) {
        b.append(char(i * 7 % 256));
    }
    return b + "\r\n\x1a\0end";
}

// An open league whose options name the site and an export folder with a
// few files, one of them already sent as it is.
struct UploadFixture {
    // Each step is joined with &&, so after the first failure the later writes are skipped and ok
    // stays false. Only 001-lineup.html is recorded, with its present modification time. It
    // therefore counts as unchanged, while 001-team01.html and logo.bin count as still to send.
    explicit UploadFixture(const QString& site, const QString& password = kPassword) {
        ok = OpenFreshLeague(t, league) && QDir(t.Folder()).mkpath(QStringLiteral("html"));
        LeagueOptions& o = league.Options;
        o.LeagueName = QStringLiteral("Sharks");
        o.ExportFolder = t.PathOf(QStringLiteral("html"));
        o.FtpSite = site;
        o.FtpUserName = kUser;
        // As the league's opening read it from the secret store.
        o.FtpPassword = password;
        o.FtpStartupFolder = QStringLiteral("site/web");
        ok = ok && WriteBytes(Local(QStringLiteral("001-team01.html")), "<!DOCTYPE html>\n") &&
             WriteBytes(Local(QStringLiteral("001-lineup.html")), "<!DOCTYPE html>\nlinks") &&
             WriteBytes(Local(QStringLiteral("logo.bin")), Binary()) &&
             WriteUploadRecords(
                 league.FolderPath(),
                 {{Local(QStringLiteral("001-lineup.html")),
                   QFileInfo(Local(QStringLiteral("001-lineup.html"))).lastModified()}});
    }
    // Full path of a file in the export folder html/ under the session folder.
    QString Local(const QString& name) const { return t.PathOf(QStringLiteral("html/") + name); }

    TestSession t;
    League league{t.session()};
    // Each test checks this before relying on the league or the files.
    bool ok = false;
};

// Names of the selected items in list order.
QStringList SelectedFiles(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            names << list->item(i)->text();
        }
    }
    return names;
}

// First direct child whose column-0 text matches. Returns null for a null node or when nothing
// matches, so lookups can be chained safely in checks.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == text) {
            return node->child(i);
        }
    }
    return nullptr;
}

// Gives "name/image" for each child, where the image comes from ImageRole, such as open, closed or
// leaf. One comparison thus checks both the listing and how each node is drawn.
QStringList Children(QTreeWidgetItem* node) {
    QStringList names;
    for (int i = 0; node && i < node->childCount(); ++i) {
        names << node->child(i)->text(0) + u'/' +
                     node->child(i)->data(0, FtpUploadScreen::ImageRole).toString();
    }
    return names;
}

// Clicks the item's centre with a real mouse event, so the modifiers drive ExtendedSelection the
// way a user would. Ctrl adds to the selection and no modifier replaces it.
void ClickItem(QListWidget* list, const QString& text, Qt::KeyboardModifiers modifiers) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(found.size() == 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(found[0]).center());
}

// Scrolls first because a row out of view has no usable rectangle. The single click before the
// double click makes the node current, as a user's press sequence would.
void DoubleClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// libcurl's client trusting the test's own certificate.
class TrustingFtpClient : public CurlFtpClient {
public:
    explicit TrustingFtpClient(QString certificate) : certificate_(std::move(certificate)) {}
    FtpResult Connect(const FtpLogin& login) override {
        FtpLogin trusted = login;
        trusted.TrustedCertificates = certificate_;
        return CurlFtpClient::Connect(trusted);
    }

private:
    QString certificate_;
};

} // namespace

class FtpUploadScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Walks the whole screen over one server session: fields filled from the league options, the
    // remote tree opened at the startup folder, file selection, upload, refreshed listing and
    // upload records, the three Put refusals, and disconnect.
    void connectsListsAndSendsTheChosenFilesOnOneLogin() {
        FtpTestServer server(kUser, kPassword);
        QVERIFY(server.Port() > 0);
        QVERIFY(QDir(server.Root()).mkpath(QStringLiteral("site/web")));
        // A name with a control character is shown, never opened.
        QVERIFY(QDir(server.Root()).mkpath(QStringLiteral("odd\x01name/inside")));
        QVERIFY(WriteBytes(server.Root() + QStringLiteral("/site/readme.txt"), "hi"));
        UploadFixture f(server.Site());
        QVERIFY(f.ok);

        FtpUploadScreen screen(f.t.session(), f.league);
        screen.show();
        QCOMPARE(screen.objectName(), QStringLiteral("FTPUpload"));
        QCOMPARE(screen.windowTitle(), kCaption);
        auto* password = Control<QLineEdit>(&screen, QStringLiteral("txtFTPPassword"));
        QVERIFY(password);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->text(), kPassword);
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtFTPSite"))->text(), server.Site());
        QCOMPARE(Control<QLineEdit>(&screen, QStringLiteral("txtFTPUserName"))->text(), kUser);
        QVERIFY(Control<QLineEdit>(&screen, QStringLiteral("txtFTPProxy")));
        QVERIFY(Control<QCheckBox>(&screen, QStringLiteral("chkPassive"))->isChecked());
        QVERIFY(Control<QRadioButton>(&screen, QStringLiteral("optTransferType0"))->isChecked());
        QVERIFY(!Control<QRadioButton>(&screen, QStringLiteral("optTransferType1"))->isChecked());
        auto* files = Control<QListWidget>(&screen, QStringLiteral("lstFiles"));
        QVERIFY(files);
        QCOMPARE(files->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The files changed since they were sent (here: never sent) are chosen.
        QCOMPARE(SelectedFiles(files),
                 (QStringList{QStringLiteral("001-team01.html"), QStringLiteral("logo.bin")}));

        // It connects by itself and opens the league's folder.
        QTRY_VERIFY_WITH_TIMEOUT(screen.IsConnected() && !screen.Busy(), 20000);
        auto* connect = Control<QPushButton>(&screen, QStringLiteral("cmdConnect"));
        auto* disconnect = Control<QPushButton>(&screen, QStringLiteral("cmdDisconnect"));
        QVERIFY(!connect->isEnabled());
        QVERIFY(disconnect->isEnabled());
        auto* status = Control<QLabel>(&screen, QStringLiteral("lblStatus"));
        QCOMPARE(status->text(), QStringLiteral("Connected to ") + server.Site() +
                                     QStringLiteral(" (not encrypted)"));
        auto* remote = Control<QTreeWidget>(&screen, QStringLiteral("tvwRemote"));
        QVERIFY(remote);
        QTreeWidgetItem* root = remote->topLevelItem(0);
        QVERIFY(root);
        QCOMPARE(root->text(0), server.Site());
        // The control character is shown as '?' and that node stays closed. site is open because
        // the path to site/web was expanded.
        QCOMPARE(Children(root),
                 (QStringList{QStringLiteral("odd?name/closed"), QStringLiteral("site/open")}));
        QTreeWidgetItem* site = Child(root, QStringLiteral("site"));
        // Directories come before files: web is listed ahead of readme.txt even though it sorts
        // after it by name.
        QCOMPARE(Children(site),
                 (QStringList{QStringLiteral("web/open"), QStringLiteral("readme.txt/leaf")}));
        QTreeWidgetItem* web = Child(site, QStringLiteral("web"));
        // The startup folder site/web from the options becomes the current node, which is where
        // Put sends files.
        QCOMPARE(remote->currentItem(), web);

        QTreeWidgetItem* odd = Child(root, QStringLiteral("odd?name"));
        // Double-clicking the control-character folder starts no listing: the screen is not busy,
        // and the node stays closed with no children.
        DoubleClickNode(remote, odd);
        QVERIFY(!screen.Busy());
        QCOMPARE(odd->childCount(), 0);
        QCOMPARE(odd->data(0, FtpUploadScreen::ImageRole).toString(), QStringLiteral("closed"));

        // All, None, then a choice of two.
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdAll")), Qt::LeftButton);
        QCOMPARE(SelectedFiles(files).size(), 3);
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdNone")), Qt::LeftButton);
        QVERIFY(SelectedFiles(files).isEmpty());
        ClickItem(files, QStringLiteral("001-lineup.html"), Qt::NoModifier);
        // Ctrl adds logo.bin to the single click's selection, so the two files are chosen without
        // 001-team01.html.
        ClickItem(files, QStringLiteral("logo.bin"), Qt::ControlModifier);
        QCOMPARE(SelectedFiles(files),
                 (QStringList{QStringLiteral("001-lineup.html"), QStringLiteral("logo.bin")}));

        // Double-clicking web lists it again and leaves it current, so the upload target stays
        // site/web.
        DoubleClickNode(remote, web);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.Busy(), 20000);
        QCOMPARE(remote->currentItem(), web);
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdPut")), Qt::LeftButton);
        // Busy is set as soon as Put is clicked, before any byte reaches the server.
        QVERIFY(screen.Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!screen.Busy(), 30000);
        const QString arrived = server.Root() + QStringLiteral("/site/web/");
        QCOMPARE(ReadBytes(arrived + QStringLiteral("logo.bin")), Binary());
        QCOMPARE(ReadBytes(arrived + QStringLiteral("001-lineup.html")),
                 ReadBytes(f.Local(QStringLiteral("001-lineup.html"))));
        // 001-team01.html was not selected, so it is not sent.
        QVERIFY(!QFile::exists(arrived + QStringLiteral("001-team01.html")));
        auto* progress = Control<QProgressBar>(&screen, QStringLiteral("prgUpload"));
        // The bar's maximum is the number of chosen files and its value the number sent.
        QCOMPARE(progress->maximum(), 2);
        QCOMPARE(progress->value(), 2);
        // After sending, the target folder is listed again and shows the new files as leaves.
        QCOMPARE(Children(web), (QStringList{QStringLiteral("001-lineup.html/leaf"),
                                             QStringLiteral("logo.bin/leaf")}));
        // The status line puts the count and the remote path in front of the usual connection
        // text.
        QCOMPARE(status->text(), QStringLiteral("2 file(s) sent to /site/web. Connected to ") +
                                     server.Site() + QStringLiteral(" (not encrypted)"));
        // Listed again: only the page never sent is still chosen.
        QCOMPARE(SelectedFiles(files), QStringList{QStringLiteral("001-team01.html")});
        QVERIFY(ChangedFiles(f.t.PathOf(QStringLiteral("html")),
                             ReadUploadRecords(f.league.FolderPath())) ==
                QStringList{f.Local(QStringLiteral("001-team01.html"))});

        // A file is no place to upload to.
        remote->setCurrentItem(Child(web, QStringLiteral("logo.bin")));
        f.t.prompter.Expect(QStringLiteral("Please select a remote directory to upload to!"),
                            Answer::Ok, kCaption);
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdPut")), Qt::LeftButton);
        remote->setCurrentItem(web);
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdNone")), Qt::LeftButton);
        f.t.prompter.Expect(QStringLiteral("Please select one or more local files to upload!"),
                            Answer::Ok, kCaption);
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdPut")), Qt::LeftButton);

        QTest::mouseClick(disconnect, Qt::LeftButton);
        // Disconnect empties the tree and swaps which connect buttons are enabled.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.IsConnected() && !screen.Busy(), 20000);
        QVERIFY(connect->isEnabled());
        QVERIFY(!disconnect->isEnabled());
        QCOMPARE(remote->topLevelItemCount(), 0);
        f.t.prompter.Expect(
            QStringLiteral("Please connect to an ftp site and select a destination folder."),
            Answer::Ok, QStringLiteral("FTP Upload"));
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdPut")), Qt::LeftButton);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));

        // Every listing and transfer went over the one login.
        const QString log = server.Log();
        QCOMPARE(log.count(QStringLiteral("' logged in")), 1);
        QVERIFY(!log.contains(kPassword));
        QVERIFY(f.t.errors.reports.isEmpty());
    }

    // A wrong password during the automatic connection gives the invalid-login message and leaves
    // the screen disconnected with an empty tree. Blank fields are refused before any connection
    // attempt. A port with no server gives the unavailable message.
    void refusedAndMissingLoginsAreTold() {
        FtpTestServer server(kUser, kPassword);
        QVERIFY(server.Port() > 0);
        UploadFixture f(server.Site(), QStringLiteral("wrong"));
        QVERIFY(f.ok);
        // Queued before the screen exists because the screen connects as soon as it is shown.
        f.t.prompter.Expect(QStringLiteral("Invalid user name / password!"), Answer::Ok, kCaption);
        FtpUploadScreen screen(f.t.session(), f.league);
        screen.show();
        QTRY_VERIFY_WITH_TIMEOUT(f.t.prompter.Messages().size() == 1 && !screen.Busy(), 20000);
        QVERIFY(!screen.IsConnected());
        auto* connect = Control<QPushButton>(&screen, QStringLiteral("cmdConnect"));
        QVERIFY(connect->isEnabled());
        QCOMPARE(Control<QTreeWidget>(&screen, QStringLiteral("tvwRemote"))->topLevelItemCount(),
                 0);

        struct Case {
            const char* Control;
            const char* Text;
        };
        // The user name stays empty when the site is cleared in the second case, yet the site
        // message comes. So the site is checked before the user name.
        const Case cases[] = {{"txtFTPUserName", "Please enter a user name!"},
                              {"txtFTPSite", "Please enter a FTP site name!"}};
        for (const Case& c : cases) {
            Control<QLineEdit>(&screen, QString::fromLatin1(c.Control))->clear();
            f.t.prompter.Expect(QString::fromLatin1(c.Text), Answer::Ok, kCaption);
            QTest::mouseClick(connect, Qt::LeftButton);
            // Busy is still false right after the click, so the check stopped the click before any
            // connection was started.
            QVERIFY(!screen.Busy());
        }
        // With no server on the port the site is unavailable.
        Control<QLineEdit>(&screen, QStringLiteral("txtFTPSite"))
            ->setText(QStringLiteral("127.0.0.1:1"));
        // The user name is restored so only the unreachable site can fail.
        Control<QLineEdit>(&screen, QStringLiteral("txtFTPUserName"))->setText(kUser);
        f.t.prompter.Expect(QStringLiteral("Invalid FTP site or site is unavailable!"), Answer::Ok,
                            kCaption);
        QTest::mouseClick(connect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.Busy(), 20000);
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
        // The wrong password never appears in the server log, not even when the login fails.
        QVERIFY(!server.Log().contains(QStringLiteral("wrong")));
    }

    // The upload stops at the file whose transfer breaks. Files sent before it arrive and are
    // recorded, while it and those after it stay selected. The status line names the local path
    // and counts the files sent out of those chosen.
    void aCutTransferNamesTheFileAndLeavesItChosen() {
        FtpTestServer server(kUser, kPassword);
        QVERIFY(server.Port() > 0);
        QVERIFY(QDir(server.Root()).mkpath(QStringLiteral("site/web")));
        UploadFixture f(server.Site());
        QVERIFY(f.ok);
        // The server drops the data connection of a file named "...cut...".
        const QString cut = f.Local(QStringLiteral("002-cut.html"));
        QVERIFY(WriteBytes(cut, QByteArray(512 * 1024, 'z')));
        FtpUploadScreen screen(f.t.session(), f.league);
        screen.show();
        QTRY_VERIFY_WITH_TIMEOUT(screen.IsConnected() && !screen.Busy(), 20000);
        auto* files = Control<QListWidget>(&screen, QStringLiteral("lstFiles"));
        // All three unrecorded files start selected, in name order.
        QCOMPARE(SelectedFiles(files),
                 (QStringList{QStringLiteral("001-team01.html"), QStringLiteral("002-cut.html"),
                              QStringLiteral("logo.bin")}));
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdPut")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.Busy(), 30000);

        // The first file arrived and is recorded; the cut one and the one
        // after it are chosen again, and the status line names the cut one.
        QCOMPARE(ReadBytes(server.Root() + QStringLiteral("/site/web/001-team01.html")),
                 QByteArray("<!DOCTYPE html>\n"));
        QCOMPARE(SelectedFiles(files),
                 (QStringList{QStringLiteral("002-cut.html"), QStringLiteral("logo.bin")}));
        // The status names the cut file by its full local path: 1 of the 3 chosen files went
        // through.
        QCOMPARE(Control<QLabel>(&screen, QStringLiteral("lblStatus"))->text(),
                 QStringLiteral("Upload of ") + cut +
                     QStringLiteral(" failed; 1 of 3 file(s) sent."));
        // Told as the server's refusal or as a broken connection, by how far
        // the file got before the cut.
        QCOMPARE(f.t.prompter.Messages().size(), 1);
        const QString told = f.t.prompter.Messages()[0].Text;
        QVERIFY2(told.endsWith(QStringLiteral(" 12003 Extd Err: FtpUploadFile")) ||
                     told ==
                         QStringLiteral("12030 Err: FtpUploadFile\nClose Connection and Session?"),
                 qPrintable(told));
    }

    // The server uses a certificate and key generated for loopback. The screen gets a client
    // factory returning a TrustingFtpClient for that certificate, so the session connects
    // encrypted and the status says so.
    void anEncryptedSessionSaysSoAndSendsTheFilesWhole() {
        QTemporaryDir keys;
        const QString cert = keys.filePath(QStringLiteral("cert.pem"));
        QVERIFY(MakeLoopbackCertificate(cert, keys.filePath(QStringLiteral("key.pem"))));
        FtpTestServer server(kUser, kPassword, {cert, keys.filePath(QStringLiteral("key.pem"))});
        QVERIFY(server.Port() > 0);
        QVERIFY(QDir(server.Root()).mkpath(QStringLiteral("site/web")));
        UploadFixture f(server.Site());
        QVERIFY(f.ok);
        FtpUploadScreen screen(f.t.session(), f.league,
                               [cert] { return std::make_unique<TrustingFtpClient>(cert); });
        screen.show();
        QTRY_VERIFY_WITH_TIMEOUT(screen.IsConnected() && !screen.Busy(), 20000);
        auto* status = Control<QLabel>(&screen, QStringLiteral("lblStatus"));
        QCOMPARE(status->text(),
                 QStringLiteral("Connected to ") + server.Site() + QStringLiteral(" (encrypted)"));
        // Nothing is reselected, so Put sends the two preselected files: 001-team01.html and
        // logo.bin. Both arrive byte for byte.
        QTest::mouseClick(Control<QPushButton>(&screen, QStringLiteral("cmdPut")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.Busy(), 30000);
        QCOMPARE(ReadBytes(server.Root() + QStringLiteral("/site/web/logo.bin")), Binary());
        QCOMPARE(ReadBytes(server.Root() + QStringLiteral("/site/web/001-team01.html")),
                 QByteArray("<!DOCTYPE html>\n"));
        QVERIFY(status->text().endsWith(QStringLiteral(" (encrypted)")));
        QVERIFY2(f.t.prompter.Done(), qPrintable(f.t.prompter.Failures().join(u'\n')));
    }
};

KVL_SCREEN_TEST(FtpUploadScreenTest);

} // namespace kvl::test

#include "ftp_upload_screen_test.moc"
