#pragma once

#include "league/league_options.h"
#include "league/team_record.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "support/batch_process.h"

#include <QFile>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace kvl::test {

// A program folder that kvlbatch works on: the player file is written from
// records, the league made by kvlbatch, its records changed in place, and
// reports read back from their PDF and HTML.
class BatchLeagueTest : public ::testing::Test {
protected:
    struct Run {
        int Exit = -1;
        QJsonValue Json;
        QString Err;
    };

    // A player of the test's own making: key, name, NFL team, position.
    static PlayerRecord Player(int key, const QString& name, const char* nflTeam,
                               const char* position) {
        PlayerRecord r;
        r.RecordKey = RecordKeyText(key);
        r.PlayerId = Fixed(QStringLiteral("0%1").arg(key, 4, 10, QChar(u'0')), 5);
        r.PlayerName = Fixed(name, 20);
        r.NflTeam = Fixed(QString::fromLatin1(nflTeam), 3);
        r.Position = Fixed(QString::fromLatin1(position), 2);
        return r;
    }

    // Writes the player file; its highest key is the last record's.
    void WritePlayers(const QList<PlayerRecord>& records) {
        int last = 1;
        for (const PlayerRecord& r : records) {
            last = std::max(last, r.RecordKey.toInt());
        }
        QByteArray bytes = EncodePlayerHeader(last + 1);
        for (const PlayerRecord& r : records) {
            bytes += EncodePlayerRecord(r);
        }
        QFile file(folder.filePath(PlayerFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A new league DATA001 of `teams` teams named "Club".
    void NewLeague(int teams) {
        const Run run = Batch({"new-league", "--name", "Club", "--teams", QString::number(teams)});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    }

    Run Batch(const QStringList& args, const QByteArray& input = {}) {
        const BatchRun r =
            RunKvlbatch(QStringLiteral(KVLBATCH_PATH), folder.path(), home.path(), args, input);
        return Run{r.Exit, r.Json, r.Err};
    }

    QByteArray TeamFile() {
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void ChangeRecord(int n, const std::function<QByteArray(const QByteArray&)>& change) {
        const QByteArray bytes =
            TeamFile().mid((n - 1) * TeamFileRecordLength, TeamFileRecordLength);
        QFile file(folder.filePath("DATA001/KVLTEAM.DAT"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(n - 1) * TeamFileRecordLength);
        file.write(change(bytes));
    }

    void ChangeTeam(int n, const std::function<void(TeamRecord&)>& change) {
        ChangeRecord(n, [&](const QByteArray& bytes) {
            TeamRecord team = DecodeTeamRecord(bytes);
            change(team);
            return EncodeTeamRecord(team);
        });
    }

    void ChangeOptions(const std::function<void(LeagueOptions&)>& change) {
        ChangeRecord(OptionsRecordNumber, [&](const QByteArray& bytes) {
            LeagueOptions o = DecodeLeagueOptions(bytes);
            change(o);
            return EncodeLeagueOptions(o);
        });
    }

    // Makes report `name` of DATA001 into `file` (in the program folder)
    // with the extra arguments given.
    Run Report(const char* name, const char* file, const QStringList& extra = {}) {
        return Batch(QStringList{"report", QString::fromLatin1(name), "--league", "DATA001",
                                 "--out", Out(file)} +
                     extra);
    }

    // Each page's size in points as pdfinfo gives it: "612 x 792" for a
    // portrait Letter page.
    static QStringList PdfPageSizes(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("9999"), pdf});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            ADD_FAILURE() << "pdfinfo failed on " << pdf.toStdString();
            return {};
        }
        static const QRegularExpression size(QStringLiteral(R"(^Page\s+\d+ size:\s+(\d+) x (\d+))"),
                                             QRegularExpression::MultilineOption);
        QStringList sizes;
        auto it = size.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            sizes << m.captured(1) + QStringLiteral(" x ") + m.captured(2);
        }
        return sizes;
    }

    // The PDF's text with its layout kept, one table row to a line.
    static QString PdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The HTML page's text through Qt's HTML reader: each table cell on a
    // line of its own.
    static QString HtmlText(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            return QString();
        }
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(file.readAll()));
        return doc.toPlainText();
    }

    static bool HasLine(const QString& text, const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption)
            .match(text)
            .hasMatch();
    }

    QString Out(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    QTemporaryDir home;
};

} // namespace kvl::test
