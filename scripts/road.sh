# Drives the real program in a real X window (Xvfb) with xdotool, as an
# operator would. Sourced by scripts/play_road.sh and the end-to-end tests.
#
# The program tells what each box says in the file that QUORVAST_MESSAGE_LOG
# names; the road waits for those lines before it answers a box.

ROAD_TIMEOUT=${ROAD_TIMEOUT:-60}
MAIN_TITLE="MS Access -Check  ETTIFN.ANLAGE"
# The box in front: a message ("Quorvast") or one of the questions.
ROAD_BOX_TITLES='^(Quorvast|Quit:|Show Target:|ETTIFN Show Raw:)$'

road_fail() {
    echo "road: $*" >&2
    [ -n "${ROAD_LOG:-}" ] && [ -f "$ROAD_LOG" ] && sed 's/^/road log: /' "$ROAD_LOG" >&2
    [ -n "${ROAD_LOG:-}" ] && [ -f "$ROAD_LOG.stderr" ] &&
        sed 's/^/road stderr: /' "$ROAD_LOG.stderr" | tail -20 >&2
    road_stop
    exit 1
}

# Starts Xvfb on a free display and exports DISPLAY; ROAD_SCREEN (default
# 1920x1080) sets its size.
road_start_display() {
    local fd_file
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${ROAD_SCREEN:-1920x1080}x24" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    ROAD_XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || road_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$fd_file")"
    rm -f "$fd_file"
}

# road_start_program EXECUTABLE LOG: starts the program with its message log
# in LOG (and its standard error beside it). With ROAD_WINE set (a Wine
# prefix), EXECUTABLE is a Windows program and runs under Wine's
# ROAD_WINE_LOADER (wine64, or wine for a 32-bit program).
road_start_program() {
    ROAD_LOG=$2
    : >"$ROAD_LOG"
    if [ -n "${ROAD_WINE:-}" ]; then
        # Wine shows the host's root as drive Z:.
        WINEPREFIX=$ROAD_WINE WINEDEBUG=-all \
            QUORVAST_MESSAGE_LOG="Z:$(printf '%s' "$ROAD_LOG" | tr / '\\')" \
            "${ROAD_WINE_LOADER:-/usr/lib/wine/wine64}" "$1" >"$ROAD_LOG.stderr" 2>&1 &
    else
        QT_QPA_PLATFORM=xcb QUORVAST_MESSAGE_LOG=$ROAD_LOG "$1" >"$ROAD_LOG.stderr" 2>&1 &
    fi
    ROAD_PID=$!
}

road_stop() {
    [ -n "${ROAD_PID:-}" ] && kill "$ROAD_PID" 2>/dev/null
    [ -n "${ROAD_XVFB_PID:-}" ] && kill "$ROAD_XVFB_PID" 2>/dev/null
    ROAD_PID=
    ROAD_XVFB_PID=
}

# road_expect KIND TEXT [cause]: waits until the program has shown the N-th
# box so far with exactly this text; KIND is "message" or "question". With
# "cause", the text is followed by a line that names the cause (the log
# writes a line break inside a box as \n).
ROAD_SEEN=0
road_expect() {
    local want="$1: $2"
    for _ in $(seq $((ROAD_TIMEOUT * 10))); do
        local line
        line=$(sed -n "$((ROAD_SEEN + 1))p" "$ROAD_LOG")
        if [ -n "$line" ]; then
            if [ "${3:-}" = cause ]; then
                case "$line" in
                    "$want\\n"?*) ;;
                    *) road_fail "expected <$want> and its cause, the program said <$line>" ;;
                esac
            else
                [ "$line" = "$want" ] || road_fail "expected <$want>, the program said <$line>"
            fi
            ROAD_SEEN=$((ROAD_SEEN + 1))
            road_find "$ROAD_BOX_TITLES" >/dev/null || road_fail "no box on the screen"
            return 0
        fi
        kill -0 "$ROAD_PID" 2>/dev/null || road_fail "the program ended while waiting for <$want>"
        sleep 0.1
    done
    road_fail "no box <$want> within ${ROAD_TIMEOUT}s"
}

# road_find REGEX: the id of the newest visible window whose title matches,
# waiting for it; fails (status 1) when none shows within the time-out.
# Callers run it in $(...), so they report the failure themselves.
road_find() {
    local id
    for _ in $(seq $((ROAD_TIMEOUT * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Answers the box in front with its default button (OK, or Yes for a
# question), giving it the focus first: there is no window manager.
road_answer() {
    local id
    id=$(road_find "$ROAD_BOX_TITLES") || road_fail "no box on the screen"
    sleep 0.2
    xdotool windowfocus --sync "$id" key Return
}

# road_gone REGEX: waits until no visible window's title matches (a closing
# window takes a moment longer under Wine).
road_gone() {
    for _ in $(seq $((ROAD_TIMEOUT * 10))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    road_fail "a window <$1> stays open"
}

# road_click TITLE X Y: clicks at client position X,Y of that window.
road_click() {
    local id
    id=$(road_find "^$1\$") || road_fail "no window <$1>"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# road_press "X Y" KIND TEXT: clicks a button of the main window until the
# program shows that box. The window answers while the last step ends on its
# worker (saving DIFF_ANLAGEN, disconnecting), and a button stays
# disabled until then: its click is ignored, so the road clicks again, as an
# operator would. Once the box shows, it blocks further clicks.
road_press() {
    local button=$1
    for _ in $(seq $((ROAD_TIMEOUT / 2))); do
        road_click "$MAIN_TITLE" $button
        for _ in $(seq 20); do
            if [ -n "$(sed -n "$((ROAD_SEEN + 1))p" "$ROAD_LOG")" ]; then
                road_expect "$2" "$3"
                return 0
            fi
            sleep 0.1
        done
    done
    road_fail "no box <$2: $3> within ${ROAD_TIMEOUT}s of clicking"
}

# road_shot DIR NAME: a screenshot of the whole screen.
road_shot() { import -window root "$1/$2.png"; }

road_wait_exit() {
    for _ in $(seq $((ROAD_TIMEOUT * 10))); do
        if ! kill -0 "$ROAD_PID" 2>/dev/null; then
            wait "$ROAD_PID"
            ROAD_EXIT=$?
            ROAD_PID=
            return 0
        fi
        sleep 0.1
    done
    road_fail "the program did not end"
}

# The buttons' centres in their windows' client areas.
ROAD_QUIT="242 388"
ROAD_CHECK="45 100"
ROAD_DOWN="172 388"
ROAD_TARGET="256 20"
ROAD_ETTIFN="256 48"
ROAD_EXPORT="757 428"
ROAD_CLOSE="910 428"
ROAD_GRID_CELL="80 40"

# road_viewer BUTTON QUESTION WINDOW EXPORT_FILE SHOTS SHOT1 SHOT2 SHOT3
# [WORKBOOK SHOT4]: opens a viewer by its button, exports and closes it; with
# WORKBOOK, exports to Excel too (Ctrl+E on a cell of its grid) in between.
road_viewer() {
    local button=$1 question=$2 window=$3 file=$4 shots=$5 workbook=${9:-}
    road_press "$button" question "$question"
    road_shot "$shots" "$6"; road_answer
    road_find "^$window\$" >/dev/null || road_fail "no window <$window>"
    sleep 0.5
    road_shot "$shots" "$7"
    road_click "$window" $ROAD_EXPORT
    road_expect message "Data-Download successful. Have a look to $file  ."
    road_shot "$shots" "$8"; road_answer
    sleep 0.3
    if [ -n "$workbook" ]; then
        road_click "$window" $ROAD_GRID_CELL
        xdotool key ctrl+e
        road_expect message "Data-Download successful. Have a look to $workbook  ."
        road_shot "$shots" "${10}"; road_answer
        sleep 0.3
    fi
    road_click "$window" $ROAD_CLOSE
    road_gone "^$window\$"
}

# road_checked OUTPUT_FOLDER: the start-up boxes answered, then "Check" and
# its box.
road_checked() {
    road_expect message "Database Access was successful! After OK, please, wait a moment, the program will show a reaction. Have a look to $1 after processing..."
    road_answer
    road_expect message "Data were initialized!"
    road_answer
    road_press "$ROAD_CHECK" message "Data successfully analized!"
    road_answer
    sleep 0.3
}

# road_full OUTPUT_FOLDER SHOTS: the operator's whole road, from the start
# messages to "Quit". Screenshots at every step.
road_full() {
    local out=$1 shots=$2
    road_expect message "Database Access was successful! After OK, please, wait a moment, the program will show a reaction. Have a look to $out after processing..."
    road_shot "$shots" 01-start-success; road_answer
    road_expect message "Data were initialized!"
    road_shot "$shots" 02-initialized; road_answer
    sleep 0.5
    road_shot "$shots" 03-main-window
    road_press "$ROAD_CHECK" message "Data successfully analized!"
    road_shot "$shots" 04-analyzed; road_answer
    sleep 0.5
    road_shot "$shots" 05-result

    road_viewer "$ROAD_TARGET" "Do you want to show Target Data?" "Show Target Data" \
        "${out}targetdata_anl1.txt" "$shots" 06-target-question 07-target-window 08-target-exported
    road_viewer "$ROAD_ETTIFN" "Do you want to show ETTIFN Raw Data?" \
        "Show RAW Ettifn without BELNR" "${out}ettifn_withoutbelnr1.txt" "$shots" \
        09-raw-question 10-raw-window 11-raw-exported "${out}ettifn_withoutbelnr1.xlsx" \
        11-raw-workbook
    sleep 0.3
    road_shot "$shots" 12-after-views

    road_press "$ROAD_QUIT" question "Do you want to quit?"
    road_shot "$shots" 13-quit-question; road_answer
    road_wait_exit
}
