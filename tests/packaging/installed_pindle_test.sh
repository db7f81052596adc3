#!/bin/bash
# Pindle installed into a staged prefix finds its settings in the prefix's
# configuration folder, makes the player the desktop's default on "I" and
# gives the previous default back on "U", as xdg-mime sees it. HOME, the XDG
# folders, the system's folder and the registry are the test's own.
set -euo pipefail
build="$1"
dbdir="${TOVAN_TEST_DB_DIR:?run through ctest, which starts the database}"
work="$(mktemp -d /tmp/tovan-pindle-XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
id=kr.co.tovanplayer.TovanPlayer.desktop

prefix=/opt/tovan-test
DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" > "$work/install.log"
root="$work/stage$prefix"
closed="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
cat > "$root/etc/tovanplayer/Pindle.ini" <<INI
[DATABASE]
SERVER=127.0.0.1
PORT=$(cat "$dbdir/port")
DATABASE=PLAYERS
USER=root
PASSWORD=tuvoknemi%&!

[LOOKUP]
ADDRESS=http://127.0.0.1:$closed/RAVITOP10/getIP.php
INI

mkdir -p "$work/home/config" "$work/home/data" "$work/etc-xdg" "$work/share/applications"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CONFIG_DIRS="$work/etc-xdg" TOVAN_SYSTEM_CONFIG_DIR="$work/etc-xdg"
export XDG_DATA_DIRS="$root/share:$work/share" TOVAN_REGISTRY_DIR="$work/registry"
export PATH="$root/bin:$PATH"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID XDG_MENU_PREFIX

# Another player is the default for MP4 in the file Pindle writes: the
# system's when it runs as root (as from the package's scripts), else the user's.
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=true %%F\nMimeType=video/mp4;\n' \
  > "$work/share/applications/otherplayer.desktop"
if [ "$(id -u)" = 0 ]; then list="$work/etc-xdg/mimeapps.list"; else list="$work/home/config/mimeapps.list"; fi
printf '# the machine'"'"'s own\n[Default Applications]\nvideo/mp4=otherplayer.desktop;\n' > "$list"
system_before="$(stat -c '%s %Y' /etc/xdg/mimeapps.list 2>/dev/null || echo none)"

query() { xdg-mime query default "$1"; }
[ "$(query video/mp4)" = otherplayer.desktop ] || fail "fixture: $(query video/mp4)"

"$root/bin/Pindle" TOVANPLAYER I
[ "$(query video/mp4)" = "$id" ] || fail "after I, video/mp4 is $(query video/mp4)"
[ "$(query video/x-matroska)" = "$id" ] || fail "after I, video/x-matroska is $(query video/x-matroska)"
grep -q "^video/x-msvideo=$id;" "$list" || fail "no default written for .avi"

"$root/bin/Pindle" TOVANPLAYER U
[ "$(query video/mp4)" = otherplayer.desktop ] || fail "after U, video/mp4 is $(query video/mp4)"
grep -q '^video/x-matroska=' "$list" && fail "our entry for video/x-matroska stayed"
grep -q "$id" "$list" && fail "our id stayed in $(cat "$list")"
grep -qx "# the machine's own" "$list" || fail "a foreign line was lost"
[ "$(stat -c '%s %Y' /etc/xdg/mimeapps.list 2>/dev/null || echo none)" = "$system_before" ] \
  || fail "the machine's /etc/xdg/mimeapps.list changed"
echo "installed Pindle set and gave back the desktop's defaults"
