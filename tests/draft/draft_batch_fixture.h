/*
 * Builds a league on disk for tests that run the kvlbatch program as a separate process.
 * MakeLeague writes a twelve-record player file and creates a league. It applies fixed options and
 * then the test's own option callback, names the four teams and gives team 1 one roster entry. It
 * then runs an optional extra callback, records the league folder and closes the team file before
 * any command runs. Batch and Command build the argument list and run the program against the
 * session folder, using a temporary home directory.
 */
#pragma once

#include "league/league.h"
#include "league/league_lifecycle.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "support/batch_process.h"
#include "support/test_session.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kvl::test {

// The real kvlbatch on a new four-team league "Club" whose teams are named
// Team1..Team4, over running backs with keys 2..13 of Dallas; team 1 already
// holds key 7. Tests set the league's draft options and records.
class DraftBatchLeagueTest : public ::testing::Test {
protected:
    void MakeLeague(const std::function<void(LeagueOptions&)>& options,
                    const std::function<void(League&)>& more = {}) {
        QByteArray bytes = EncodePlayerHeader(14);
        for (int key = 2; key <= 13; ++key) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(key);
            // Ids are zero-padded to five digits and names to two, so key 7 becomes id "00007" and
            // name "P07,A", each padded to its fixed field width.
            r.PlayerId = Fixed(QStringLiteral("%1").arg(key, 5, 10, QLatin1Char('0')), 5);
            r.PlayerName = Fixed(QStringLiteral("P%1,A").arg(key, 2, 10, QLatin1Char('0')), 20);
            r.NflTeam = "DAL";
            r.Position = "RB";
            bytes += EncodePlayerRecord(r);
        }
        {
            QFile file(ts.PathOf(PlayerFileName));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        League league(ts.session());
        ASSERT_TRUE(NewLeague(league).has_value());
        // The test's callback runs last inside the update, so any option it sets, such as
        // DraftRounds, overrides the defaults assigned just above.
        ASSERT_TRUE(league.UpdateOptionsRecord([&](LeagueOptions& o) {
            o.LeagueName = "Club";
            o.NumberOfTeams = 4;
            o.TeamQB = 0;
            o.TeamKicker = 0;
            o.TeamRB = "N";
            o.TeamWR = "N";
            options(o);
        }));
        for (int team = 1; team <= 4; ++team) {
            TeamRecord r;
            ASSERT_TRUE(league.GetRecord(team, r));
            r.TeamName = QStringLiteral("Team%1").arg(team);
            // Week index 0, slot 0 of team 1 gets key 7, which is the player that draft-start
            // --protect later treats as already on a team.
            if (team == 1) {
                r.Rosters[0][0].RecordKey = RecordKeyText(7);
            }
            ASSERT_TRUE(league.PutRecord(team, r));
        }
        // The extra callback runs while the league is still open and before the folder is
        // captured, so records it writes, such as the draft record, are on disk before the team
        // file closes.
        if (more) {
            more(league);
        }
        folder = league.FolderPath();
        league.CloseTeamFile();
    }

    BatchRun Batch(const QStringList& args) {
        // Each fixture passes its own temporary directory as the home path, so runs share nothing
        // outside the session folder.
        return RunKvlbatch(QStringLiteral(KVLBATCH_PATH), ts.Folder(), home.path(), args);
    }
    // `command` on league 1, with an answer flag (--yes, --no) before it.
    BatchRun Command(const QString& command, const QStringList& more = {},
                     const QString& answer = {}) {
        QStringList args;
        if (!answer.isEmpty()) {
            args << answer;
        }
        // The order is answer flag, command, league 1, then extras; for example
        // Command("draft-reverse", {}, "--no") runs "--no draft-reverse --league 1".
        args << command << QStringLiteral("--league") << QStringLiteral("1") << more;
        return Batch(args);
    }

    TestSession ts;
    QTemporaryDir home;
    QString folder;
};

} // namespace kvl::test
