#!/usr/bin/env bash
# Whole-program benchmark: the built TovanPlayer and the floor of a Qt
# front-end (floor_player: one frameless window, MPlayer embedded by -wid,
# every line MPlayer prints read and dropped) play a 25 fps video clip and an
# MP3, each run under its own Xvfb, window manager and session bus (as a
# desktop session has; DESKTOP_BUS=0 runs without one), the two programs
# interleaved so both see the same machine. Over 30 s of playback it measures
# the front-end process's own CPU time (children excluded), its peak resident
# memory, the CPU time MPlayer spent in the same window, the time from exec to
# the first mapped window and the time from exec to MPlayer started (the file
# named on the command line). One warm-up pair, then REPEATS pairs; per figure
# the medians of the player and of the floor and their ratio are printed.
#
# The start-up figures depend on what is still in memory: a kernel that pages
# out file data nobody used for a minute (this machine's does) makes each start
# read part of its files from disk again, the player's own files (its code,
# skin, fontconfig's configuration) more than the Qt libraries both share.
#
#   bench/whole_program.sh [build-folder]
#
# Environment: REPEATS (3), WINDOW (seconds measured, 30), SETTLE (seconds of
# playback before the window opens, 1), KEEP=1 keeps the run folders,
# FIRST_DISPLAY (100): the Xvfb displays are the free ones from there up,
# MEDIA_KINDS ("video mp3"): which of the two to play, PLAYER: another build
# of the player to measure (with its data files beside it).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
PROGRAM="${PLAYER:-$BUILD/bin/TovanPlayer}"
FLOOR="$BUILD/bin/floor_player"
MEDIA="$BUILD/bench-media"
REPEATS=${REPEATS:-3}
WINDOW=${WINDOW:-30}
SETTLE=${SETTLE:-1}
FIRST_DISPLAY=${FIRST_DISPLAY:-100}
CLK_TCK=$(getconf CLK_TCK)

for tool in ffmpeg Xvfb openbox cc mplayer; do
    command -v "$tool" >/dev/null || { echo "whole_program: $tool is missing" >&2; exit 2; }
done
for built in "$PROGRAM" "$FLOOR"; do
    [ -x "$built" ] || { echo "whole_program: build $built first" >&2; exit 2; }
done
MPLAYER=$(command -v mplayer)
BENCH=whole_program
. "$ROOT/bench/common.sh"

# The start watcher: reports the program's first child that runs MPlayer.
CHILDWAIT="$MEDIA/childwait"
if [ ! -x "$CHILDWAIT" ] || [ "$ROOT/bench/childwait.c" -nt "$CHILDWAIT" ]; then
    cc -O2 -o "$CHILDWAIT" "$ROOT/bench/childwait.c"
fi

# utime + stime of one process in clock ticks (children not counted).
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
    stat=${stat##*) }
    # Fields after the command: state is field 3, utime 14, stime 15.
    set -- $stat
    echo $(( ${12} + ${13} ))
}

ticks_to_seconds() { awk -v t="$1" -v hz="$CLK_TCK" 'BEGIN { printf "%.2f", t / hz }'; }

# One run of the player or of the floor: prints
# "cpu_s rss_kb mplayer_cpu_s window_ms mplayer_started_ms".
run_once() {
    local program=$1 media=$2 run=$3
    prepare_run_folder "$run"

    local class=TovanPlayer
    [ "$program" = floor ] && class=floor_player
    start_desktop "$run" "$class"
    local watcher=$WATCHER
    if [ "$program" = floor ]; then
        launch_in_run "$run" "$FLOOR" "$MPLAYER" "$media" -ao null
    else
        launch_in_run "$run" "$PROGRAM" "$media"
    fi
    local player=$LAUNCHED
    "$CHILDWAIT" "$player" 20 "$MPLAYER" >"$run/started" 2>"$run/childwait.log" &
    local starter=$!
    STARTED_PIDS+=("$starter")

    wait "$watcher" || fail "no main window"
    wait "$starter" || fail "MPlayer was not started"
    local startup_ms started_ms
    startup_ms=$(ms_since_exec "$run" "$run/mapped")
    started_ms=$(ms_since_exec "$run" "$run/started")

    # MPlayer is the player's child once it runs.
    wait_for_child "$player"
    local mplayer=$CHILD
    sleep "$SETTLE"

    local p0 m0 p1 m1 rss
    p0=$(cpu_ticks "$player"); m0=$(cpu_ticks "$mplayer")
    sleep "$WINDOW"
    p1=$(cpu_ticks "$player"); m1=$(cpu_ticks "$mplayer")
    rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$player/status")
    if [ ! -d "/proc/$mplayer" ]; then
        fail "MPlayer ended before the window closed"
    fi

    kill "$mplayer" 2>/dev/null || true
    cleanup
    wait 2>/dev/null || true
    [ "${KEEP:-0}" = 1 ] || rm -rf "$run"
    echo "$(ticks_to_seconds $((p1 - p0))) $rss $(ticks_to_seconds $((m1 - m0))) $startup_ms $started_ms"
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tovan-bench.XXXXXX")
echo "TovanPlayer whole-program benchmark: ${WINDOW} s of playback, 1 warm-up + $REPEATS runs of the player and of the floor, interleaved; medians"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
# Figures: column of run_once's line, name, unit, scale, budget (ratio).
FIGURES=(
    "1|front-end CPU over ${WINDOW} s|s|1|1.0"
    "2|peak memory (VmHWM)|MB|0.001024|1.4"
    "4|exec to first mapped window|ms|1|1.3"
    "5|exec to MPlayer started (file on the command line)|ms|1|1.3"
    "3|MPlayer CPU over ${WINDOW} s|s|1|"
)
TABLE=()
for kind in ${MEDIA_KINDS:-video mp3}; do
    if [ "$kind" = video ]; then media=$CLIP; else media=$SONG; fi
    player_results=()
    floor_results=()
    for r in $(seq 0 "$REPEATS"); do
        # Which of the two goes first alternates, so neither always meets
        # a cold cache or the other helpers' busier moments.
        order="player floor"
        [ $((r % 2)) = 1 ] && order="floor player"
        for program in $order; do
            line=$(run_once "$program" "$media" "$WORK/$kind-$program-$r") || exit 1
            if [ "$r" -gt 0 ]; then
                if [ "$program" = player ]; then player_results+=("$line"); else floor_results+=("$line"); fi
            fi
            read -r c m mc w s <<<"$line"
            echo "  $kind $program run $r: cpu=${c}s rss=${m}kB mplayer=${mc}s window=${w}ms mplayer_started=${s}ms" >&2
        done
    done
    for figure in "${FIGURES[@]}"; do
        IFS='|' read -r column name unit scale budget <<<"$figure"
        p=$(printf '%s\n' "${player_results[@]}" | cut -d' ' -f"$column" | median)
        f=$(printf '%s\n' "${floor_results[@]}" | cut -d' ' -f"$column" | median)
        TABLE+=("$(awk -v k="$kind" -v n="$name" -v u="$unit" -v sc="$scale" -v b="$budget" -v p="$p" -v f="$f" 'BEGIN {
            fmt = (u == "ms") ? "%.0f" : (u == "MB" ? "%.1f" : "%.2f")
            pv = sprintf(fmt, p * sc); fv = sprintf(fmt, f * sc)
            ratio = (f > 0) ? sprintf("%.2fx", p / f) : "-"
            # Nothing measured on either side (a window too short) is no verdict.
            verdict = (b == "") ? "" : (f == 0 && p == 0) ? "too short to tell" \
                : ((f > 0 && p / f <= b + 1e-9) ? "met (<= " b "x)" : "NOT met (<= " b "x)")
            printf "%-52s %-5s %9s %9s %7s  %s", n " (" u ")", k, pv, fv, ratio, verdict }')")
    done
done
rmdir "$WORK" 2>/dev/null || true
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-52s %-5s %9s %9s %7s  %s\n' figure media player floor ratio budget
printf '%s\n' "${TABLE[@]}"
echo "(1 MB = 10^6 bytes; ratios are the player's median over the floor's, both from this run)"
