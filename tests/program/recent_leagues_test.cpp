#include "program/recent_leagues.h"
#include "support/test_session.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(RecentLeagues, KeepTenMostRecentFirst) {
    test::TestSession t;
    ProgramSettings& s = t.session().Settings;
    for (int i = 1; i <= 11; ++i) {
        RememberRecentLeague(s, QStringLiteral("League %1").arg(i),
                             QStringLiteral("DATA%1").arg(i, 3, 10, QChar(u'0')));
    }
    ASSERT_EQ(s.RecentLeagues.size(), 10);
    EXPECT_EQ(s.RecentLeagues.front().Name, QStringLiteral("League 11"));
    EXPECT_EQ(s.RecentLeagues.back().Name, QStringLiteral("League 2")); // League 1 fell off

    RememberRecentLeague(s, QStringLiteral(" league 5 "), QStringLiteral("DATA005"));
    ASSERT_EQ(s.RecentLeagues.size(), 10);
    EXPECT_EQ(s.RecentLeagues[0].Name, QStringLiteral("league 5"));
    EXPECT_EQ(s.RecentLeagues[1].Name, QStringLiteral("League 11"));
    EXPECT_EQ(s.RecentLeagues.back().Name, QStringLiteral("League 2"));

    ForgetRecentLeague(s, QStringLiteral("LEAGUE 11"));
    EXPECT_EQ(s.RecentLeagues.size(), 9);
    EXPECT_EQ(s.RecentLeagues[1].Name, QStringLiteral("League 10"));
    EXPECT_EQ(RecentLeagueCaption(0, QStringLiteral("Sunday League")),
              QStringLiteral("&1. Sunday League"));
}

} // namespace
} // namespace kvl
