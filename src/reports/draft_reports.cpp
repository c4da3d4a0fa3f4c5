/*
 * Prints two draft reports from the league's draft record. The work sheets, built by WorkSheets,
 * hold the pick grid, the team list, the NFL bye weeks and then the commissioner and/or per-owner
 * sheets. The summary lists each pick, counts picks per NFL team and position and, for auctions,
 * totals each team's spending. Both entry points return false after showing why when a
 * precondition fails before the printer opens, and true once printing has begun, even when
 * cancelled. Draft cells are read by round, pick and field: player key 0 means no pick yet and a
 * negative key means skipped.
 */
#include "reports/draft_reports.h"

#include "league/league.h"
#include "league/schedule_draft.h"
#include "nfl/nfl_tables.h"
#include "nfl/player_file.h"
#include "nfl/player_record.h"
#include "platform/numbers.h"
#include "program/session.h"
#include "reports/report_output.h"
#include "reports/report_parts.h"
#include "reports/weekly_reports.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kvl {
namespace {

using report::Format;
using report::Header;
using report::Row;
using report::TeamsOf;

// The DraftType value that marks an auction draft.
constexpr int AuctionDraft = 1;

// Team numbers outside the league's teams, such as 0 for an unassigned pick, give an empty name.
QString TeamNameOf(const ReportRun& run, int team) {
    return report::IsTeam(run.Lg.Options, team) ? run.Lg.TeamName(team).trimmed() : QString();
}

QString NotFoundText(int key) {
    return QStringLiteral("ID ") + QString::number(key) + QStringLiteral(" not found!");
}

// ---------------------------------------------------------------------------
// Work sheets

class WorkSheets {
public:
    // Bye weeks are read once from the settings here, and players_ caches lookups into run.Players
    // for every later row.
    WorkSheets(ReportRun& run, int rounds)
        : run_(run), o_(run.Lg.Options), draft_(run.Lg.Draft), teams_(TeamsOf(o_)), rounds_(rounds),
          players_(run.Players), byes_(ReadByeWeekSetting(run.Sess.Settings.ByeWeek)) {}

    // One row per round and one column per pick slot, so 10 teams give 11 columns. Each cell holds
    // the owning team's number, or is blank when the owner is not a league team.
    void OrderGrid() {
        QString format = Format(">~.5in");
        QStringList header{QStringLiteral("Rnd")};
        for (int p = 1; p <= teams_; ++p) {
            format += QStringLiteral("|.25in");
            header << QString::number(p);
        }
        QList<ReportRow> rows;
        for (int r = 1; r <= rounds_; ++r) {
            QStringList cells{QString::number(r)};
            for (int p = 1; p <= teams_; ++p) {
                const int owner = draft_.Draft(r, p, DraftRecord::Owner);
                cells << (report::IsTeam(o_, owner) ? QString::number(owner) : QString());
            }
            rows << Row(cells);
        }
        run_.Writer.AddTable(format, header, rows);
        run_.Writer.Write(QStringLiteral("\n"));
    }

    void TeamList() {
        QList<ReportRow> rows;
        for (int t = 1; t <= teams_; ++t) {
            rows << Row({QString::number(t), TeamNameOf(run_, t)});
        }
        run_.Writer.AddTable(Format(">~.6in|<3in"), Header("Team #|Team Name"), rows);
        run_.Writer.Write(QStringLiteral("\n"));
    }

    // The 32 teams in two columns, the first half down the left.
    void ByeTable() {
        // Rounding up pairs row i with team i + half. With 32 teams half is 16, and an odd count
        // would leave the last right-hand pair blank.
        const int half = (NflTeamCount + 1) / 2;
        QList<ReportRow> rows;
        for (int i = 0; i < half; ++i) {
            QStringList cells = ByeCells(i);
            cells << (i + half < NflTeamCount ? ByeCells(i + half)
                                              : QStringList{QString(), QString()});
            rows << Row(cells);
        }
        run_.Writer.AddTable(Format("<~2in|<~1in|<~2in|<~1in"),
                             Header("NFL Team|Bye Week|NFL Team|Bye Week"), rows);
    }

    // Each round is its own group, ending in a blank row of seven spaces to match the seven
    // columns. Only the first table carries the format and header, and the later ones pass true as
    // the last argument. Cancel is checked before each round, and false tells the caller to skip
    // the owner sheets.
    bool Commissioner() {
        ReportOutput& out = run_.Output;
        out.Title = o_.LeagueName.trimmed() + QStringLiteral(" - Commissioner Work Sheets");
        out.PageEject();
        bool first = true;
        for (int r = 1; r <= rounds_; ++r) {
            if (out.Cancel) {
                return false;
            }
            QList<ReportRow> rows;
            for (int p = 1; p <= teams_; ++p) {
                const int owner = draft_.Draft(r, p, DraftRecord::Owner);
                rows << Row(
                    QStringList{QString::number(r), QString::number(p), TeamNameOf(run_, owner)} +
                    PlayerCells(r, p));
            }
            rows << Row(QStringList(7, QStringLiteral(" ")));
            run_.Writer.BeginGroup();
            run_.Writer.AddTable(
                first ? Format(">.5in|>.5in|<2in|<2.5in|<.5in|<.5in|<~1in") : QString(),
                first ? Header("Round|Pick|Team|Player Selected|Team|Pos|Bye Week") : QStringList{},
                rows, !first);
            run_.Writer.EndGroup();
            first = false;
        }
        return true;
    }

    // Each team gets its own page. Its picks are found by scanning every round and pick slot, so
    // rows come in round-then-pick order.
    bool Owners() {
        ReportOutput& out = run_.Output;
        for (int t = 1; t <= teams_; ++t) {
            if (out.Cancel) {
                return false;
            }
            const QString name = TeamNameOf(run_, t);
            run_.ShowStatus(QStringLiteral("Now processing ") + name);
            out.Title =
                o_.LeagueName.trimmed() + QStringLiteral(" - Owner Work Sheets for ") + name;
            out.PageEject();
            QList<ReportRow> rows;
            for (int r = 1; r <= rounds_; ++r) {
                for (int p = 1; p <= teams_; ++p) {
                    if (draft_.Draft(r, p, DraftRecord::Owner) == t) {
                        rows << Row(QStringList{QString::number(r), QString::number(p)} +
                                    PlayerCells(r, p));
                    }
                }
            }
            run_.Writer.AddTable(Format(">.5in|>.5in|<3.5in|<.5in|<.5in|<~1in"),
                                 Header("Round|Pick|Player Selected|Team|Pos|Bye Week"), rows);
        }
        return true;
    }

private:
    // Bye weeks are shifted by the league's StartWeekOffset, as on the player rows.
    QStringList ByeCells(int team) const {
        return {NflTeamName(team),
                ByeWeekText(byes_, NflTeamCode(team), o_.StartWeekOffset).trimmed()};
    }

    // Player Selected, Team, Pos, Bye Week: empty to be filled in by hand
    // until the pick is made.
    QStringList PlayerCells(int round, int pick) {
        // Key 0 gives four blank cells to write in by hand, a negative key gives "Pick Skipped",
        // and a key missing from the player file gives "ID n not found!".
        const int key = draft_.Draft(round, pick, DraftRecord::Player);
        if (key == 0) {
            return QStringList(4, QString());
        }
        if (key < 0) {
            return {QStringLiteral("Pick Skipped"), QString(), QString(), QString()};
        }
        const std::optional<PlayerRecord>& player = players_.Find(key);
        if (!player) {
            return {NotFoundText(key), QString(), QString(), QString()};
        }
        return {player->PlayerName.trimmed(), player->NflTeam.trimmed(), player->Position.trimmed(),
                ByeWeekText(byes_, player->NflTeam, o_.StartWeekOffset).trimmed()};
    }

    ReportRun& run_;
    const LeagueOptions& o_;
    const DraftRecord& draft_;
    int teams_;
    int rounds_;
    report::PlayerCache players_;
    ByeWeeks byes_;
};

// ---------------------------------------------------------------------------
// Summary

// The position columns of the picks-per-NFL-team table, in its order.
constexpr std::array<const char*, 11> SummaryPositions{"QB", "RB", "WR", "TE", "K", "DL",
                                                       "LB", "DB", "DT", "TO", "ST"};

// Finds the summary column for a trimmed position, so " DL" gives 5. An unknown position gives -1,
// and such a pick counts only in the Total column.
int SummaryColumn(const QString& position) {
    const QString code = position.trimmed();
    for (std::size_t i = 0; i < SummaryPositions.size(); ++i) {
        if (code == QLatin1String(SummaryPositions[i])) {
            return int(i);
        }
    }
    return -1;
}

// One row's tallies: a count per summary position and the row's total, which also includes picks
// with an unknown position.
struct PickCounts {
    std::array<int, SummaryPositions.size()> ByPosition{};
    int Total = 0;
};

// Produces the label, eleven counts and the total, which is 13 cells and matches the 13 summary
// columns.
QStringList CountCells(const QString& label, const PickCounts& counts) {
    QStringList cells{label};
    for (const int n : counts.ByPosition) {
        cells << QString::number(n);
    }
    cells << QString::number(counts.Total);
    return cells;
}

} // namespace

// The checks run in this order: auction drafts are refused, at least one sheet type must be
// chosen, and round 1 pick 1 must have an owner. Each failure shows a message and returns false
// before the printer opens.
bool PrintDraftWorkSheets(ReportRun& run) {
    const LeagueOptions& o = run.Lg.Options;
    Prompter& prompts = run.Sess.Prompts();
    if (o.DraftType == AuctionDraft) {
        prompts.Show(QStringLiteral("Draft work sheets only apply to a regular type draft, not an "
                                    "auction draft."),
                     QStringLiteral("Draft Work Sheet"), MessageIcon::Information);
        return false;
    }
    if (!run.Selections.DraftCommissioner && !run.Selections.DraftOwners) {
        prompts.Show(QStringLiteral("Please select one or both types of work sheets to print."),
                     run.Sess.MessageTitle, MessageIcon::Information);
        return false;
    }
    if (run.Lg.Draft.Draft(1, 1, DraftRecord::Owner) == 0) {
        prompts.Show(QStringLiteral("Draft order for this league has not yet been assigned!  Can't "
                                    "print report yet."),
                     run.Sess.MessageTitle, MessageIcon::Information);
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Draft Order Work Sheets");
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    // Clamping to 0..DraftRecord::Rounds keeps an out-of-range round count from reading past the
    // draft record.
    WorkSheets sheets(run, std::clamp(int(o.DraftRounds), 0, DraftRecord::Rounds));
    sheets.OrderGrid();
    sheets.TeamList();
    sheets.ByeTable();
    // If the commissioner sheets are cancelled, the owner sheets are skipped, but true is still
    // returned because printing had begun.
    if (run.Selections.DraftCommissioner && !sheets.Commissioner()) {
        return true;
    }
    if (run.Selections.DraftOwners) {
        sheets.Owners();
    }
    return true;
}

bool PrintDraftSummary(ReportRun& run) {
    const LeagueOptions& o = run.Lg.Options;
    const DraftRecord& draft = run.Lg.Draft;
    const bool auction = o.DraftType == AuctionDraft;
    const int teams = TeamsOf(o);
    // In an auction, AuctionMaxPlayers takes the place of the round count, with the same clamp as
    // the work sheets.
    const int rounds =
        std::clamp(int(auction ? o.AuctionMaxPlayers : o.DraftRounds), 0, DraftRecord::Rounds);
    bool started = false;
    // The scan stops at the first nonzero player key, so a skipped pick also counts as a start.
    for (int r = 1; r <= rounds && !started; ++r) {
        for (int p = 1; p <= teams && !started; ++p) {
            started = draft.Draft(r, p, DraftRecord::Player) != 0;
        }
    }
    Prompter& prompts = run.Sess.Prompts();
    if (!started) {
        prompts.Show(QStringLiteral("The draft for this league has not yet started. There is no "
                                    "information to report yet."),
                     run.Sess.MessageTitle, MessageIcon::Information);
        return false;
    }
    // Confirmation is asked only while the draft is not Completed, and declining returns false
    // before printing.
    if (draft.CurrentRound != DraftRecord::Completed &&
        !prompts.Confirm(QStringLiteral("The draft is currently in progress. Do you wish to print "
                                        "this report anyway?"),
                         run.Sess.MessageTitle)) {
        return false;
    }
    ReportOutput& out = run.Output;
    out.Title = o.LeagueName.trimmed() + QStringLiteral(" - Draft Summary");
    out.SubHeadings = {};
    if (!out.OpenPrinter()) {
        return false;
    }
    const bool salaryCap = o.UseSalaryCap != 0;
    report::PlayerCache players(run.Players);
    // Rows are indexed by FindNflTeam's result, and unknown team codes fall into FreeAgentIndex.
    std::array<PickCounts, NflTeamEntries> byNflTeam{};
    PickCounts total;
    // One spending total per team, indexed by team number minus one.
    std::vector<int64_t> spent(std::size_t(teams), 0);
    bool anyProtected = false;
    bool first = true;
    for (int r = 1; r <= rounds; ++r) {
        if (out.Cancel) {
            return true;
        }
        QList<ReportRow> rows;
        for (int p = 1; p <= teams; ++p) {
            const int key = draft.Draft(r, p, DraftRecord::Player);
            if (key == 0) {
                continue;
            }
            const int owner = draft.Draft(r, p, DraftRecord::Owner);
            // A Preassigned value of -1 marks a kept (protected) player; any other value is used
            // as the pick's price.
            const int preassigned = draft.Draft(r, p, DraftRecord::Preassigned);
            const bool kept = preassigned == -1;
            QString name;
            QString position;
            QString nflTeam;
            // A kept player costs 0 unless the league uses a salary cap and the player is found,
            // in which case the player's Salary is used. A skipped pick always costs 0.
            int64_t price = kept ? 0 : preassigned;
            if (key < 0) {
                name = QStringLiteral("Pick Skipped");
                price = 0;
            } else if (const std::optional<PlayerRecord>& player = players.Find(key); !player) {
                name = NotFoundText(key);
            } else {
                name = player->PlayerName.trimmed();
                position = player->Position.trimmed();
                nflTeam = player->NflTeam.trimmed();
                if (kept && salaryCap) {
                    price = player->Salary;
                }
                int index = FindNflTeam(player->NflTeam);
                if (index < 0) {
                    index = FreeAgentIndex;
                }
                const int column = SummaryColumn(player->Position);
                // A found player adds one to its NFL team's row and to the grand total, including
                // Total even when the position column is unknown.
                for (PickCounts* c : {&byNflTeam[std::size_t(index)], &total}) {
                    if (column >= 0) {
                        ++c->ByPosition[std::size_t(column)];
                    }
                    ++c->Total;
                }
            }
            // Kept picks with a positive key get "*", including players not found in the file, and
            // this sets the footnote flag.
            if (kept && key > 0) {
                name += QStringLiteral(" *");
                anyProtected = true;
            }
            // The overall pick number: with 10 teams, round 3 pick 4 is (3 - 1) * 10 + 4 = 24.
            const QString number = QString::number((r - 1) * teams + p);
            if (auction) {
                if (report::IsTeam(o, owner)) {
                    // Spending is added only for owners that are league teams, so an unowned
                    // pick's price is not counted.
                    spent[std::size_t(owner - 1)] += price;
                }
                rows << Row({number, name, position, nflTeam, FormatMoneyHundredths(price),
                             TeamNameOf(run, owner)});
            } else {
                rows << Row({number, QString::number(r), QString::number(p), name, position,
                             nflTeam, TeamNameOf(run, owner)});
            }
        }
        // A round with no picks prints nothing and leaves `first` set, so the header lands on the
        // first round that has rows.
        if (rows.isEmpty()) {
            continue;
        }
        if (auction) {
            run.Writer.AddTable(
                first ? Format(">.35in|<~2in|<~.35in|<~.5in|>1in|<~2in") : QString(),
                first ? Header("#|Player Name|Pos|Team|Amount|Fantasy Team") : QStringList{}, rows,
                !first);
        } else {
            run.Writer.AddTable(
                first ? Format(">.35in|>.35in|>.375 in|<~2in|<~.35in|<~.5in|<~2in") : QString(),
                first ? Header("#|Rnd|Pick|Player Name|Pos|Team|Fantasy Team") : QStringList{},
                rows, !first);
        }
        first = false;
    }
    // A cancel during the rounds returned earlier, so the footnote and count table are skipped in
    // that case.
    run.Writer.SetAlign(ReportAlign::Body);
    if (anyProtected) {
        run.Writer.Write(QStringLiteral("  * indicates a protected player\n"));
    }
    run.Writer.Write(QStringLiteral("\n"));
    if (out.Cancel) {
        return true;
    }
    QList<ReportRow> rows;
    for (int i = 0; i < NflTeamEntries; ++i) {
        // The free-agent line only when a free agent was taken.
        if (i == FreeAgentIndex && byNflTeam[std::size_t(i)].Total == 0) {
            continue;
        }
        rows << Row(CountCells(NflTeamName(i), byNflTeam[std::size_t(i)]));
    }
    rows << Row(CountCells(QStringLiteral("Total"), total), true);
    run.Writer.BeginGroup();
    run.Writer.AddTable(Format("<~1.5in|>.35in|>.35in|>.35in|>.35in|>.35in|>.35in|>.35in|>.35in|>."
                               "35in|>.35in|>.35in|>.5in"),
                        Header("NFL Team|QB|RB|WR|TE|K|DL|LB|DB|DT|TO|ST|Total"), rows);
    run.Writer.EndGroup();
    // The spending table appears only for auctions, with one row per team, even for a team that
    // spent 0.
    if (auction && !out.Cancel) {
        run.Writer.Write(QStringLiteral("\n"));
        QList<ReportRow> spending;
        for (int t = 1; t <= teams; ++t) {
            spending << Row({TeamNameOf(run, t), FormatMoneyHundredths(spent[std::size_t(t - 1)])});
        }
        run.Writer.AddTable(Format("<~1.5in|>1.5in"), Header("Team|Amount Spent"), spending);
    }
    return true;
}

} // namespace kvl
