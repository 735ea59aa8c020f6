#!/usr/bin/env bash
# cmake --install puts the program, a valid desktop entry and its icons in place.
# Usage: test_window_install.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

for file in bin/velmora share/applications/velmora.desktop \
            share/icons/hicolor/scalable/apps/velmora.svg \
            share/icons/hicolor/256x256/apps/velmora.png; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done

entry=$prefix/share/applications/velmora.desktop
desktop-file-validate "$entry"
for line in 'Exec=velmora %f' 'MimeType=text/plain;' 'Icon=velmora' 'Name[ja]=ヴェルモラ'; do
  grep -qxF "$line" "$entry" || { echo "missing in the desktop entry: $line"; exit 1; }
done
echo "installed and valid"
