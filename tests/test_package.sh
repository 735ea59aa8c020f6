#!/usr/bin/env bash
# cpack -G DEB makes a package that installs the program, its desktop entry,
# icon and manual pages (English and Japanese), and depends on what it needs at run time; unpacked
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
            usr/share/icons/hicolor/scalable/apps/velmora.svg usr/share/man/man1/velmora.1.gz \
            usr/share/man/ja/man1/velmora.1.gz; do
  [ -f "$scratch/root/$file" ] || { echo "not in the package: $file"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in fluid-soundfont-gm libfluidsynth3 libqt6widgets6 librtmidi6 qt6-translations-l10n; do
  grep -qw -- "$package" <<<"$depends" || { echo "Depends lacks $package: $depends"; exit 1; }
done

# Each manual page in its own language, on the same options.
check_page() { # PATH WORDS...
  local path=$1 page
  shift
  page=$(zcat "$scratch/root/$path")
  grep -q '^\.TH VELMORA 1 .*velmora '"$version" <<<"$page" || { echo "$path has no title line"; exit 1; }
  for word in '\-\-export\-midi' '\-\-export\-wav' '\-\-tempo' '\-\-instrument' '\-\-lint' '\-\-import' \
              '\-\-fix' 'VELMORA_MIDI_OUT' 'LC_MESSAGES' 'Velmora.txt' "$@"; do
    grep -qF -- "$word" <<<"$page" || { echo "$path does not mention $word"; exit 1; }
  done
}
version=$2
check_page usr/share/man/man1/velmora.1.gz 'SCORE FORMAT' 'titled \(lqVelmora\(rq'
check_page usr/share/man/ja/man1/velmora.1.gz '楽譜の形式' 'タイトル \(lqヴェルモラ\(rq'
echo "package installs and runs"
