#!/bin/bash
# Installs the build into a staged temporary prefix and checks the layout, the
# desktop entry and the AppStream metadata; then builds the Debian package
# into a temporary folder and checks its dependencies and scripts. Nothing is
# written outside the temporary folders.
set -euo pipefail
build="$1"
work="$(mktemp -d /tmp/tovan-install-XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=/opt/tovan-test
DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" > "$work/install.log"
root="$work/stage$prefix"
id=kr.co.tovanplayer.TovanPlayer

for f in bin/TovanPlayer bin/Pindle \
         share/tovanplayer/Skins/Default/BG/main_img.jpg share/tovanplayer/Skins/Default/BT/bt_logo.bmp \
         share/tovanplayer/Text/Program.txt share/tovanplayer/loading.gif share/tovanplayer/glimmet_radio.gif \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg etc/tovanplayer/Pindle.ini; do
  [ -f "$root/$f" ] || fail "missing $f"
done
for f in bin/TovanPlayer bin/Pindle; do [ -x "$root/$f" ] || fail "$f not executable"; done
for size in 16 24 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $size has the wrong size"
done
[ "$(stat -c %a "$root/etc/tovanplayer/Pindle.ini")" = 600 ] || fail "Pindle.ini readable by others"
# Nothing outside the prefix.
[ "$(ls "$work/stage")" = opt ] || fail "files outside the prefix: $(ls "$work/stage")"

desktop="$root/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -qx 'Name\[ko\]=토반 플레이어' "$desktop" || fail "no Korean name"
grep -qx 'Exec=TovanPlayer %F' "$desktop" || fail "Exec"
grep -qx "Icon=$id" "$desktop" || fail "Icon"
grep -qx 'Categories=AudioVideo;Video;Player;' "$desktop" || fail "Categories"
mimes="$(grep '^MimeType=' "$desktop")"
for type in video/mp4 video/x-matroska video/x-msvideo video/mpeg video/mp2t video/webm video/3gpp \
            audio/mpeg audio/flac audio/ogg audio/x-opus+ogg audio/mp4 audio/aac audio/x-matroska; do
  case "$mimes" in *"=$type;"*|*";$type;"*) ;; *) fail "MimeType lacks $type" ;; esac
done

# The Debian package, made into a temporary folder.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log") \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/deb/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for pkg in mplayer fonts-nanum libqt6core6 libqt6gui6 libqt6widgets6 libcurl4 libsodium23 libmariadb3 \
           libmediainfo0v5 qt6-translations-l10n; do
  case ", $depends," in *", $pkg"[\ ,]*) ;; *) fail "Depends lacks $pkg: $depends" ;; esac
done
dpkg-deb -e "$deb" "$work/control"
grep -qx '  /usr/bin/Pindle TOVANPLAYER I || true' "$work/control/postinst" || fail "postinst does not report"
grep -qx '  /usr/bin/Pindle TOVANPLAYER U || true' "$work/control/prerm" || fail "prerm does not report"
grep -qx '/etc/tovanplayer/Pindle.ini' "$work/control/conffiles" || fail "conffiles"
dpkg-deb -c "$deb" > "$work/contents"
grep -q ' ./usr/share/applications/'"$id"'.desktop$' "$work/contents" || fail "package lacks the desktop entry"
grep -q '^-rw------- root/root .* ./etc/tovanplayer/Pindle.ini$' "$work/contents" || fail "package's Pindle.ini"

# A report that fails never fails the package's scripts: run them with a
# Pindle that fails, in place of /usr/bin.
mkdir -p "$work/fake"
printf '#!/bin/sh\nexit 3\n' > "$work/fake/Pindle"
chmod +x "$work/fake/Pindle"
for script in postinst:configure prerm:remove; do
  name="${script%%:*}"
  sed "s|/usr/bin/Pindle|$work/fake/Pindle|" "$work/control/$name" > "$work/$name"
  sh "$work/$name" "${script#*:}" || fail "$name fails with a failing report"
done
echo "layout, desktop entry, metadata and package checked"
