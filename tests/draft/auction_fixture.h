#pragma once

#include "draft/auction_run.h"
#include "draft/draft_fixture.h"

#include <initializer_list>

namespace kvl::test {

// The draft fixture's league and players run as an auction: no draft order,
// `max` players per team, funds and minimum bid in whole dollars.
struct AuctionFixture : DraftFixture {
    bool SetUpAuction(int teams, int max, int64_t funds, int64_t minBid, bool cap = false) {
        if (!SetUp(teams, 1)) {
            return false;
        }
        LeagueOptions& o = league.Options;
        o.DraftType = 1;
        o.AuctionMaxPlayers = int16_t(max);
        o.AuctionMaxFunds = funds * 10000;
        o.AuctionMinBid = minBid * 10000;
        o.UseSalaryCap = cap ? -1 : 0;
        league.Draft = DraftRecord{};
        league.Draft.CurrentRound = 1;
        league.Draft.CurrentPick = 1;
        return league.PutRecord(19) && league.WriteLeagueOptions();
    }

    struct Logged {
        int owner;
        int key;
        int32_t price; // hundredths, -1 kept
    };
    // Writes a sales log of these slots, the position after them.
    bool WriteLog(std::initializer_list<Logged> slots) {
        const int teams = league.Options.NumberOfTeams;
        int n = 0;
        for (const Logged& s : slots) {
            const int round = n / teams + 1;
            const int pick = n % teams + 1;
            league.Draft.SetDraft(round, pick, DraftRecord::Owner, s.owner);
            league.Draft.SetDraft(round, pick, DraftRecord::Player, s.key);
            league.Draft.SetDraft(round, pick, DraftRecord::Preassigned, s.price);
            ++n;
        }
        league.Draft.CurrentRound = int16_t(n / teams + 1);
        league.Draft.CurrentPick = int16_t(n % teams + 1);
        return league.PutRecord(19);
    }

    int32_t SalaryOf(int key) {
        const std::optional<PlayerRecord> r = players.ReadPlayerByKey(key);
        return r ? r->Salary : -99;
    }
};

} // namespace kvl::test
