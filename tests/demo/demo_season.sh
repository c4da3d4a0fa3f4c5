#!/usr/bin/env bash
# The demo program folder ./run makes plays its first weeks through kvlbatch
# as it is: import the week, update the standings, nothing repaired between.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT

"$here/scripts/make-demo" "$demo/folder" "$build" >/dev/null 2>&1
batch=("$build/kvlbatch" --folder "$demo/folder" --yes)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# kvl opens the demo league at its first start.
[ "$(sed -n 1p "$demo/folder/KVLW.INI" | tr -d '\r')" = "Demo League" ] ||
    fail "the demo league is not the last league opened"
[ "$(sed -n 22p "$demo/folder/KVLW.INI" | tr -d '\r')" = "True" ] ||
    fail "the last league is not opened at start"

for week in 1 2 3; do
    "${batch[@]}" lineup-check --league DATA001 >"$demo/check.json" 2>/dev/null
    grep -q '"illegalTeams": ""' "$demo/check.json" || fail "week $week: illegal lineups"
    "${batch[@]}" import-stats "$demo/folder/22WK0${week}CO.TXT" >/dev/null 2>&1 ||
        fail "week $week: import"
    "${batch[@]}" update-standings --league DATA001 >"$demo/update.json" 2>"$demo/update.err" ||
        fail "week $week: update standings: $(cat "$demo/update.err")"
    grep -q '"result": "updated"' "$demo/update.json" || fail "week $week: not updated"
    "${batch[@]}" leagues >"$demo/leagues.json" 2>/dev/null
    grep -q "\"currentWeek\": $((week + 1))," "$demo/leagues.json" ||
        fail "week $week: the league did not move on"
done
echo "1 passed, 0 failed"
