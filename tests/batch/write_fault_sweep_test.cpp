#include "league/schedule_draft.h"
#include "platform/text_codec.h"
#include "support/batch_league_fixture.h"
#include "support/write_fault_sweep.h"

#include <QDir>
#include <QFile>

#include <map>

namespace kvl {
namespace {

// kvlbatch runs one command with a fault planned at its first write, then
// its second, and so on to the first run that makes every write, once for
// each kind of fault (a failed write, a write cut short, a full disk, the
// process ended). After each run, and after the next command has opened the
// league and the player file, every file the command may change is byte
// for byte as before it, or as an uninterrupted run leaves it.
class WriteFaultSweepTest : public test::BatchLeagueTest {
protected:
    using Files = test::FileBytes;

    // The files a command may change ("(none)" for a missing one).
    Files Snapshot() const {
        return test::ReadFiles({folder.filePath("NFLROSTR.DAT"),
                                folder.filePath("DATA001/KVLTEAM.DAT"),
                                folder.filePath("DATA001/KVLTRANS.DAT")});
    }

    static void PutBack(const Files& files) { test::PutFilesBack(files); }

    QStringList Leftovers() const {
        QStringList left;
        for (const QString& sub : {QStringLiteral("."), QStringLiteral("DATA001")}) {
            for (const QString& name :
                 QDir(folder.filePath(sub)).entryList({QStringLiteral("*-journal")}, QDir::Files)) {
                left << sub + u'/' + name;
            }
        }
        return left;
    }

    // Opens the file the command works on as the next command would: the
    // player file, or the league.
    Run Open(bool players) {
        return players ? Batch({"dump", "players"}) : Batch({"standings", "--league", "DATA001"});
    }

    // Sweeps `command` through every write and every kind of fault; returns
    // how many writes an uninterrupted run makes.
    int Sweep(const QStringList& command, bool players = false) {
        // kvlbatch adds the team units to a new player file when it first
        // opens it: that is done before the files are taken as they were.
        EXPECT_EQ(Open(true).Exit, 0);
        EXPECT_EQ(Open(false).Exit, 0);
        const Files before = Snapshot();
        const Run clean = Batch(command);
        EXPECT_EQ(clean.Exit, 0) << clean.Err.toStdString();
        const Files after = Snapshot();
        EXPECT_NE(after, before) << "the command changed nothing";
        PutBack(before);

        int writes = -1;
        const std::pair<const char*, int> kinds[] = {
            {"fail", 1}, {"short", 1}, {"full", 1}, {"crash", 86}};
        for (const auto& [kind, exit] : kinds) {
            int nth = 1;
            for (; nth <= 1000; ++nth) {
                qputenv("KORVELLA_TEST_CRASH_AT_WRITE", QByteArray::number(nth));
                qputenv("KORVELLA_TEST_WRITE_FAULT", kind);
                const Run run = Batch(command);
                qunsetenv("KORVELLA_TEST_CRASH_AT_WRITE");
                qunsetenv("KORVELLA_TEST_WRITE_FAULT");
                if (run.Exit == 0) {
                    break; // past the last write: nothing went wrong
                }
                const std::string where =
                    std::string(kind) + " at write " + std::to_string(nth) + ": ";
                EXPECT_EQ(run.Exit, exit) << where << run.Err.toStdString();
                const Run open = Open(players);
                EXPECT_EQ(open.Exit, 0) << where << open.Err.toStdString();
                const Files now = Snapshot();
                for (const auto& [name, bytes] : now) {
                    EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name))
                        << where << name.toStdString() << " is neither as before nor as after";
                }
                // The files change together or not at all.
                EXPECT_TRUE(now == before || now == after) << where << "the files disagree";
                EXPECT_EQ(Leftovers(), QStringList()) << where;
                PutBack(before);
            }
            EXPECT_EQ(Snapshot(), after) << kind;
            PutBack(before);
            if (writes < 0) {
                writes = nth - 1;
            } else {
                EXPECT_EQ(nth - 1, writes) << kind;
            }
        }
        return writes;
    }

    // A 4-team league whose team 1 rosters keys 2 and 3 and team 2 key 4.
    void FourTeams() {
        QList<PlayerRecord> records;
        for (int key = 2; key <= 9; ++key) {
            records << Player(key, QStringLiteral("Back,%1").arg(key), "DAL", "RB");
        }
        WritePlayers(records);
        NewLeague(4);
        const std::map<int, QList<int>> rosters = {{1, {2, 3}}, {2, {4}}};
        for (const auto& [team, keys] : rosters) {
            ChangeTeam(team, [&](TeamRecord& t) {
                for (qsizetype i = 0; i < keys.size(); ++i) {
                    for (WeekRoster& week : t.Rosters) {
                        week[std::size_t(i)].RecordKey = RecordKeyText(keys[i]);
                    }
                }
            });
        }
    }
};

// Both teams' records. (The charges a trade may add afterwards are each a
// transaction of their own, saved whole.)
TEST_F(WriteFaultSweepTest, Trade) {
    FourTeams();
    ChangeOptions([](LeagueOptions& o) {
        o.CurrentWeek = 1;
        o.AutoGenerateTransactions = 0;
    });
    // The journal, then the two teams.
    EXPECT_EQ(Sweep({"trade", "--league", "DATA001", "--from", "1", "--to", "2", "--give", "2",
                     "--get", "4"}),
              3);
}

// The transaction file, saved under the team file's journal (the deposits
// are swept where the screen's book changes them).
TEST_F(WriteFaultSweepTest, TransactionEntry) {
    FourTeams();
    // The journal, the transaction file added to it, the transaction file.
    EXPECT_EQ(Sweep({"add-transaction", "--league", "DATA001", "--team", "1", "--amount", "12.50",
                     "--text", "Waiver fee"}),
              3);
}

// The last pick's stop: the draft record and every team's rosters.
TEST_F(WriteFaultSweepTest, DraftCompletion) {
    FourTeams();
    ChangeOptions([](LeagueOptions& o) {
        o.DraftRounds = 2;
        o.DraftType = 0;
    });
    ChangeRecord(19, [](const QByteArray& bytes) {
        DraftRecord draft = DecodeDraftRecord(bytes);
        for (int r = 1; r <= 2; ++r) {
            for (int p = 1; p <= 4; ++p) {
                draft.SetDraft(r, p, DraftRecord::Owner, p);
                draft.SetDraft(r, p, DraftRecord::Player, 2 + (r - 1) * 4 + (p - 1));
            }
        }
        draft.CurrentRound = 2;
        draft.CurrentPick = 4;
        return EncodeDraftRecord(draft);
    });
    // Four rosters and the draft record, after the journal.
    EXPECT_EQ(Sweep({"--yes", "draft-stop", "--league", "DATA001"}), 6);
}

// An auction's last sale completes it: the sale, the draft record and every
// team's rosters.
TEST_F(WriteFaultSweepTest, AuctionCompletion) {
    QList<PlayerRecord> records;
    for (int key = 2; key <= 9; ++key) {
        records << Player(key, QStringLiteral("Back,%1").arg(key), "DAL", "RB");
    }
    WritePlayers(records);
    NewLeague(4);
    ChangeOptions([](LeagueOptions& o) {
        o.DraftType = 1;
        o.AuctionMaxPlayers = 1;
        o.AuctionMaxFunds = 100000;
        o.AuctionMinBid = 10000;
    });
    ASSERT_EQ(Batch({"--yes", "auction-start", "--league", "DATA001"}).Exit, 0);
    for (int team = 1; team <= 3; ++team) {
        const Run sale =
            Batch({"auction-sale", "--league", "DATA001", "--key", QString::number(team + 1),
                   "--team", QString::number(team), "--bid", "1"});
        ASSERT_EQ(sale.Exit, 0) << sale.Err.toStdString();
    }
    // The journal, the draft record, then the four teams.
    EXPECT_EQ(
        Sweep({"auction-sale", "--league", "DATA001", "--key", "5", "--team", "4", "--bid", "1"}),
        6);
}

// A refresh from the master roster that updates, adds and removes players.
TEST_F(WriteFaultSweepTest, PlayerRefresh) {
    FourTeams();
    QFile master(folder.filePath("PLAYERS.NFL"));
    ASSERT_TRUE(master.open(QIODevice::WriteOnly));
    const auto line = [](const char* name, int number, const char* team) {
        return (PadRight(QString::fromLatin1(name), 26) + QStringLiteral("%1").arg(number, 5) +
                u' ' + PadRight(QString::fromLatin1(team), 3) + QString(6, u' ') +
                QStringLiteral("RB\r\n"))
            .toLatin1();
    };
    master.write(line("Back,2", 2, "NYG") + line("Back,3", 3, "DAL") + line("Back,5", 5, "DAL") +
                 line("Newman,Ned", 77, "SF"));
    master.close();
    EXPECT_GE(Sweep({"--yes", "refresh-players", "--no-defensive"}, true), 3);
}

} // namespace
} // namespace kvl
