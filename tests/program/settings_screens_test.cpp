#include "program/program_settings.h"
#include "program/settings_screens.h"
#include "support/batch_process.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kvl {
namespace {

TEST(SaveSystemOptions, ChecksDirectMailAndMovesALoneSecondaryAddress) {
    const struct {
        int method;
        const char* server;
        const char* displayName;
        const char* from;
        const char* primary;
        const char* secondary;
        const char* refusedTitle; // empty: saved
        const char* wantPrimary;
        const char* wantSecondary;
    } cases[] = {
        {1, "", "Commish", "c@example.org", "", "", "Missing Fields", "", ""},
        {1, "mail.example.org", " ", "c@example.org", "", "", "Missing Fields", "", ""},
        {1, "mail.example.org", "Commish", "", "", "", "Missing Fields", "", ""},
        {1, "mail example.org", "Commish", "c@example.org", "", "", "Invalid Mail Server", "", ""},
        {1, "smtp://mail.example.org:2525", "Commish", "c@example.org", "", "", "", "", ""},
        {0, "", "", "", "", "", "", "", ""},
        {0, "", "", "", "", "b@example.org", "", "b@example.org", ""},
        {0, "", "", "", "a@example.org", "b@example.org", "", "a@example.org", "b@example.org"},
    };
    for (const auto& c : cases) {
        test::TestSession t;
        ASSERT_TRUE(EnsureSettingsFile(t.session()));
        ReadIni(t.session());
        ProgramSettings& s = t.session().Settings;
        s.EmailMethod = c.method;
        s.MailServer = QString::fromLatin1(c.server);
        s.FromDisplayName = QString::fromLatin1(c.displayName);
        s.FromEmail = QString::fromLatin1(c.from);
        s.LineupEmail1 = QString::fromLatin1(c.primary);
        s.LineupEmail2 = QString::fromLatin1(c.secondary);
        const bool refused = *c.refusedTitle != 0;
        EXPECT_EQ(SaveSystemOptions(t.session()), !refused) << c.server << c.secondary;
        ASSERT_EQ(t.prompter.Messages().size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(t.prompter.Messages()[0].Title, QString::fromLatin1(c.refusedTitle));
            EXPECT_FALSE(t.session().DataChanged); // nothing written
            continue;
        }
        ReadIni(t.session());
        EXPECT_EQ(s.LineupEmail1, QString::fromLatin1(c.wantPrimary));
        EXPECT_EQ(s.LineupEmail2, QString::fromLatin1(c.wantSecondary));
        EXPECT_EQ(s.MailServer, QString::fromLatin1(c.server));
    }
}

TEST(LineupAddress, NeedsAnAtSignWhenGiven) {
    test::TestSession t;
    EXPECT_TRUE(CheckLineupAddress(t.prompter, QString()));
    EXPECT_TRUE(CheckLineupAddress(t.prompter, QStringLiteral(" owner@example.org ")));
    t.prompter.Expect(QStringLiteral("Email does not contain an '@' symbol, this is not a valid "
                                     "email address."),
                      Answer::Ok, QStringLiteral("Invalid Email Address"));
    EXPECT_FALSE(CheckLineupAddress(t.prompter, QStringLiteral("owner.example.org")));
    EXPECT_TRUE(t.prompter.Done()) << t.prompter.Failures().join(u'\n').toStdString();
}

TEST(TeamWallpaper, IsFoundWithoutRegardToCase) {
    test::TestSession t;
    EXPECT_EQ(FindTeamWallpaper(t.session(), QStringLiteral("GB ")), QString()); // no folder
    ASSERT_TRUE(QDir(t.Folder()).mkpath(QStringLiteral("NflBg")));
    QFile picture(t.PathOf(QStringLiteral("NflBg/gb.BMP")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    EXPECT_EQ(FindTeamWallpaper(t.session(), QStringLiteral("GB ")),
              QStringLiteral("NflBg/gb.BMP"));
    EXPECT_EQ(FindTeamWallpaper(t.session(), QStringLiteral("DAL")), QString());
    EXPECT_EQ(WallpaperPath(t.session(), QStringLiteral("NflBg/gb.BMP")),
              t.PathOf(QStringLiteral("NflBg/gb.BMP")));
    EXPECT_EQ(WallpaperPath(t.session(), QString()), QString());
}

TEST(SettingsSnapshot, PutsBackTheSettingsAndTheMailPassword) {
    test::TestSession t;
    t.session().Settings.SuppressSounds = false;
    t.session().Settings.RecentLeagues = {{QStringLiteral("Bravo"), QStringLiteral("DATA002")}};
    ASSERT_TRUE(t.secrets.Write(QStringLiteral("mail-password"), QStringLiteral("before")));
    const SettingsSnapshot snapshot = TakeSettingsSnapshot(t.session(), true);
    t.session().Settings.SuppressSounds = true;
    t.session().Settings.RecentLeagues.clear();
    ASSERT_TRUE(t.secrets.Write(QStringLiteral("mail-password"), QStringLiteral("after")));
    ASSERT_TRUE(RestoreSettingsSnapshot(t.session(), snapshot));
    EXPECT_FALSE(t.session().Settings.SuppressSounds);
    ASSERT_EQ(t.session().Settings.RecentLeagues.size(), 1);
    EXPECT_EQ(t.session().Settings.RecentLeagues[0].Folder, QStringLiteral("DATA002"));
    EXPECT_EQ(t.secrets.Read(QStringLiteral("mail-password")), QStringLiteral("before"));
}

TEST(DumpSettings, PrintsTheHundredLinesByNameAndNoPassword) {
    QTemporaryDir folder;
    QTemporaryDir home;
    const QString program = QStringLiteral(KVLBATCH_PATH);
    const test::BatchRun login = test::RunKvlbatch(
        program, folder.path(), home.path(),
        {QStringLiteral("mail-login"), QStringLiteral("--user"), QStringLiteral("commish")},
        "Se3cret!\n");
    ASSERT_EQ(login.Exit, 0) << login.Err.toStdString();
    const test::BatchRun dump = test::RunKvlbatch(
        program, folder.path(), home.path(), {QStringLiteral("dump"), QStringLiteral("settings")});
    ASSERT_EQ(dump.Exit, 0) << dump.Err.toStdString();
    const QJsonArray lines = dump.Json.toArray();
    ASSERT_EQ(lines.size(), 100);
    QFile file(QDir(folder.path()).filePath(QStringLiteral("KVLW.INI")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = file.readAll().split('\n');
    for (int n = 1; n <= 100; ++n) {
        const QJsonObject line = lines[n - 1].toObject();
        EXPECT_EQ(line.value(QStringLiteral("line")).toInt(), n);
        EXPECT_EQ(line.value(QStringLiteral("name")).toString(), SettingsLineName(n));
        EXPECT_EQ(line.value(QStringLiteral("value")).toString().toLatin1() + '\r', written[n - 1])
            << "line " << n;
    }
    const std::pair<int, const char*> names[] = {
        {1, "RecentLeagueName1"}, {20, "RecentLeagueFolder10"},
        {22, "OpenLastLeague"},   {46, "Wallpaper"},
        {50, "ReportHeader3"},    {51, "ReportFooter1"},
        {66, "StatsPassword"},    {74, "ListFontSize"},
        {79, "MailUser"},         {80, "Line80"},
        {100, "Line100"}};
    for (const auto& [n, name] : names) {
        EXPECT_EQ(lines[n - 1].toObject().value(QStringLiteral("name")).toString(),
                  QString::fromLatin1(name));
    }
    EXPECT_EQ(lines[78].toObject().value(QStringLiteral("value")).toString(),
              QStringLiteral("commish"));
    const QByteArray text = QJsonDocument(lines).toJson();
    EXPECT_FALSE(text.contains("Se3cret!"));
}

} // namespace
} // namespace kvl
