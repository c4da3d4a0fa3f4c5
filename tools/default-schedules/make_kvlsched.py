#!/usr/bin/env python3
"""Writes KVLSCHED.DAT, the default league schedules shipped in resources/.

For every even league size from 4 to 16 teams there is a plain round-robin
schedule, and for 8, 12 and 14 teams also one for two divisions (teams 1 to
N/2 and N/2+1 to N), whose header carries the word DIVISION.

Format: a header line starts with an apostrophe and holds the number of
teams in characters 5-6; each following line is one week, in which team k
owns characters 3k-2..3k: the opponent's number in two digits, then a blank
when team k is at home or "@" when it is the visitor. An empty line ends the
schedule.
"""
import sys

WEEKS = 17


def circle_rounds(teams):
    """Round-robin rounds by the circle method: a list of rounds of (a, b)."""
    players = list(teams)
    if len(players) % 2:
        players.append(None)
    n = len(players)
    rounds = []
    for r in range(n - 1):
        pairs = []
        for i in range(n // 2):
            a, b = players[i], players[n - 1 - i]
            pairs.append((a, b) if (r + i) % 2 == 0 else (b, a))
        rounds.append(pairs)
        players = [players[0]] + [players[-1]] + players[1:-1]
    return rounds


def plain_weeks(n):
    rounds = circle_rounds(range(1, n + 1))
    weeks = []
    cycle = 0
    while len(weeks) < WEEKS:
        for pairs in rounds:
            if len(weeks) == WEEKS:
                break
            # Home and visitor swap on every pass through the rounds.
            weeks.append([(b, a) if cycle % 2 else (a, b) for a, b in pairs])
        cycle += 1
    return weeks


def division_weeks(n):
    half = n // 2
    first = list(range(1, half + 1))
    second = list(range(half + 1, n + 1))
    intra = []
    for r1, r2 in zip(circle_rounds(first), circle_rounds(second)):
        pairs = [p for p in r1 + r2 if None not in p]
        # With an odd division the two teams left over meet each other.
        spare = [t for p in r1 + r2 if None in p for t in p if t is not None]
        if len(spare) == 2:
            pairs.append((spare[0], spare[1]))
        intra.append(pairs)
    cross = [[(first[i], second[(i + r) % half]) for i in range(half)] for r in range(half)]
    weeks = []
    passes = [intra, cross, intra, cross]
    cycle = 0
    while len(weeks) < WEEKS:
        for pairs in passes[cycle % len(passes)]:
            if len(weeks) == WEEKS:
                break
            weeks.append([(b, a) if (cycle // 2) % 2 else (a, b) for a, b in pairs])
        cycle += 1
    return weeks


def week_line(n, pairs):
    fields = [None] * (n + 1)
    for visitor, home in pairs:
        fields[home] = "%02d " % visitor
        fields[visitor] = "%02d@" % home
    assert all(f is not None for f in fields[1:]), pairs
    # The trailing blank stays: it marks the last team's home game.
    return "".join(fields[1:])


def schedule(n, weeks, title):
    lines = ["'   %02d %s" % (n, title)]
    for pairs in weeks:
        lines.append(week_line(n, pairs))
    lines.append("")
    return lines


def main(out):
    lines = ["' Default league schedules", ""]
    for n in range(4, 17, 2):
        if n in (8, 12, 14):
            lines += schedule(n, division_weeks(n), "TEAMS - 2 DIVISION SCHEDULE")
        lines += schedule(n, plain_weeks(n), "TEAMS")
    with open(out, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "KVLSCHED.DAT")
