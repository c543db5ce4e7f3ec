#!/usr/bin/env bash
# Makes the game's .deb and its debug-symbols package, checks what they hold (the executable stripped, its
# debug information in the other package under its build id), and runs the game from an installed copy in
# another working folder: the executable must find its data relative to itself.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/hideout_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for expected in ./usr/bin/hideout ./usr/share/hideout/data/scenes.json ./usr/share/applications/hideout.desktop \
                ./usr/share/icons/hicolor/64x64/apps/hideout.png; do
  grep -qx "$expected" <<<"$contents" || { echo "missing from the package: $expected"; exit 1; }
done
if grep -q '^./usr/include\|\.a$' <<<"$contents"; then
  echo "the game package holds development files"; exit 1
fi
dpkg-deb -f "$deb" Depends | grep -q libc6 || { echo "no runtime dependencies declared"; exit 1; }
dpkg-deb -x "$deb" "$work/unpacked"
if readelf -S "$work/unpacked/usr/bin/hideout" | grep '\.debug_info' >/dev/null; then
  echo "the game's executable holds its debug information"; exit 1
fi
symbols=$(ls "$work"/package/hideout-dbgsym_*.ddeb)
build_id=$(readelf -n "$work/unpacked/usr/bin/hideout" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
dpkg-deb -c "$symbols" | grep "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" >/dev/null ||
  { echo "the debug-symbols package has no debug information for the executable's build id"; exit 1; }
cmake --install "$build" --component game --prefix "$work/prefix" >/dev/null
cd "$work"
"$work/prefix/bin/hideout" --headless --seconds 1 | tail -1
