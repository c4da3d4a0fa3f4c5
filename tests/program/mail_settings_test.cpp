#include "program/mail_settings.h"
#include "program/program_settings.h"
#include "support/batch_process.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kvl {
namespace {

TEST(MailServer, IsReadInEveryFormTheSettingsAllow) {
    const struct {
        const char* text;
        const char* host; // nullptr: refused
        int port;
        bool implicitTls;
    } cases[] = {
        {"mail.example.org", "mail.example.org", 25, false},
        {"  mail.example.org  ", "mail.example.org", 25, false},
        {"mail.example.org:2525", "mail.example.org", 2525, false},
        {"smtp://mail.example.org", "mail.example.org", 25, false},
        {"SMTP://mail.example.org:587/", "mail.example.org", 587, false},
        {"smtps://mail.example.org", "mail.example.org", 465, true},
        {"smtps://127.0.0.1:4650", "127.0.0.1", 4650, true},
        {"[::1]:2525", "::1", 2525, false},
        {"", nullptr, 0, false},
        {"mail example.org", nullptr, 0, false},
        {"mail.example.org\r\nRCPT TO:<x@y>", nullptr, 0, false},
        {"ftp://mail.example.org", nullptr, 0, false},
        {"smtp://user:secret@mail.example.org", nullptr, 0, false},
        {"mail.example.org/path", nullptr, 0, false},
        {"mail.example.org:0", nullptr, 0, false},
        {"mail.example.org:70000", nullptr, 0, false},
        {"mail.example.org:abc", nullptr, 0, false},
        {"mail.example.org:", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<SmtpServer> server = ParseMailServer(QString::fromLatin1(c.text), &why);
        SCOPED_TRACE(c.text);
        if (!c.host) {
            EXPECT_FALSE(server.has_value());
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        ASSERT_TRUE(server.has_value()) << why.toStdString();
        EXPECT_EQ(server->Host, QString::fromLatin1(c.host));
        EXPECT_EQ(server->Port, c.port);
        EXPECT_EQ(server->ImplicitTls, c.implicitTls);
    }
}

TEST(MailServer, TakesItsLoginFromTheSettingsAndTheSecretStore) {
    test::TestSession t;
    ASSERT_TRUE(EnsureSettingsFile(t.session()));
    ReadIni(t.session());
    EXPECT_TRUE(t.session().Settings.MailUser.isEmpty()); // an older file: line 79 empty

    t.session().Settings.MailServer = QStringLiteral("smtp://127.0.0.1:2525");
    t.session().Settings.MailUser = QStringLiteral("commish");
    ASSERT_TRUE(SetMailPassword(t.session(), QStringLiteral("s3cret")));
    ASSERT_TRUE(WriteIni(t.session()));
    QFile ini(t.PathOf(QString::fromLatin1(kSettingsFileName)));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().split('\n');
    EXPECT_EQ(lines.value(78), QByteArray("commish\r"));
    EXPECT_FALSE(lines.join().contains("s3cret"));

    t.session().Settings.MailUser.clear();
    ReadIni(t.session());
    const std::optional<SmtpServer> server = SmtpServerOf(t.session());
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->User, QStringLiteral("commish"));
    EXPECT_EQ(server->Password, QStringLiteral("s3cret"));

    // No user: no password goes out, whatever the store holds.
    t.session().Settings.MailUser.clear();
    EXPECT_TRUE(SmtpServerOf(t.session())->Password.isEmpty());
    ASSERT_TRUE(SetMailPassword(t.session(), {}));
    EXPECT_FALSE(t.secrets.Read(QString::fromLatin1(kMailPasswordKey)).has_value());
}

// Every file under `dir` whose bytes hold `needle`.
QStringList FilesHolding(const QString& dir, const QByteArray& needle) {
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle)) {
            found << f.fileName();
        }
    }
    return found;
}

TEST(MailLogin, KeepsThePasswordOnlyInTheSecretStore) {
    QTemporaryDir folder;
    QTemporaryDir home;
    const QString program = QStringLiteral(KVLBATCH_PATH);
    const test::BatchRun set = test::RunKvlbatch(
        program, folder.path(), home.path(),
        {QStringLiteral("mail-login"), QStringLiteral("--user"), QStringLiteral("commish")},
        "Pa55-word\n");
    ASSERT_EQ(set.Exit, 0) << set.Err.toStdString();
    EXPECT_EQ(set.Json.toObject().value(QStringLiteral("user")).toString(),
              QStringLiteral("commish"));
    EXPECT_TRUE(set.Json.toObject().value(QStringLiteral("password")).toBool());
    EXPECT_TRUE(FilesHolding(folder.path(), "Pa55-word").isEmpty());
    EXPECT_TRUE(FilesHolding(folder.path(), "commish").size() == 1); // KVLW.INI
    // The private secrets file of a desktop without a secret service.
    const QStringList stores = FilesHolding(home.path(), "Pa55-word");
    ASSERT_EQ(stores.size(), 1);
    EXPECT_EQ(QFile(stores[0]).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // An empty user clears the login and the stored password.
    const test::BatchRun clear = test::RunKvlbatch(
        program, folder.path(), home.path(),
        {QStringLiteral("mail-login"), QStringLiteral("--user"), QString()}, "ignored\n");
    ASSERT_EQ(clear.Exit, 0) << clear.Err.toStdString();
    EXPECT_TRUE(FilesHolding(home.path(), "Pa55-word").isEmpty());
    EXPECT_TRUE(FilesHolding(folder.path(), "commish").isEmpty());

    const test::BatchRun usage =
        test::RunKvlbatch(program, folder.path(), home.path(), {QStringLiteral("mail-login")});
    EXPECT_EQ(usage.Exit, 2);
}

} // namespace
} // namespace kvl
