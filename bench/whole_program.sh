#!/usr/bin/env bash
# Whole-program benchmark: the built TovanPlayer plays a 25 fps video clip and
# an MP3 under its own Xvfb; over 30 s of playback it measures the player
# process's own CPU time (children excluded), its peak resident memory, the
# CPU time MPlayer spent in the same window, and the time from exec to the
# first mapped main window. One warm-up, then REPEATS runs; medians printed.
#
#   bench/whole_program.sh [build-folder]
#
# Environment: REPEATS (3), WINDOW (seconds measured, 30), SETTLE (seconds of
# playback before the window opens, 1), KEEP=1 keeps the run folders.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
PROGRAM="$BUILD/bin/TovanPlayer"
MEDIA="$BUILD/bench-media"
REPEATS=${REPEATS:-3}
WINDOW=${WINDOW:-30}
SETTLE=${SETTLE:-1}
CLK_TCK=$(getconf CLK_TCK)

for tool in ffmpeg Xvfb openbox cc; do
    command -v "$tool" >/dev/null || { echo "whole_program: $tool is missing" >&2; exit 2; }
done
[ -x "$PROGRAM" ] || { echo "whole_program: build $PROGRAM first" >&2; exit 2; }
mkdir -p "$MEDIA"

# The test media, made once.
CLIP="$MEDIA/clip_640x480_25fps_h264_mp3.avi"
SONG="$MEDIA/tone_60s.mp3"
if [ ! -s "$CLIP" ]; then
    ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=60 \
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=60 \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 -c:a libmp3lame -b:a 128k \
        -shortest "$CLIP.tmp.avi"
    mv "$CLIP.tmp.avi" "$CLIP"
fi
if [ ! -s "$SONG" ]; then
    ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=60 \
        -c:a libmp3lame -b:a 128k "$SONG.tmp.mp3"
    mv "$SONG.tmp.mp3" "$SONG"
fi

# The map watcher: an X client that reports the first mapped main window.
MAPWAIT="$MEDIA/mapwait"
if [ ! -x "$MAPWAIT" ] || [ "$ROOT/bench/mapwait.c" -nt "$MAPWAIT" ]; then
    cc -O2 -o "$MAPWAIT" "$ROOT/bench/mapwait.c" -lX11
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

children_of() {
    cat /proc/"$1"/task/*/children 2>/dev/null | tr ' ' '\n' | sed '/^$/d'
}

ticks_to_seconds() { awk -v t="$1" -v hz="$CLK_TCK" 'BEGIN { printf "%.2f", t / hz }'; }

STARTED_PIDS=()
cleanup() {
    local pid
    for pid in "${STARTED_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    STARTED_PIDS=()
}
trap cleanup EXIT

fail() {
    echo "whole_program: $1 (see $run)" >&2
    cleanup
    exit 1
}

# One run: prints "cpu_s rss_kb mplayer_cpu_s startup_ms".
run_once() {
    local media=$1 run=$2
    rm -rf "$run"
    mkdir -p "$run"/{home,config,data,cache,runtime,registry}
    chmod 700 "$run/runtime"
    # A closed local port stands in for the update server.
    mkdir -p "$run/data/TovanPlayer"
    printf '[UPDATE]\nPATH=http://127.0.0.1:9/\n' > "$run/data/TovanPlayer/TovanPlayer.ini"
    # No sound card here: MPlayer keeps time with the null audio output.
    mkdir -p "$run/data/TovanPlayer/mplayer"
    printf 'ao=null\n' > "$run/data/TovanPlayer/mplayer/config"

    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$run/display" >"$run/xvfb.log" 2>&1 &
    STARTED_PIDS+=($!)
    local display="" i
    for i in $(seq 400); do
        display=$(cat "$run/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.05
    done
    [ -n "$display" ] || fail "Xvfb did not start"
    export DISPLAY=":$display"
    openbox >"$run/openbox.log" 2>&1 &
    STARTED_PIDS+=($!)
    sleep 0.5

    "$MAPWAIT" TovanPlayer 300 300 20 >"$run/mapped" 2>"$run/mapwait.log" &
    local watcher=$!
    STARTED_PIDS+=("$watcher")
    for i in $(seq 500); do grep -q ready "$run/mapwait.log" 2>/dev/null && break; sleep 0.02; done

    (
        cd "$run"
        export HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
            XDG_CACHE_HOME="$run/cache" XDG_RUNTIME_DIR="$run/runtime" \
            TOVAN_REGISTRY_DIR="$run/registry"
        echo "$EPOCHREALTIME" > "$run/exec"
        exec "$PROGRAM" "$media" >"$run/player.log" 2>&1
    ) &
    local player=$!
    STARTED_PIDS+=("$player")

    wait "$watcher" || fail "no main window"
    local startup_ms
    startup_ms=$(awk '{ getline e < "'"$run/exec"'"; printf "%.0f", ($1 - e) * 1000 }' "$run/mapped")

    # MPlayer is the player's child once it runs.
    local mplayer="" c
    for i in $(seq 200); do
        for c in $(children_of "$player"); do mplayer=$c; done
        [ -n "$mplayer" ] && break
        sleep 0.05
    done
    [ -n "$mplayer" ] || fail "MPlayer did not start"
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
    echo "$(ticks_to_seconds $((p1 - p0))) $rss $(ticks_to_seconds $((m1 - m0))) $startup_ms"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tovan-bench.XXXXXX")
echo "TovanPlayer whole-program benchmark: ${WINDOW} s of playback, 1 warm-up + $REPEATS runs, medians"
printf '%-6s %12s %12s %14s %12s\n' media player_cpu_s peak_rss_MB mplayer_cpu_s startup_ms
for kind in video mp3; do
    if [ "$kind" = video ]; then media=$CLIP; else media=$SONG; fi
    results=()
    for r in $(seq 0 "$REPEATS"); do
        line=$(run_once "$media" "$WORK/$kind-$r") || exit 1
        [ "$r" -gt 0 ] && results+=("$line")
        echo "  $kind run $r: cpu=$(cut -d' ' -f1 <<<"$line")s rss=$(cut -d' ' -f2 <<<"$line")kB mplayer=$(cut -d' ' -f3 <<<"$line")s startup=$(cut -d' ' -f4 <<<"$line")ms" >&2
    done
    col() { printf '%s\n' "${results[@]}" | cut -d' ' -f"$1" | median; }
    printf '%-6s %12s %12s %14s %12s\n' "$kind" "$(col 1)" \
        "$(awk -v k="$(col 2)" 'BEGIN { printf "%.1f", k * 1024 / 1000000 }')" "$(col 3)" "$(col 4)"
done
rmdir "$WORK" 2>/dev/null || true
echo "budgets: player_cpu_s <= 0.08 (video), <= 0.15 (mp3); peak_rss_MB <= 50 (1 MB = 10^6 bytes); startup_ms <= 120"
