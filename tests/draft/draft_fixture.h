/*
 * Supplies the in-process fixture for DraftRun tests. ScriptedChooser stands in for the panels
 * DraftRun opens. It answers from queues the test fills and records every value and prompt it was
 * given, so tests can check both. DraftFixture writes a twelve-player file and opens a fresh
 * league. It then names the teams, sets draft options and a snake order, and writes the draft
 * record and options. Its helpers seed week-1 rosters and read the draft record and rosters back
 * from disk, so checks see what was written rather than memory.
 */
#pragma once

#include "draft/draft_run.h"
#include "league/league.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "support/league_fixture.h"

#include <QFile>

#include <deque>
#include <functional>
#include <optional>

namespace kvl::test {

class ScriptedChooser : public DraftChooser {
public:
    // Every call records the preselected value; once the choice queue is empty the answer is 0.
    int SkipChoice(int preselected) override {
        preselections.push_back(preselected);
        if (choices.empty()) {
            return 0;
        }
        const int c = choices.front();
        choices.pop_front();
        return c;
    }
    std::optional<int> ChooseTeam(const QString& prompt) override {
        teamPrompts.push_back(prompt);
        return Next(teams);
    }
    std::optional<PickPlace> ResumePoint(PickPlace stored) override {
        storedPoints.push_back(stored);
        return Next(points);
    }
    // The trade callback receives the run itself, so a test can call run.Trade from inside the
    // panel just as a user would.
    void TradePanel(DraftRun& run, int first, int second) override {
        tradePanels.push_back({first, second});
        if (trade) {
            trade(run, first, second);
        }
    }

    std::deque<int> choices;
    std::vector<int> preselections;
    // Empty entries (and a used-up queue) cancel.
    std::deque<std::optional<int>> teams;
    std::vector<QString> teamPrompts;
    std::deque<std::optional<PickPlace>> points;
    std::vector<PickPlace> storedPoints;
    std::function<void(DraftRun&, int, int)> trade;
    std::vector<std::pair<int, int>> tradePanels;

private:
    // Entries are taken from the front; a nullopt entry and an empty queue both yield nullopt,
    // which DraftRun treats as a cancel.
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        const std::optional<T> next = queue.front();
        queue.pop_front();
        return next;
    }
};

// A league of four teams drafting three rounds (1 2 3 4, 4 3 2 1, 1 2 3 4)
// from twelve players, keys 2..13 named "P02,A".."P13,A", each earning
// $1,000.00; key 13 is a tight end, the rest running backs.
struct DraftFixture {
    TestSession t;
    League league{t.session()};
    PlayerFile players{t.session()};
    ScriptedChooser chooser;

    // The teams argument must be at most 16, the size of the name table below.
    bool SetUp(int teams = 4, int rounds = 3) {
        QByteArray bytes = EncodePlayerHeader(14);
        for (int key = 2; key <= 13; ++key) {
            PlayerRecord r;
            r.RecordKey = RecordKeyText(key);
            r.PlayerId = Fixed(QStringLiteral("%1").arg(key, 5, 10, QLatin1Char('0')), 5);
            r.PlayerName = Fixed(QStringLiteral("P%1,A").arg(key, 2, 10, QLatin1Char('0')), 20);
            r.NflTeam = "DAL";
            // Only key 13 is a tight end; keys 2 to 12 are running backs.
            r.Position = key == 13 ? "TE" : "RB";
            r.Salary = 100000;
            bytes += EncodePlayerRecord(r);
        }
        {
            QFile f(t.PathOf(PlayerFileName));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                return false;
            }
        }
        // The player file must exist before OpenNFLFile, so it is written and closed in the block
        // above first.
        if (!players.OpenNFLFile() || !OpenFreshLeague(t, league)) {
            return false;
        }
        const char* names[] = {"Alpha", "Bravo", "Cats & Dogs", "Delta", "E", "F", "G", "H",
                               "I",     "J",     "K",           "L",     "M", "N", "O", "P"};
        for (int team = 1; team <= teams; ++team) {
            TeamRecord r;
            if (!league.GetRecord(team, r)) {
                return false;
            }
            r.TeamName = QString::fromLatin1(names[team - 1]);
            if (!league.PutRecord(team, r)) {
                return false;
            }
        }
        // Names are reread after the writes so messages that name teams, such as "Bravo", see
        // them.
        league.ReadTeamNames();
        LeagueOptions& o = league.Options;
        o.NumberOfTeams = int16_t(teams);
        o.DraftRounds = int16_t(rounds);
        o.DraftType = 0;
        o.TeamQB = 0;
        o.TeamKicker = 0;
        o.TeamRB = "N";
        o.TeamWR = "N";
        o.DuplicatePlayers = 0;
        o.UseSalaryCap = 0;
        o.FlexTeWr = 0;
        for (int r = 1; r <= rounds; ++r) {
            for (int p = 1; p <= teams; ++p) {
                // Odd rounds ascend and even rounds descend: with 4 teams 2.1 belongs to team 4
                // and 2.4 to team 1.
                league.Draft.SetDraft(r, p, DraftRecord::Owner, r % 2 == 0 ? teams + 1 - p : p);
            }
        }
        league.Draft.CurrentRound = 1;
        league.Draft.CurrentPick = 1;
        // Both the draft record and the options are written; if record 19 fails, the options are
        // not written.
        return league.PutRecord(19) && league.WriteLeagueOptions();
    }

    bool Roster(int team, const QList<int>& keys) {
        TeamRecord r;
        if (!league.GetRecord(team, r)) {
            return false;
        }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Keys go into week index 0 from slot 0 upward; slots past the list keep their values.
            r.Rosters[0][std::size_t(i)].RecordKey = RecordKeyText(keys[i]);
        }
        return league.PutRecord(team, r);
    }

    DraftRecord FileDraft() {
        const std::optional<QByteArray> bytes = ReadRecordAt(league.FolderPath(), 19, t.errors);
        // A failed read returns a default DraftRecord, and the error goes to the session's error
        // list.
        return bytes ? DecodeDraftRecord(*bytes) : DraftRecord{};
    }

    // Week is 1-based and maps to index week - 1; an unreadable team gives an empty list.
    QStringList RosterKeys(int team, int week = 1) {
        TeamRecord r;
        QStringList keys;
        if (!league.GetRecord(team, r)) {
            return keys;
        }
        for (const RosterSlot& s : r.Rosters[std::size_t(week - 1)]) {
            keys << s.RecordKey;
        }
        return keys;
    }
};

} // namespace kvl::test
