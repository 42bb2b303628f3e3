#!/usr/bin/env bash
# Plays the operator's road on the demo data in a virtual screen: for a
# machine without a display. Keeps the screenshots and the result files and
# prints where they are.
#   play_road.sh EXECUTABLE DEMO_DATABASE RESULT_FOLDER
set -uo pipefail
source "$(dirname "$0")/road.sh"
exe=$1
db=$2
keep=$3
out=/tmp/
mkdir -p "$keep/screenshots"
trap 'road_stop' EXIT

road_start_display
started=$(date +%s.%N)
road_start_program "$exe" "$keep/program.log"
road_full "$out" "$keep/screenshots"
elapsed=$(echo "$(date +%s.%N) - $started" | bc)

for f in startstopanl.txt diff_anlagen1.txt targetdata_anl1.txt ettifn_withoutbelnr1.txt \
    ettifn_withoutbelnr1.xlsx; do
    cp "$out$f" "$keep/" 2>/dev/null
done
ever=$(sqlite3 "$db" "SELECT COUNT(*) FROM EVERVAL")
ettifn=$(sqlite3 "$db" "SELECT COUNT(*) FROM ETTIFNVAL")
listed=$(($(head -n1 "$keep/diff_anlagen1.txt" | tr -d '\r') - 5000))
cat <<EOT
The operator's road ran on the demo data without a screen (Xvfb):
  rows read:              $ever EVER, $ettifn ETTIFN
  installations listed:   $listed
  run:                    $(tr -d '\r' <"$keep/startstopanl.txt")
  whole road:             $(printf '%.1f' "$elapsed") s, exit code $ROAD_EXIT
  result files:           $keep/ (written by the program to $out)
  screenshots:            $keep/screenshots/
EOT
