#!/usr/bin/env bash
# cpack -G DEB makes a package that installs the program, its desktop entry,
# icon and manual page, and depends on what it needs at run time; unpacked
# into a scratch root, the program starts from there.
# Usage: test_package.sh BUILD_DIR VERSION
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$1" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(echo "$scratch"/out/velmora_*.deb)
dpkg-deb -x "$deb" "$scratch/root"

said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/root/usr/bin/velmora" --version)
[ "$said" = "velmora $2" ] || { echo "--version said: $said"; exit 1; }

for file in usr/share/applications/velmora.desktop usr/share/icons/hicolor/256x256/apps/velmora.png \
            usr/share/icons/hicolor/scalable/apps/velmora.svg usr/share/man/man1/velmora.1.gz; do
  [ -f "$scratch/root/$file" ] || { echo "not in the package: $file"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in fluid-soundfont-gm libfluidsynth3 libqt6widgets6 librtmidi6 qt6-translations-l10n; do
  grep -qw -- "$package" <<<"$depends" || { echo "Depends lacks $package: $depends"; exit 1; }
done

page=$(zcat "$scratch/root/usr/share/man/man1/velmora.1.gz")
grep -q '^\.TH VELMORA 1 .*velmora '"$2" <<<"$page" || { echo "the manual page has no title line"; exit 1; }
for word in '\-\-export\-midi' '\-\-export\-wav' '\-\-tempo' '\-\-instrument' '\-\-lint' '\-\-import' 'SCORE FORMAT' \
            'VELMORA_MIDI_OUT' 'Velmora.txt'; do
  grep -qF -- "$word" <<<"$page" || { echo "the manual page does not mention $word"; exit 1; }
done
echo "package installs and runs"
