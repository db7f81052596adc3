# What the whole-program benchmarks share; sourced after BENCH (the script's
# name, for messages), ROOT and MEDIA are set.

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

children_of() {
    cat /proc/"$1"/task/*/children 2>/dev/null | tr ' ' '\n' | sed '/^$/d'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Everything a run started, ended with the run or the script.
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
    echo "$BENCH: $1 (see $run)" >&2
    cleanup
    exit 1
}

# A fresh run folder $1: home, XDG folders, runtime folder and registry store;
# a closed local port stands in for the update server, and with no sound card
# here MPlayer keeps time with the null audio output.
prepare_run_folder() {
    rm -rf "$1"
    mkdir -p "$1"/{home,config,data,cache,runtime,registry} "$1/data/TovanPlayer/mplayer"
    chmod 700 "$1/runtime"
    printf '[UPDATE]\nPATH=http://127.0.0.1:9/\n' > "$1/data/TovanPlayer/TovanPlayer.ini"
    printf 'ao=null\n' > "$1/data/TovanPlayer/mplayer/config"
}

# An X server of its own for the run folder $1 on a display nobody uses (from
# FIRST_DISPLAY up: the lower ones belong to other sessions; a lost race for
# one moves on to the next), a window manager, the session bus a desktop
# session has (where a systemd user session puts it, in the runtime folder;
# DESKTOP_BUS=0 leaves it out), and the map watcher waiting for the first
# window of class $2; the watcher's pid goes to WATCHER.
start_desktop() {
    local run=$1 class=$2 display="" n i xvfb
    for n in $(seq "${FIRST_DISPLAY:-100}" $((${FIRST_DISPLAY:-100} + 200))); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$run/xvfb.log" 2>&1 &
        xvfb=$!
        for i in $(seq 400); do
            [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null && { display=$n; break; }
            kill -0 "$xvfb" 2>/dev/null || break
            sleep 0.025
        done
        if [ -n "$display" ]; then
            STARTED_PIDS+=("$xvfb")
            break
        fi
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    [ -n "$display" ] || fail "Xvfb did not start"
    export DISPLAY=":$display"
    openbox >"$run/openbox.log" 2>&1 &
    STARTED_PIDS+=($!)
    if [ "${DESKTOP_BUS:-1}" = 1 ]; then
        dbus-daemon --session --nofork --nopidfile --address="unix:path=$run/runtime/bus" \
            >"$run/dbus.log" 2>&1 &
        STARTED_PIDS+=($!)
    fi
    sleep 0.5
    if [ "${DESKTOP_BUS:-1}" = 1 ] && [ ! -S "$run/runtime/bus" ]; then
        fail "the session bus did not start"
    fi

    "$MAPWAIT" "$class" 300 300 20 >"$run/mapped" 2>"$run/mapwait.log" &
    WATCHER=$!
    STARTED_PIDS+=("$WATCHER")
    for i in $(seq 500); do grep -q ready "$run/mapwait.log" 2>/dev/null && break; sleep 0.02; done
}

# Runs the command in the run folder $1 with its home, XDG folders and
# registry store, the time of the exec in $1/exec and its output in
# $1/player.log; its pid goes to LAUNCHED.
launch_in_run() {
    local run=$1
    shift
    (
        cd "$run"
        export HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
            XDG_CACHE_HOME="$run/cache" XDG_RUNTIME_DIR="$run/runtime" \
            TOVAN_REGISTRY_DIR="$run/registry"
        echo "$EPOCHREALTIME" > "$run/exec"
        exec "$@" >"$run/player.log" 2>&1
    ) &
    LAUNCHED=$!
    STARTED_PIDS+=("$LAUNCHED")
}

# Milliseconds from the exec to the time a watcher wrote to the file $2.
ms_since_exec() {
    awk '{ getline e < "'"$1/exec"'"; printf "%.0f", ($1 - e) * 1000 }' "$2"
}

# The child of process $1 that runs MPlayer (not the player re-run for its
# update check, nor a helper of the desktop bus) to CHILD, waiting up to 10 s.
wait_for_child() {
    local i c mplayer
    mplayer=$(readlink -f "$(command -v mplayer)")
    CHILD=""
    for i in $(seq 200); do
        for c in $(children_of "$1"); do
            [ "$(readlink "/proc/$c/exe" 2>/dev/null)" = "$mplayer" ] && CHILD=$c
        done
        [ -n "$CHILD" ] && return
        sleep 0.05
    done
    fail "MPlayer did not start"
}
