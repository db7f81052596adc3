#!/usr/bin/env bash
# Sets up the machine, builds and starts the player. Without a file it plays a
# short demo clip made with ffmpeg.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"

file="${1:-}"
if [ -z "$file" ]; then
  file="$here/build/demo/demo.avi"
  if [ ! -f "$file" ]; then
    mkdir -p "$(dirname "$file")"
    ffmpeg -loglevel error -y \
      -f lavfi -i "testsrc2=size=640x360:rate=25" \
      -f lavfi -i "sine=frequency=440:sample_rate=44100" \
      -t 20 -c:v libx264 -pix_fmt yuv420p -c:a libmp3lame -b:a 128k "$file"
  fi
fi
exec "$here/build/bin/TovanPlayer" "$file"
