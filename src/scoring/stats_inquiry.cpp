/*
 * Builds the rows of the NFL stats inquiry report from the player file. RunInquiry first runs
 * CheckInquiry, then picks players in one of three ways: by ticked NFL team and position, by
 * ticked list entry, or by the fantasy rosters of the open league's current week. For each picked
 * player it reads the weekly stats for From..To, decodes them into figures and adds them into a
 * total. Unless Zero is set, it drops players with no touchdowns and no yardage, then sorts the
 * rest and emits team, blank, player, week and total rows. The optional callbacks carry status
 * texts and a cancel check that is asked before each player.
 */
#include "scoring/stats_inquiry.h"

#include "league/league.h"
#include "nfl/player_file.h"

#include <algorithm>

namespace kvl {

namespace {

// These are the team offense, team defense and special-teams unit codes that InquiryPlayerList
// leaves out. Trimming lets a stored, space-padded code such as "ST " match.
bool IsLeftOutUnit(const QString& position) {
    const QString p = position.trimmed();
    return p == u"TO" || p == u"DT" || p == u"ST";
}

// One picked player, valid only inside RunInquiry: Entry points into s.Players, and Weeks[0] holds
// the figures of FromWeek.
struct Chosen {
    const InquiryListPlayer* Entry = nullptr;
    int FantasyTeam = 0; // 1-based in mode 2; 0 otherwise
    int PositionOrder = 0;
    InquiryKind Kind = InquiryKind::Offense;
    std::vector<InquiryWeekFigures> Weeks; // From..To
    InquiryWeekFigures Total;
    int SortTotal = 0;
};

// A blank separator row: InquiryColumns (13) empty cells, so its width matches every other row.
QStringList EmptyCells() {
    return QStringList(InquiryColumns, QString());
}

} // namespace

const QStringList& InquiryPositionCodes() {
    static const QStringList codes = {"QB", "RB", "WR", "TE", "K", "DL", "LB", "DB"};
    return codes;
}

int InquiryPositionOrder(const QString& position) {
    // The code is trimmed first, so "K " gives 4. A code outside the list, such as "TO", gives 8,
    // which the mode 0 check rejects and the sort places last.
    const int at = int(InquiryPositionCodes().indexOf(position.trimmed()));
    return at < 0 ? InquiryPositionCount : at;
}

const std::array<QString, 3>& InquiryHeaderLines() {
    static const std::array<QString, 3> lines = {
        QStringLiteral("Offense  PY=pass yards, RY=rush yards, CY=catch yards, PT=pass tds, "
                       "RT=rush tds, CT=catch tds"),
        QStringLiteral("Kickers  Tot yards=extra points, Tot tds=field goals"),
        QStringLiteral("Defense  PT=fumble return tds, RT=interception return tds, CT=kick "
                       "return tds")};
    return lines;
}

QString InquiryFoundStatus(int count) {
    return QString::number(count) +
           QStringLiteral(" players found to process...  (press Esc to abort)");
}

std::vector<InquiryListPlayer> InquiryPlayerList(PlayerFile& players) {
    std::vector<InquiryListPlayer> list;
    for (const PlayerIndexEntry& e : players.PlayerIndex()) {
        // Entries without a key and the three unit codes are skipped; every other entry is kept in
        // index order, unticked.
        if (IsBlankKey(e.RecordKey) || IsLeftOutUnit(e.Position)) {
            continue;
        }
        list.push_back({e.Position, e.NflTeam, e.PlayerName, e.RecordKey, e.RecordNumber, false});
    }
    return list;
}

QStringList InquiryFantasyTeamNames(const League* league) {
    QStringList names;
    if (!league || !league->IsOpen()) {
        return names;
    }
    // Clamping guards against a negative or oversized team count in the options; team t's name
    // lands at index t - 1.
    const int teams = std::clamp<int>(league->Options.NumberOfTeams, 0, MaxTeams);
    for (int t = 1; t <= teams; ++t) {
        names << league->TeamName(t);
    }
    return names;
}

int InquiryStartToWeek(const League* league) {
    if (!league || !league->IsOpen() || league->Options.CurrentWeek < 1) {
        return 1;
    }
    // The mapped NFL week is clamped, so a mapping past 21 gives 21 and one below 1 gives 1.
    return std::clamp(
        NflWeekOfLeagueWeek(league->Options.CurrentWeek, league->Options.StartWeekOffset), 1,
        NflMaxWeek);
}

// Checks run in order (week bounds, week order, then the mode's own ticks) and the first failure
// is returned. In mode 2, an open league is checked before the fantasy team ticks.
QString CheckInquiry(InquirySelections& s, bool leagueOpen) {
    if (s.FromWeek < 1 || s.FromWeek > NflMaxWeek || s.ToWeek < 1 || s.ToWeek > NflMaxWeek) {
        return QStringLiteral("The weeks must lie between 1 and 21!");
    }
    if (s.FromWeek > s.ToWeek) {
        return QStringLiteral("The From week is after the To week! Choose a From week that is "
                              "not later than the To week.");
    }
    switch (s.Mode) {
    case 0:
        if (std::ranges::none_of(s.NflTeams, [](bool b) { return b; })) {
            return QStringLiteral("No NFL team(s) selected! Click the 'Review' button and select "
                                  "at least 1 NFL team first.");
        }
        if (std::ranges::none_of(s.Positions, [](bool b) { return b; })) {
            return QStringLiteral("No position(s) selected! Click the 'Review' button and select "
                                  "at least 1 position first.");
        }
        break;
    case 1:
        if (std::ranges::none_of(s.Players, [](const InquiryListPlayer& p) { return p.Ticked; })) {
            return QStringLiteral("No player(s) selected! Click the 'Review' button and select at "
                                  "least 1 player first.");
        }
        break;
    case 2:
        if (!leagueOpen) {
            return QString::fromLatin1(InquiryLeagueMessage);
        }
        if (std::ranges::none_of(s.FantasyTeams, [](bool b) { return b; })) {
            return QStringLiteral("No fantasy team(s) selected! Click the 'Review' button and "
                                  "select at least 1 fantasy team first.");
        }
        break;
    default:
        return QStringLiteral("The inquiry's selection mode is unknown!");
    }
    // Detail is cleared only once every check passes; with a one-week range, the per-week row and
    // the total row would show the same figures.
    if (s.FromWeek == s.ToWeek) {
        s.Detail = false;
    }
    return {};
}

void InquiryWeekFigures::Add(const InquiryWeekFigures& o) {
    PassYards += o.PassYards;
    RushYards += o.RushYards;
    CatchYards += o.CatchYards;
    PassTds += o.PassTds;
    RushTds += o.RushTds;
    CatchTds += o.CatchTds;
    FumbleTds += o.FumbleTds;
    InterceptTds += o.InterceptTds;
    KickTds += o.KickTds;
    FieldGoals += o.FieldGoals;
    ExtraPoints += o.ExtraPoints;
}

// "K" is a kicker, and any code starting with D (DL, DB) or equal to LB is a defender. QB, RB, WR,
// TE and any other code count as offense.
InquiryKind InquiryKindOf(const QString& position) {
    const QString p = position.trimmed();
    if (p == u"K") {
        return InquiryKind::Kicker;
    }
    if (p.startsWith(u'D') || p == u"LB") {
        return InquiryKind::Defender;
    }
    return InquiryKind::Offense;
}

InquiryWeekFigures InquiryFiguresOf(const WeekStats& week) {
    InquiryWeekFigures f;
    // The yards come from stat slots 3, 6 and 8. The scoring plays are read in 4-character slots,
    // and blank slots are skipped.
    f.PassYards = week.Stat(3);
    f.RushYards = week.Stat(6);
    f.CatchYards = week.Stat(8);
    const QString& plays = week.ScoringPlays;
    for (qsizetype at = 0; at < plays.size(); at += 4) {
        const QString play = plays.mid(at, 4);
        if (play.trimmed().isEmpty()) {
            continue;
        }
        // An "EP" play carries its count in characters 2 and 3: "EP03" adds 3, while "EP00" or "EP
        // " adds 1. For example, "T   R   EP02" gives one pass td, one rush td and two extra
        // points.
        if (play.startsWith(u"EP")) {
            const int value = play.mid(2, 2).trimmed().toInt();
            f.ExtraPoints += value == 0 ? 1 : value;
            continue;
        }
        // Every other play counts by its first letter only; a letter not listed here adds nothing.
        switch (play.at(0).unicode()) {
        case u'T':
            ++f.PassTds;
            break;
        case u'R':
            ++f.RushTds;
            break;
        case u'C':
            ++f.CatchTds;
            break;
        case u'F':
            ++f.FumbleTds;
            break;
        case u'I':
            ++f.InterceptTds;
            break;
        case u'B':
        case u'K':
            ++f.KickTds;
            break;
        case u'G':
            ++f.FieldGoals;
            break;
        default:
            break;
        }
    }
    return f;
}

// Kickers rank by field goals alone; every other kind sums all six touchdown figures.
int InquiryTouchdownTotal(InquiryKind kind, const InquiryWeekFigures& f) {
    if (kind == InquiryKind::Kicker) {
        return f.FieldGoals;
    }
    // Every return and offensive touchdown counts for the order and the
    // filter, whatever the position.
    return f.PassTds + f.RushTds + f.CatchTds + f.FumbleTds + f.KickTds + f.InterceptTds;
}

int InquiryYardageTotal(InquiryKind kind, const InquiryWeekFigures& f) {
    switch (kind) {
    case InquiryKind::Kicker:
        return f.ExtraPoints;
    case InquiryKind::Defender:
        // Defenders always have zero yardage, so the Zero filter judges them by touchdowns alone,
        // and a yardage sort leaves them tied, in list order.
        return 0;
    case InquiryKind::Offense:
        break;
    }
    return f.PassYards + f.RushYards + f.CatchYards;
}

// The cells follow the PY, RY, CY, Tot, PT, RT, CT, Tot columns. Kickers put extra points in the
// first Tot and field goals in the second, as the header lines explain. Defenders fill PT, RT and
// CT with fumble, interception and kick return tds.
QStringList InquiryFigureCells(InquiryKind kind, const InquiryWeekFigures& f) {
    const auto n = [](int v) { return QString::number(v); };
    switch (kind) {
    case InquiryKind::Kicker:
        return {{}, {}, {}, n(f.ExtraPoints), {}, {}, {}, n(f.FieldGoals)};
    case InquiryKind::Defender:
        return {{},
                {},
                {},
                {},
                n(f.FumbleTds),
                n(f.InterceptTds),
                n(f.KickTds),
                n(f.FumbleTds + f.InterceptTds + f.KickTds)};
    case InquiryKind::Offense:
        break;
    }
    return {n(f.PassYards),  n(f.RushYards),
            n(f.CatchYards), n(f.PassYards + f.RushYards + f.CatchYards),
            n(f.PassTds),    n(f.RushTds),
            n(f.CatchTds),   n(f.PassTds + f.RushTds + f.CatchTds)};
}

QString InquiryRowTypeName(InquiryRow::Type type) {
    switch (type) {
    case InquiryRow::Type::Player:
        return QStringLiteral("player");
    case InquiryRow::Type::Week:
        return QStringLiteral("week");
    case InquiryRow::Type::Total:
        return QStringLiteral("total");
    case InquiryRow::Type::Team:
        return QStringLiteral("team");
    // Blank, and any value outside the enum, falls through to "blank".
    case InquiryRow::Type::Blank:
        break;
    }
    return QStringLiteral("blank");
}

InquiryResult RunInquiry(InquirySelections& s, PlayerFile& players, League* league,
                         const InquiryCallbacks& callbacks) {
    InquiryResult result;
    const bool leagueOpen = league && league->IsOpen();
    // A failed check returns at once, with its message and no rows.
    result.Message = CheckInquiry(s, leagueOpen);
    if (!result.Message.isEmpty()) {
        return result;
    }
    const auto status = [&](const QString& text) {
        if (callbacks.Status) {
            callbacks.Status(text);
        }
    };
    // A cancel clears any rows already made, so a canceled result carries only the cancel message.
    const auto canceled = [&]() {
        if (callbacks.Canceled && callbacks.Canceled()) {
            result.Canceled = true;
            result.Message = QString::fromLatin1(InquiryCanceledMessage);
            result.Rows.clear();
            return true;
        }
        return false;
    };
    status(QString::fromLatin1(InquiryRetrievingStatus));

    // The entries chosen, with the fantasy team each came in under.
    std::vector<std::pair<const InquiryListPlayer*, int>> entries;
    if (s.Mode == 0) {
        for (const InquiryListPlayer& p : s.Players) {
            const int team = FindNflTeam(p.Team);
            const int position = InquiryPositionOrder(p.Position);
            // FindNflTeam's result is bounds-checked before indexing. A position order of 8 fails
            // the InquiryPositionCount test, so a position without a tick is never picked.
            if (team >= 0 && team < NflTeamCount && s.NflTeams[std::size_t(team)] &&
                position < InquiryPositionCount && s.Positions[std::size_t(position)]) {
                entries.emplace_back(&p, 0);
            }
        }
    } else if (s.Mode == 1) {
        for (const InquiryListPlayer& p : s.Players) {
            if (p.Ticked) {
                entries.emplace_back(&p, 0);
            }
        }
    } else {
        // Only mode 2 reaches here, because CheckInquiry rejects other modes; it also rejected
        // mode 2 without an open league, so league is not null. The roster used is that of the
        // current week, clamped to 1..LeagueWeeks.
        const int week = std::clamp<int>(league->Options.CurrentWeek, 1, LeagueWeeks);
        for (std::size_t i = 0; i < s.FantasyTeams.size() && int(i) < MaxTeams; ++i) {
            if (!s.FantasyTeams[i]) {
                continue;
            }
            TeamRecord team;
            if (!league->GetRecord(int(i) + 1, team)) {
                continue; // the failure has been reported
            }
            QStringList keys;
            for (const RosterSlot& slot : team.Rosters[std::size_t(week - 1)]) {
                if (!slot.IsEmpty()) {
                    keys << slot.RecordKey.trimmed();
                }
            }
            for (const InquiryListPlayer& p : s.Players) {
                // Keys are trimmed on both sides before matching. A player on two ticked teams is
                // added once for each team.
                if (keys.contains(p.RecordKey.trimmed())) {
                    entries.emplace_back(&p, int(i) + 1);
                }
            }
        }
    }

    std::vector<Chosen> chosen;
    for (const auto& [entry, fantasyTeam] : entries) {
        if (canceled()) {
            return result;
        }
        // A record that cannot be read drops the player without a message.
        const std::optional<PlayerRecord> record = players.ReadRecordAt(entry->RecordNumber);
        if (!record) {
            continue;
        }
        Chosen c;
        c.Entry = entry;
        c.FantasyTeam = fantasyTeam;
        c.PositionOrder = InquiryPositionOrder(entry->Position);
        c.Kind = InquiryKindOf(entry->Position);
        for (int w = s.FromWeek; w <= s.ToWeek; ++w) {
            c.Weeks.push_back(InquiryFiguresOf(record->Week(w)));
            c.Total.Add(c.Weeks.back());
        }
        const int touchdowns = InquiryTouchdownTotal(c.Kind, c.Total);
        const int yardage = InquiryYardageTotal(c.Kind, c.Total);
        // Because the test is yardage == 0, a player with no touchdowns and negative yardage (a -3
        // rusher, say) is still kept.
        if (!s.Zero && touchdowns < 1 && yardage == 0) {
            continue;
        }
        // Sort 1 ranks by yardage; any other value ranks by touchdowns.
        c.SortTotal = s.Sort == 1 ? yardage : touchdowns;
        chosen.push_back(std::move(c));
    }
    // Highest first, so negative totals come after every zero; equal
    // totals keep the list's order.
    std::ranges::stable_sort(chosen, [](const Chosen& a, const Chosen& b) {
        // Fantasy team is 0 in modes 0 and 1, so this key only groups players in mode 2; position
        // order comes next, then the chosen total.
        if (a.FantasyTeam != b.FantasyTeam) {
            return a.FantasyTeam < b.FantasyTeam;
        }
        if (a.PositionOrder != b.PositionOrder) {
            return a.PositionOrder < b.PositionOrder;
        }
        return a.SortTotal > b.SortTotal;
    });
    if (chosen.empty()) {
        result.Message = QString::fromLatin1(InquiryNoPlayersMessage);
        return result;
    }
    result.PlayerCount = int(chosen.size());
    status(InquiryFoundStatus(result.PlayerCount));

    // The label covers the whole range, such as "3-5".
    const QString weeks = QString::number(s.FromWeek) + u'-' + QString::number(s.ToWeek);
    int team = -1;
    int position = -1;
    for (const Chosen& c : chosen) {
        if (canceled()) {
            return result;
        }
        // In mode 2, a team row opens each new fantasy team. Resetting position stops a blank row
        // from following the team row directly; otherwise, a blank row separates position groups.
        if (s.Mode == 2 && c.FantasyTeam != team) {
            result.Rows.push_back(
                {InquiryRow::Type::Team, {s.FantasyTeamNames.value(c.FantasyTeam - 1).trimmed()}});
            position = -1;
        } else if (position >= 0 && c.PositionOrder != position) {
            result.Rows.push_back({InquiryRow::Type::Blank, EmptyCells()});
        }
        team = c.FantasyTeam;
        position = c.PositionOrder;
        const QStringList who = {c.Entry->Name.trimmed(), c.Entry->Position.trimmed(),
                                 c.Entry->Team.trimmed()};
        if (!s.Detail) {
            // A summary row: name, position, team, an empty Wk cell, the eight total figures, and
            // the weeks label, making 13 cells.
            result.Rows.push_back({InquiryRow::Type::Player,
                                   who + QStringList{QString()} +
                                       InquiryFigureCells(c.Kind, c.Total) + QStringList{weeks}});
            continue;
        }
        // Only the first week row names the player and is typed Player; later rows are Week rows
        // with empty leading cells. For weeks 3 to 5, this gives rows for weeks 3, 4 and 5, then a
        // total row labelled "3-5".
        for (std::size_t i = 0; i < c.Weeks.size(); ++i) {
            const QStringList lead = i == 0 ? who : QStringList{{}, {}, {}};
            result.Rows.push_back({i == 0 ? InquiryRow::Type::Player : InquiryRow::Type::Week,
                                   lead + QStringList{QString::number(s.FromWeek + int(i))} +
                                       InquiryFigureCells(c.Kind, c.Weeks[i]) +
                                       QStringList{QString()}});
        }
        result.Rows.push_back({InquiryRow::Type::Total, QStringList{{}, {}, {}, {}} +
                                                            InquiryFigureCells(c.Kind, c.Total) +
                                                            QStringList{weeks}});
    }
    return result;
}

} // namespace kvl
