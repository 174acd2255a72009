# What the script tests share, sourced after `set -euo pipefail`: a throwaway server of the test's
# own (its connection variables exported, stopped and removed on exit) in $work/pg, and check(),
# which counts each named check; finish ends with the count and the exit status.
# Usage: source "$(dirname "$0")/script_test.sh" NAME [noserver]
# (noserver: no server of the test's own; the test makes what it needs)
root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root_dir"
pg=$root_dir/scripts/pg
test_name=$1

work=$(mktemp -d "/tmp/intl-$test_name.XXXXXX")
chmod 711 "$work"   # the server may run as another user (postgres, when we are root)
trap '"$pg" stop "$work/pg" || true; rm -rf "$work"' EXIT

if [ "${2:-}" != noserver ]; then
    "$pg" init "$work/pg"
    "$pg" start "$work/pg" throwaway
    eval "$("$pg" env "$work/pg")"
fi

passed=0 failed=0
check() {
    local what=$1; shift
    if "$@" >/dev/null 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
refused() { ! "$@"; }
finish() {
    echo "$test_name: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
