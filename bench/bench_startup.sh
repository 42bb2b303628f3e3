#!/usr/bin/env bash
# bench_startup.sh PROGRAM DATABASE [RUNS]
#
# Start-up as the operator waits for it: from launching the real program
# (under Xvfb, with a file DSN beside a copy of it) to its first box on the
# screen, the best and the median of RUNS (default 5) launches. Needs
# xvfb-run and xdotool.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
program=$(realpath "$1")
database=$(realpath "$2")
runs=${3:-5}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/quorvast"
"$(dirname "$0")/../build/tools/make_demo_db" dsn "$folder/Quorvast.dsn" "$database"
times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$folder/quorvast" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 2000); do
        xdotool search --onlyvisible --name '^Quorvast$' >/dev/null 2>&1 && break
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its first box" >&2; exit 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 0.2
    times+=($(((end - start) / 1000000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "launch to the first box: best $(echo "$sorted" | head -n1) ms, median $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms ($runs runs)"
