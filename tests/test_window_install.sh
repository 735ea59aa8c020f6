#!/usr/bin/env bash
# cmake --install puts the program, a valid desktop entry, its icons and the
# manual pages in place: English where man looks first, Japanese for ja.
# Usage: test_window_install.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

for file in bin/velmora share/applications/velmora.desktop \
            share/icons/hicolor/scalable/apps/velmora.svg \
            share/icons/hicolor/256x256/apps/velmora.png \
            share/man/man1/velmora.1.gz share/man/ja/man1/velmora.1.gz; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
# man reads the Japanese page under a Japanese locale, the English one otherwise.
for page in 'man1:.SH NAME' 'ja/man1:.SH 名前'; do
  zcat "$prefix/share/man/${page%%:*}/velmora.1.gz" | grep -qxF "${page#*:}" \
    || { echo "share/man/${page%%:*}/velmora.1.gz is not in its language"; exit 1; }
done

entry=$prefix/share/applications/velmora.desktop
desktop-file-validate "$entry"
for line in 'Exec=velmora %f' 'MimeType=text/plain;' 'Icon=velmora' 'Name[ja]=ヴェルモラ'; do
  grep -qxF "$line" "$entry" || { echo "missing in the desktop entry: $line"; exit 1; }
done
echo "installed and valid"
