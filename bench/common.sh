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
