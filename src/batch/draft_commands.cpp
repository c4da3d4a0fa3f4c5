/*
 * Provides the draft commands. Each opens the league and the player file, drives a DraftRun with
 * command-line answers in place of the desktop's dialogs and panels, writes the draft record and
 * prints the board as JSON. ArgumentChooser answers the run's choices, and ProtectPrompter answers
 * the two protection questions while passing every other question to the session's prompter.
 * RunDraftStep is the shared path: it refuses auction leagues, snapshots the record, runs one
 * step, and puts the snapshot back when a question goes unanswered. Every step except start and
 * resume first calls ContinueDraft, which brings the run to the pick where the record stands.
 */
#include "batch/batch_arguments.h"
#include "batch/batch_command.h"
#include "draft/draft_run.h"
#include "league/league.h"
#include "nfl/player_file.h"
#include "platform/batch_prompter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <utility>

namespace kvl {
namespace {

// The draft's dialogs and panels answered from the command line: the skip
// choice, the teams in turn, the resume point once, and one Perform Trade of
// the picks given.
class ArgumentChooser : public DraftChooser {
public:
    // skip_ answers every skip-choice question: draft-skip passes 1 for --move and 2 for --skip,
    // and every other command passes 0.
    explicit ArgumentChooser(int skip = 0) : skip_(skip) {}
    int SkipChoice(int) override { return skip_; }
    std::optional<int> ChooseTeam(const QString&) override {
        // Teams are handed out one per call, in order; for Teams {1, 3} the answers are 1, then 3,
        // then nullopt.
        if (nextTeam_ >= Teams.size()) {
            return std::nullopt;
        }
        return Teams[nextTeam_++];
    }
    std::optional<PickPlace> ResumePoint(PickPlace) override {
        // A refused point is not offered again: the panel is cancelled.
        return std::exchange(Point, std::nullopt);
    }
    void TradePanel(DraftRun& run, int first, int second) override {
        // The outcome is kept because DraftTradeCommand counts a trade only when both TradePicks
        // and this flag are true.
        Traded = run.Trade(first, second, FirstPicks, SecondPicks);
    }

    std::vector<int> Teams;
    std::optional<PickPlace> Point;
    std::vector<PickPlace> FirstPicks;
    std::vector<PickPlace> SecondPicks;
    bool Traded = false;

private:
    int skip_;
    std::size_t nextTeam_ = 0;
};

// Answers the two protection questions from --protect and hands every other
// message to the command line's prompter.
class ProtectPrompter : public Prompter {
public:
    ProtectPrompter(Prompter& inner, std::optional<QString> protect)
        : inner_(inner), protect_(std::move(protect)) {}
    Answer Ask(const Message& m) override {
        // Questions are matched by exact title. Without --protect, both protection questions go to
        // the inner prompter like any other.
        if (protect_ && m.Title == u"Start Draft") {
            // "none" answers No to starting with protection; "first" and "last" answer Yes and
            // then split at the Begin/End question below.
            return *protect_ == u"none" ? Answer::No : Answer::Yes;
        }
        if (protect_ && m.Title == u"Assign to Begin/End") {
            // "first" answers Yes here and "last" answers No.
            return *protect_ == u"first" ? Answer::Yes : Answer::No;
        }
        return inner_.Ask(m);
    }
    // The other kinds of request are forwarded unchanged.
    std::optional<QString> Input(const InputRequest& r) override { return inner_.Input(r); }
    std::optional<QString> OpenFile(const FileRequest& r) override { return inner_.OpenFile(r); }
    std::optional<QString> SaveFile(const FileRequest& r) override { return inner_.SaveFile(r); }
    std::optional<QString> ChooseFolder(const FileRequest& r) override {
        return inner_.ChooseFolder(r);
    }

private:
    Prompter& inner_;
    std::optional<QString> protect_;
};

QString StateText(const DraftRecord& draft) {
    // The order of the checks matters: a completed draft is reported first, and an empty owner at
    // round 1 pick 1 means no order has been assigned.
    if (draft.CurrentRound == DraftRecord::Completed) {
        return QStringLiteral("completed");
    }
    if (draft.Draft(1, 1, DraftRecord::Owner) == 0) {
        return QStringLiteral("no order");
    }
    bool picked = false;
    // The scan covers the record's full Rounds by Picks grid, not just the league's size, and
    // stops at the first drafted player.
    for (int r = 1; r <= DraftRecord::Rounds && !picked; ++r) {
        for (int p = 1; p <= DraftRecord::Picks && !picked; ++p) {
            picked = draft.Draft(r, p, DraftRecord::Player) != 0;
        }
    }
    // A draft counts as started once it is past round 1 pick 1 or any pick holds a player.
    const bool started = draft.CurrentRound > 1 || draft.CurrentPick > 1 || picked;
    return started ? QStringLiteral("in progress") : QStringLiteral("order assigned");
}

QJsonObject BoardJson(const League& league, const DraftRun* run) {
    const DraftRecord& d = league.Draft;
    // Clamping keeps the loops inside the record; a DraftRounds of 0 yields an empty picks list.
    const int teams = std::clamp<int>(league.Options.NumberOfTeams, 0, DraftRecord::Picks);
    const int rounds = std::clamp<int>(league.Options.DraftRounds, 0, DraftRecord::Rounds);
    QJsonArray picks;
    // Picks are listed round by round, in pick order within each round.
    for (int r = 1; r <= rounds; ++r) {
        for (int p = 1; p <= teams; ++p) {
            picks.append(QJsonObject{
                {QStringLiteral("round"), r},
                {QStringLiteral("pick"), p},
                {QStringLiteral("owner"), d.Draft(r, p, DraftRecord::Owner)},
                {QStringLiteral("player"), d.Draft(r, p, DraftRecord::Player)},
                {QStringLiteral("preassigned"), d.Draft(r, p, DraftRecord::Preassigned)}});
        }
    }
    QJsonObject board{{QStringLiteral("state"), StateText(d)},
                      {QStringLiteral("CurrentRound"), d.CurrentRound},
                      {QStringLiteral("CurrentPick"), d.CurrentPick},
                      {QStringLiteral("picks"), picks}};
    // The live fields appear only while a run is drafting; without a run, for example a closed
    // draft on draft-board, the board has only its state, current place and picks.
    if (run != nullptr && run->CurrentStage() == DraftRun::Stage::Drafting) {
        const int team = run->OnClockTeam();
        board.insert(QStringLiteral("round"), run->Current().Round);
        board.insert(QStringLiteral("pick"), run->Current().Pick);
        board.insert(QStringLiteral("onClock"),
                     QJsonObject{{QStringLiteral("team"), team},
                                 {QStringLiteral("name"), league.TeamName(team).trimmed()}});
        board.insert(QStringLiteral("onDeck"), run->OnDeckText());
        board.insert(QStringLiteral("lastPick"), run->LastPickText());
        QJsonArray prior;
        // Prior picks are listed in the reverse of the order Prior() keeps them.
        for (auto it = run->Prior().rbegin(); it != run->Prior().rend(); ++it) {
            prior.append(
                QJsonObject{{QStringLiteral("round"), it->Place.Round},
                            {QStringLiteral("pick"), it->Place.Pick},
                            {QStringLiteral("name"),
                             it->Skipped ? QStringLiteral("Pick Skipped") : it->Player.Name},
                            {QStringLiteral("team"), it->Player.Team},
                            {QStringLiteral("pos"), it->Player.Pos},
                            {QStringLiteral("fantasyTeam"), run->FantasyTeamOf(*it)}});
        }
        board.insert(QStringLiteral("prior"), prior);
    }
    return board;
}

// Bundles the league and the player file, built over the same session.
struct DraftSession {
    League league;
    PlayerFile players;
    explicit DraftSession(Session& s) : league(s), players(s) {}
};

// Opens the league and the player file, runs `step` on a DraftRun and writes
// the record while the draft goes on. A question left unanswered puts the
// record back as it was, so the command changes nothing.
int RunDraftStep(BatchContext& context, const QString& folder, Prompter& prompts,
                 DraftChooser& chooser, const std::function<int(DraftRun&, League&)>& step) {
    DraftSession s(context.Sess);
    if (!OpenLeague(context, s.league, folder) || !OpenPlayers(context, s.players)) {
        return ExitFailed;
    }
    // Any non-zero DraftType is refused as an auction; only type 0 runs here.
    if (s.league.Options.DraftType != 0) {
        return Refused(context, QStringLiteral("league %1 drafts by auction").arg(folder));
    }
    context.Sess.MessageTitle = QString::fromLatin1(DraftTitle);
    // The snapshot is taken before the DraftRun exists, so it holds the record exactly as it was
    // read.
    const DraftRecord before = s.league.Draft;
    DraftRun run(s.league, s.players, prompts, chooser);
    int status = ExitFailed;
    try {
        status = step(run, s.league);
    } catch (const QuestionUnanswered&) {
        // Record 19 is rewritten from the snapshot and the exception is rethrown, so RunBatch
        // exits ExitQuestion with nothing changed; the result of that write is not checked.
        s.league.Draft = before;
        s.league.PutRecord(19);
        throw;
    }
    // This function writes record 19 only while the run is still drafting; a failed write returns
    // ExitFailed without printing a board.
    if (run.CurrentStage() == DraftRun::Stage::Drafting && !s.league.PutRecord(19)) {
        return ExitFailed;
    }
    // The board is printed even after a refused step, and the exit status is still the step's own.
    context.PrintJson(BoardJson(s.league, &run));
    return status;
}

// For every command but start and resume: the draft goes on where the
// record stands.
bool ContinueDraft(BatchContext& context, DraftRun& run, const League& league) {
    // The completed check comes before Continue, so a finished draft gets its own message.
    if (league.Draft.CurrentRound == DraftRecord::Completed) {
        Refused(context, QStringLiteral("the draft is completed"));
        return false;
    }
    if (run.Continue() != DraftRun::Stage::Drafting) {
        Refused(context, QStringLiteral("the draft cannot go on"));
        return false;
    }
    return true;
}

int DraftBoardCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    DraftSession s(context.Sess);
    if (!OpenLeague(context, s.league, folder) || !OpenPlayers(context, s.players)) {
        return ExitFailed;
    }
    // Looking must change nothing: questions are answered No and nothing
    // is written.
    BatchPrompter quiet(BatchAnswerPolicy::No, context.Err);
    ArgumentChooser chooser;
    DraftRun run(s.league, s.players, quiet, chooser);
    // Continue runs only for a draft that is not completed, has an assigned order and is not an
    // auction; only then is the run passed to BoardJson.
    const bool open = s.league.Draft.CurrentRound != DraftRecord::Completed &&
                      s.league.Draft.Draft(1, 1, DraftRecord::Owner) != 0 &&
                      s.league.Options.DraftType == 0;
    if (open) {
        run.Continue();
    }
    context.PrintJson(BoardJson(s.league, open ? &run : nullptr));
    return ExitOk;
}

int DraftStartCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<QString> protect = context.TakeOption(QStringLiteral("--protect"));
    context.ExpectNoMoreArgs();
    // A value other than first, last or none is a usage error, found after all the arguments have
    // been taken.
    if (protect && *protect != u"first" && *protect != u"last" && *protect != u"none") {
        throw UsageError("--protect takes first, last or none");
    }
    ProtectPrompter prompts(context.Sess.Prompts(), protect);
    ArgumentChooser chooser;
    return RunDraftStep(context, folder, prompts, chooser, [&](DraftRun& run, League&) {
        // Open, not Continue: a Resume stage means the draft is already under way.
        const DraftRun::Stage stage = run.Open();
        if (stage == DraftRun::Stage::Resume) {
            return Refused(context, QStringLiteral("the draft is under way: use draft-resume"));
        }
        return stage == DraftRun::Stage::Drafting
                   ? int(ExitOk)
                   : Refused(context, QStringLiteral("the draft was not started"));
    });
}

int DraftPickCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<int> key = TakeInt(context, QStringLiteral("--key"), 1, 9999, false);
    const std::optional<QString> name = context.TakeOption(QStringLiteral("--name"));
    context.ExpectNoMoreArgs();
    // Exactly one of the two must be given; both or neither is a usage error.
    if (key.has_value() == name.has_value()) {
        throw UsageError("give either --key K or --name \"Last, First\"");
    }
    ArgumentChooser chooser;
    return RunDraftStep(
        context, folder, context.Sess.Prompts(), chooser, [&](DraftRun& run, League& league) {
            if (!ContinueDraft(context, run, league)) {
                return int(ExitFailed);
            }
            int chosen = key.value_or(0);
            if (name) {
                // The name must match exactly one available player; with two namesakes, --key
                // settles the choice.
                const std::vector<int> keys = run.KeysByName(*name);
                if (keys.size() != 1) {
                    return Refused(
                        context, keys.empty()
                                     ? QStringLiteral("no available player is named %1").arg(*name)
                                     : QStringLiteral("several available players are "
                                                      "named %1: use --key")
                                           .arg(*name));
                }
                chosen = keys.front();
            }
            // A --key is also checked against the available list, so a key that is unknown or
            // already drafted is refused before Pick.
            const std::vector<AvailableRow> rows = run.Available();
            if (std::none_of(rows.begin(), rows.end(),
                             [&](const AvailableRow& r) { return r.Player.Key == chosen; })) {
                return Refused(context, QStringLiteral("player %1 is not available").arg(chosen));
            }
            return run.Pick(chosen) ? int(ExitOk)
                                    : Refused(context, QStringLiteral("the pick was not made"));
        });
}

int DraftSkipCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const bool move = context.TakeFlag(QStringLiteral("--move"));
    const bool skip = context.TakeFlag(QStringLiteral("--skip"));
    context.ExpectNoMoreArgs();
    if (move == skip) {
        throw UsageError("give either --move or --skip");
    }
    // 1 answers the skip question with move and 2 with skip.
    ArgumentChooser chooser(move ? 1 : 2);
    return RunDraftStep(
        context, folder, context.Sess.Prompts(), chooser, [&](DraftRun& run, League& league) {
            if (!ContinueDraft(context, run, league)) {
                return int(ExitFailed);
            }
            // The place and owner are captured first, because success is judged by change: the run
            // left drafting, the pick moved or the owner changed. Otherwise the command reports
            // that the pick stays.
            const PickPlace at = run.Current();
            const int owner = run.OnClockTeam();
            run.SkipOwner(false);
            const bool changed = run.CurrentStage() != DraftRun::Stage::Drafting ||
                                 !(run.Current() == at) || run.OnClockTeam() != owner;
            return changed ? int(ExitOk) : Refused(context, QStringLiteral("the pick stays"));
        });
}

int DraftReverseCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    ArgumentChooser chooser;
    return RunDraftStep(
        context, folder, context.Sess.Prompts(), chooser, [&](DraftRun& run, League& league) {
            if (!ContinueDraft(context, run, league)) {
                return int(ExitFailed);
            }
            return run.Reverse() ? int(ExitOk)
                                 : Refused(context, QStringLiteral("nothing was reversed"));
        });
}

int DraftResumeCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    // The round runs from 1 to DraftRecord::Rounds and the pick from 1 to DraftRecord::Picks.
    const int round = *TakeInt(context, QStringLiteral("--round"), 1, DraftRecord::Rounds, true);
    const int pick = *TakeInt(context, QStringLiteral("--pick"), 1, DraftRecord::Picks, true);
    context.ExpectNoMoreArgs();
    ArgumentChooser chooser;
    return RunDraftStep(
        context, folder, context.Sess.Prompts(), chooser, [&](DraftRun& run, League&) {
            // Open must report Resume; a Drafting stage means the draft never stopped, so there is
            // nothing to resume.
            const DraftRun::Stage stage = run.Open();
            if (stage == DraftRun::Stage::Drafting) {
                return Refused(context,
                               QStringLiteral("the draft has not begun: nothing to resume"));
            }
            if (stage != DraftRun::Stage::Resume) {
                return Refused(context, QStringLiteral("the draft was not resumed"));
            }
            // Set just before AskResume, so ResumePoint answers with it once; a refused point is
            // not retried.
            chooser.Point = PickPlace{round, pick};
            return run.AskResume()
                       ? int(ExitOk)
                       : Refused(context, QStringLiteral("the draft cannot resume at round %1 "
                                                         "pick %2")
                                              .arg(round)
                                              .arg(pick));
        });
}

// Parses "1.3, 2.2" into round 1 pick 3 and round 2 pick 2. Each item is trimmed and empty items
// are skipped; "1.3.4", "x.2" or a place outside the record's grid is a usage error.
std::vector<PickPlace> TakePicks(BatchContext& context) {
    const std::optional<QString> text = context.TakeOption(QStringLiteral("--picks"));
    if (!text) {
        throw UsageError("--picks r.p,... is needed");
    }
    std::vector<PickPlace> picks;
    for (const QString& item : text->split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(u'.');
        bool okRound = false;
        bool okPick = false;
        const int round = parts.size() == 2 ? parts[0].toInt(&okRound) : 0;
        const int pick = parts.size() == 2 ? parts[1].toInt(&okPick) : 0;
        if (!okRound || !okPick || round < 1 || round > DraftRecord::Rounds || pick < 1 ||
            pick > DraftRecord::Picks) {
            throw UsageError("--picks takes round.pick pairs separated by commas, as in 1.3,2.2");
        }
        picks.push_back({round, pick});
    }
    return picks;
}

int DraftTradeCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    const std::optional<QString> teamsText = context.TakeOption(QStringLiteral("--teams"));
    const std::vector<PickPlace> picks = TakePicks(context);
    context.ExpectNoMoreArgs();
    // A missing --teams leaves no parts and falls into the usage error below; "1,3" gives a = 1
    // and b = 3.
    const QStringList teamParts = teamsText ? teamsText->split(u',') : QStringList{};
    bool okA = false;
    bool okB = false;
    const int a = teamParts.size() == 2 ? teamParts[0].trimmed().toInt(&okA) : 0;
    const int b = teamParts.size() == 2 ? teamParts[1].trimmed().toInt(&okB) : 0;
    // Team numbers are bounded by MaxTeams here; each pick is checked against the league's own
    // size inside the step.
    if (!okA || !okB || a < 1 || b < 1 || a > MaxTeams || b > MaxTeams) {
        throw UsageError("--teams takes two team numbers, as in 1,3");
    }
    ArgumentChooser chooser;
    return RunDraftStep(
        context, folder, context.Sess.Prompts(), chooser, [&](DraftRun& run, League& league) {
            if (!ContinueDraft(context, run, league)) {
                return int(ExitFailed);
            }
            // Each pick goes to the side of the team that owns it.
            for (const PickPlace p : picks) {
                // For example, with --teams 1,3 a pick owned by team 3 goes to SecondPicks, and a
                // pick owned by team 2, or one past the league's rounds or team count, refuses the
                // whole trade.
                const int owner = league.Draft.Draft(p.Round, p.Pick, DraftRecord::Owner);
                if (p.Round > league.Options.DraftRounds || p.Pick > league.Options.NumberOfTeams ||
                    (owner != a && owner != b)) {
                    return Refused(context, QStringLiteral("pick %1.%2 belongs to neither team")
                                                .arg(p.Round)
                                                .arg(p.Pick));
                }
                (owner == a ? chooser.FirstPicks : chooser.SecondPicks).push_back(p);
            }
            // Teams answers the two team choices with a, then b; Traded becomes true only if the
            // run reaches TradePanel.
            chooser.Teams = {a, b};
            return run.TradePicks() && chooser.Traded
                       ? int(ExitOk)
                       : Refused(context, QStringLiteral("the picks were not traded"));
        });
}

int DraftStopCommand(BatchContext& context) {
    const QString folder = TakeLeague(context);
    context.ExpectNoMoreArgs();
    ArgumentChooser chooser;
    return RunDraftStep(
        context, folder, context.Sess.Prompts(), chooser, [&](DraftRun& run, League& league) {
            if (!ContinueDraft(context, run, league)) {
                return int(ExitFailed);
            }
            // Per this command's summary, stopping at the draft's end completes it; a false result
            // from Stop is refused as "the draft goes on".
            return run.Stop() ? int(ExitOk) : Refused(context, QStringLiteral("the draft goes on"));
        });
}

} // namespace

void AddDraftCommands(CommandRegistry& registry) {
    // Every draft command is added with Add, so each needs the program folder and none may draw.
    const auto add = [&](const char* name, const char* usage, const char* summary,
                         int (*run)(BatchContext&)) {
        registry.Add({QString::fromLatin1(name), QString::fromLatin1(usage),
                      QString::fromLatin1(summary), true, run});
    };
    add("draft-board", "--league L",
        "prints the draft: its state, the pick on the clock, on deck, the last pick and every "
        "pick",
        DraftBoardCommand);
    add("draft-start", "--league L [--protect first|last|none]",
        "starts the draft (or restarts a completed one), protecting rostered players first or "
        "last",
        DraftStartCommand);
    add("draft-pick", "--league L (--key K | --name \"Last, First\")",
        "makes the pick on the clock", DraftPickCommand);
    add("draft-skip", "--league L (--move | --skip)",
        "moves the pick on the clock to the next pick's owner, or skips it", DraftSkipCommand);
    add("draft-reverse", "--league L", "goes back to the previous pick", DraftReverseCommand);
    add("draft-resume", "--league L --round R --pick P",
        "resumes a stopped draft at or before the pick where it stopped", DraftResumeCommand);
    add("draft-trade", "--league L --teams A,B --picks r.p,...", "trades picks between two teams",
        DraftTradeCommand);
    add("draft-stop", "--league L", "stops the draft; at its end, completes it", DraftStopCommand);
}

} // namespace kvl
