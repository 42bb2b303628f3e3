#!/usr/bin/env bash
# stress-tests.sh [RUNS] [PATTERN]
# Runs the test programs that use a second thread or the window's event loop
# RUNS times in a row (20 unless told) while every core is kept busy, so that
# a test that passes only when one thread happens to win shows itself. The
# core's threaded tests run under the thread sanitizer too. Not part of
# ./test.sh: for a developer before submitting, and for a reviewer.
# PATTERN (a CTest regular expression) picks fewer programs. Stops at the
# first failure and keeps its output in build/stress-failure.log.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
pattern=${2:-'workflow_test|check_test|odbc_test|main_window_test|check_run_test|beside_test|viewer_test|detail_views_test|postgres_test'}

scripts/build.sh >/dev/null
scripts/sanitizer-tests.sh --build-only >/dev/null

# One busy loop a core, at the tests' own priority, for as long as this runs.
load=()
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT

log=$PWD/build/stress-run.log
failure=$PWD/build/stress-failure.log
run_suite() { # DIR PATTERN LABEL [ENV...]
    local dir=$1 select=$2 label=$3
    shift 3
    if (cd "$dir" && ctest -N -R "$select" | grep -q '^Total Tests: 0$'); then
        echo "stress ($label): skipped, none of these tests is built there"
        return
    fi
    for i in $(seq "$runs"); do
        if ! (cd "$dir" && env "$@" ctest --timeout 600 -R "$select" \
            >"$log" 2>&1); then
            cp "$log" "$failure"
            grep -E 'Failed|\*\*\*' "$failure" || true
            echo "stress ($label): run $i of $runs failed; see $failure"
            exit 1
        fi
        echo "stress ($label): run $i of $runs passed"
    done
}

run_suite build "$pattern" release
# The sanitizer's build has the core's tests only.
run_suite build-tsan "$pattern" tsan TSAN_OPTIONS=halt_on_error=1
echo "stress: $runs passed, 0 failed"
