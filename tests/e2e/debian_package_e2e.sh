#!/usr/bin/env bash
# The Debian package as a player gets it: built with scripts/package.sh (a
# Release build of its own under <build-dir>/package), checked with lintian
# and the desktop's validators, installed with apt-get, played as a user who
# is not root (package_player.sh), and removed again, whatever happens.
# Installing needs root; run by anyone else, the test is skipped.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

[ "$(id -u)" = 0 ] || { e2e_log "installing a package needs root: skipped"; exit 77; }
PLAYER=nobody
APP_ID=org.rotarix.Rotarix
APT_WAIT=(-o DPkg::Lock::Timeout=300)

remove_package() {
  if dpkg-query -W -f='${Status}' rotarix 2>/dev/null | grep -q "installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${APT_WAIT[@]}" rotarix >"$E2E_TMP/purge.log" 2>&1 ||
      e2e_log "could not remove the package: $(tail -n 5 "$E2E_TMP/purge.log")"
  fi
}
trap 'remove_package; e2e_cleanup' EXIT
remove_package  # left over from an earlier run that was killed

deb=$(bash "$E2E_SRC/scripts/package.sh" "$E2E_BUILD/package" 2>"$E2E_TMP/package.log" | tail -n 1)
[ -f "$deb" ] || e2e_fail "no package was built: $(tail -n 30 "$E2E_TMP/package.log")"
[[ "$(basename "$deb")" =~ ^rotarix_[0-9.]+_$(dpkg --print-architecture)\.deb$ ]] || e2e_fail "named $deb"
e2e_log "built $deb"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rotarix ] && [ "$(field Section)" = games ] || e2e_fail "package or section"
depends=$(field Depends)
for library in libc6 libsdl2-2.0-0 libcurl4 libvorbisfile3 libsqlite3-0 libpq5; do
  grep -q "\b$library\b" <<<"$depends" || e2e_fail "Depends lacks $library: $depends"
done
[ -n "$(field Description | sed -n 2p)" ] || e2e_fail "no long description"

# The layout: programs and data in one folder, the command, the desktop files.
dpkg-deb -c "$deb" | awk '{ path = $6; for (i = 7; i <= NF; i++) path = path " " $i; print path }' \
  >"$E2E_TMP/contents"
for path in ./usr/lib/games/rotarix/launcher ./usr/lib/games/rotarix/game \
  ./usr/lib/games/rotarix/rotarix-score-server ./usr/lib/games/rotarix/help.html \
  ./usr/lib/games/rotarix/gfx/icon.tga ./usr/lib/games/rotarix/gfx/level01.dat \
  ./usr/lib/games/rotarix/snd/Main.ogg "./usr/games/rotarix -> ../lib/games/rotarix/launcher" \
  "./usr/share/applications/$APP_ID.desktop" "./usr/share/metainfo/$APP_ID.metainfo.xml" \
  ./usr/share/man/man6/rotarix.6.gz ./usr/share/doc/rotarix/copyright ./usr/share/doc/rotarix/changelog.gz; do
  grep -qxF "$path" "$E2E_TMP/contents" || e2e_fail "the package lacks $path"
done
# The score server comes along for the programs to start; its system
# service does not.
! grep -q "systemd" "$E2E_TMP/contents" || e2e_fail "the package carries a system service: $(grep systemd "$E2E_TMP/contents")"
for size in 16 22 24 32 48 64 128 256; do
  grep -qxF "./usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png" "$E2E_TMP/contents" ||
    e2e_fail "no ${size} px icon"
done

# lintian: no errors, and no warning that is not explained in the overrides.
lintian --fail-on error,warning --display-info "$deb" >"$E2E_TMP/lintian.log" 2>&1 ||
  e2e_fail "lintian: $(grep -v '^N' "$E2E_TMP/lintian.log")"
cp "$E2E_TMP/lintian.log" "$E2E_SHOTS/"
e2e_log "lintian has nothing to say"

DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${APT_WAIT[@]}" "$deb" \
  >"$E2E_TMP/install.log" 2>&1 || e2e_fail "cannot install: $(tail -n 20 "$E2E_TMP/install.log")"
desktop-file-validate "/usr/share/applications/$APP_ID.desktop" || e2e_fail "desktop-file-validate"
appstreamcli validate --no-net "/usr/share/metainfo/$APP_ID.metainfo.xml" >"$E2E_TMP/appstream.log" 2>&1 ||
  e2e_fail "appstreamcli: $(cat "$E2E_TMP/appstream.log")"
grep -qx "StartupWMClass=$APP_ID" "/usr/share/applications/$APP_ID.desktop" || e2e_fail "StartupWMClass"
e2e_log "installed; the desktop entry and the metadata are valid"

# The player's part, in a scratch folder of the player's own.
scratch=$(mktemp -d /tmp/rotarix-player.XXXXXX) || e2e_fail "no scratch folder"
mkdir -p "$scratch/home" "$scratch/tmp"
cp "$E2E_SRC/tests/e2e/lib.sh" "$E2E_SRC/tests/e2e/package_player.sh" "$scratch/"
chown -R "$PLAYER:" "$scratch"
runuser -u "$PLAYER" -- env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$scratch/home" \
  TMPDIR="$scratch/tmp" LANG=C.UTF-8 SDL_AUDIODRIVER=dummy bash "$scratch/package_player.sh" "$scratch"
played=$?
cp -r "$scratch/out/e2e-shots/package_player/." "$E2E_SHOTS/" 2>/dev/null
rm -rf "$scratch"
[ "$played" = 0 ] || e2e_fail "the player's part failed"

remove_package
[ ! -e /usr/lib/games/rotarix ] && [ ! -e /usr/games/rotarix ] || e2e_fail "the package left files behind"
e2e_log "done; removed again; screenshots in $E2E_SHOTS"
