#!/usr/bin/env bash
# The seek-bar preview's cost to playback: the built TovanPlayer plays a 25 fps
# video clip under its own Xvfb, and the playing MPlayer's CPU time is taken
# over HOVER_WINDOW s with the pointer resting on the picture and over as long
# with it sweeping the seek bar (previews asked for all the while), in the same
# run, the order changing from run to run. Both windows move the pointer as
# often; only where differs. Printed: both medians, the median of the runs'
# ratios and how many preview processes ran. One warm-up, then REPEATS runs.
#
#   bench/preview_hover.sh [build-folder]
#
# Environment: REPEATS (3), SETTLE (seconds of playback before a window opens,
# 1), HOVER_WINDOW (15), KEEP=1 keeps the run folders, FIRST_DISPLAY (100):
# the Xvfb displays are the free ones from there up.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
PROGRAM="$BUILD/bin/TovanPlayer"
MEDIA="$BUILD/bench-media"
REPEATS=${REPEATS:-3}
SETTLE=${SETTLE:-1}
HOVER_WINDOW=${HOVER_WINDOW:-15}

for tool in ffmpeg Xvfb openbox cc xdotool; do
    command -v "$tool" >/dev/null || { echo "preview_hover: $tool is missing" >&2; exit 2; }
done
[ -x "$PROGRAM" ] || { echo "preview_hover: build $PROGRAM first" >&2; exit 2; }
BENCH=preview_hover
. "$ROOT/bench/common.sh"

# On-CPU time of all a process's threads in nanoseconds (schedstat): clock
# ticks would round windows this short too much.
cpu_ns() {
    local f ns total=0
    for f in /proc/"$1"/task/*/schedstat; do
        read -r ns _ 2>/dev/null < "$f" && total=$((total + ns))
    done
    echo "$total"
}

# Starts the program on the media in the run folder $run under its own X
# server; sets PLAYER, MPLAYER (its child) and STARTUP_MS.
start_run() {
    local media=$1
    prepare_run_folder "$run"

    start_desktop "$run" TovanPlayer
    local watcher=$WATCHER
    launch_in_run "$run" "$PROGRAM" "$media"
    local player=$LAUNCHED

    wait "$watcher" || fail "no main window"
    local startup_ms
    startup_ms=$(ms_since_exec "$run" "$run/mapped")

    # MPlayer is the player's child once it runs.
    wait_for_child "$player"
    local mplayer=$CHILD
    PLAYER=$player MPLAYER=$mplayer STARTUP_MS=$startup_ms
}

end_run() {
    kill "$MPLAYER" 2>/dev/null || true
    cleanup
    wait 2>/dev/null || true
    [ "${KEEP:-0}" = 1 ] || rm -rf "$run"
}

now_us() { local t=$EPOCHREALTIME; echo $(( 10#${t/./} )); }

# Adds the player's children running a preview (one frame to a picture) to
# the PREVIEWS set; builtins only, called between pointer moves.
note_previews() {
    local list kid kids arg args frames pictures
    for list in /proc/"$PLAYER"/task/*/children; do
        # The list has no closing newline: read reports an end of file.
        kids=()
        read -r -a kids 2>/dev/null < "$list" || true
        for kid in "${kids[@]}"; do
            [ "$kid" = "$MPLAYER" ] && continue
            mapfile -d '' args 2>/dev/null < "/proc/$kid/cmdline" || continue
            frames=0 pictures=0
            for arg in "${args[@]}"; do
                [ "$arg" = -frames ] && frames=1
                [[ $arg == png:* ]] && pictures=1
            done
            if [ $frames = 1 ] && [ $pictures = 1 ]; then PREVIEWS[$kid]=1; fi
        done
    done
    return 0
}

# Moves the pointer for $1 seconds: along the seek bar to and fro in small
# steps ("sweep": each step a newer preview request, a rest now and then so a
# picture is finished), or as often onto the middle of the picture ("rest").
move_pointer() {
    local seconds=$1 how=$2 x step=14 dir=1 moves=0 end
    end=$(( $(now_us) + seconds * 1000000 ))
    x=$SEEK_LEFT
    while [ "$(now_us)" -lt "$end" ]; do
        if [ "$how" = sweep ]; then
            xdotool mousemove "$x" "$SEEK_Y"
            if [ $((x + dir * step)) -gt "$SEEK_RIGHT" ] || [ $((x + dir * step)) -lt "$SEEK_LEFT" ]; then
                dir=$(( -dir ))
            fi
            x=$(( x + dir * step ))
        else
            xdotool mousemove "$MIDDLE_X" "$MIDDLE_Y"
        fi
        note_previews
        moves=$((moves + 1))
        if [ $((moves % 12)) = 0 ]; then sleep 0.6; else sleep 0.04; fi
    done
}

# MPlayer's CPU seconds over HOVER_WINDOW s of pointer moves of the kind $1
# go to WINDOW_CPU, the preview processes seen to PREVIEWS.
hover_window() {
    local m0 m1
    PREVIEWS=()
    m0=$(cpu_ns "$MPLAYER")
    move_pointer "$HOVER_WINDOW" "$1"
    m1=$(cpu_ns "$MPLAYER")
    [ -d "/proc/$MPLAYER" ] || fail "MPlayer ended before the window closed"
    WINDOW_CPU=$(awk -v ns=$((m1 - m0)) 'BEGIN { printf "%.3f", ns / 1e9 }')
}

# One run of the preview part, the window without hovering first or second
# ($3: rest-first, sweep-first): prints "rest_cpu_s sweep_cpu_s previews".
hover_once() {
    local run=$2 order=$3 wid rest sweep unasked swept
    start_run "$1"
    wid=$(xdotool search --sync --onlyvisible --pid "$PLAYER" 2>/dev/null | head -n 1)
    [ -n "$wid" ] || fail "no window to hover"
    # The window takes the video's size with the first picture.
    local i X Y WIDTH=0 HEIGHT
    for i in $(seq 100); do
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [ "$WIDTH" -gt 640 ] && break
        sleep 0.1
    done
    [ "$WIDTH" -gt 640 ] || fail "the window never took the video's size"
    # The seek line: 52 px above the window's bottom, from 122 px in to 102 px
    # before the right edge.
    SEEK_Y=$((Y + HEIGHT - 52)) SEEK_LEFT=$((X + 122)) SEEK_RIGHT=$((X + WIDTH - 102))
    MIDDLE_X=$((X + WIDTH / 2)) MIDDLE_Y=$((Y + HEIGHT / 2))
    xdotool mousemove "$MIDDLE_X" "$MIDDLE_Y"
    sleep "$SETTLE"

    declare -gA PREVIEWS=()
    if [ "$order" = rest-first ]; then
        hover_window rest
        rest=$WINDOW_CPU unasked=${#PREVIEWS[@]}
    fi
    hover_window sweep
    sweep=$WINDOW_CPU swept=${#PREVIEWS[@]}
    if [ "$order" != rest-first ]; then
        # Off the seek bar the preview in flight ends.
        xdotool mousemove "$MIDDLE_X" "$MIDDLE_Y"
        sleep 1
        hover_window rest
        rest=$WINDOW_CPU unasked=${#PREVIEWS[@]}
    fi
    end_run
    # Without these the two figures would not be what they are printed as.
    [ "$unasked" = 0 ] || fail "$unasked preview processes ran with the pointer off the seek bar"
    [ "$swept" -gt 0 ] || fail "no preview process ran while the pointer swept the seek bar"
    echo "$rest $sweep $swept"
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tovan-bench.XXXXXX")
echo "Seek-bar preview: the playing MPlayer's CPU over ${HOVER_WINDOW} s with the pointer resting on the picture" \
    "and sweeping the seek bar, 1 warm-up + $REPEATS runs, medians"
printf '%-6s %16s %17s %12s %10s\n' media rest_mplayer_cpu_s sweep_mplayer_cpu_s sweep/rest previews
results=()
for r in $(seq 0 "$REPEATS"); do
    if [ $((r % 2)) = 0 ]; then order=rest-first; else order=sweep-first; fi
    line=$(hover_once "$CLIP" "$WORK/hover-$r" "$order") || exit 1
    read -r rest sweep previews <<<"$line"
    ratio=$(awk -v a="$rest" -v b="$sweep" 'BEGIN { if (a > 0) printf "%.3f", b / a; else print "inf" }')
    [ "$r" -gt 0 ] && results+=("$line $ratio")
    echo "  hover run $r ($order): rest=${rest}s sweep=${sweep}s ratio=$ratio previews=$previews" >&2
done
col() { printf '%s\n' "${results[@]}" | cut -d' ' -f"$1" | median; }
printf '%-6s %16s %17s %12s %10s\n' video "$(col 1)" "$(col 2)" "$(col 4)" "$(col 3)"
echo "budget: sweep/rest <= 1.10 (the preview runs in processes of its own)"
rmdir "$WORK" 2>/dev/null || true
