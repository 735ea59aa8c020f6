#!/usr/bin/env bash
# Fails when translations/velmora_en.ts is behind the sources (a window text
# added, changed or removed without `--target update_translations`), or
# when it holds an entry not yet translated.
set -euo pipefail
root=$1 lupdate=$2
ts=$root/translations/velmora_en.ts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$ts" "$work/velmora_en.ts"
mapfile -t sources < <(find "$root/src" \( -name '*.cpp' -o -name '*.h' \); find "$root/resources" -name '*.ui')
# The options of update_translations (src/core/CMakeLists.txt).
"$lupdate" -silent -I "$root/src" -no-obsolete -locations none -source-language ja -target-language en \
  "${sources[@]}" -ts "$work/velmora_en.ts"
if ! diff -u "$ts" "$work/velmora_en.ts"; then
  echo "FAIL: $ts is out of date: run cmake --build build --target update_translations, then translate" >&2
  exit 1
fi
if grep -n -B3 'type="unfinished"' "$ts"; then
  echo "FAIL: $ts has entries without an English translation" >&2
  exit 1
fi
echo "translations up to date and complete"
