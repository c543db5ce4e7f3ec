#!/usr/bin/env bash
# Installs the components of the package that an example asks find_package(Hideout) for, and nothing else,
# into a temporary prefix, then configures, builds and runs the example against them, as another game's
# developer does: the example's program is run on the example's scene file and must print exactly its
# expected-output.txt. The installed libraries must hold no debug information.
set -euo pipefail
build=$1 source=$2 example=$3 link_flags=${4:-}  # link_flags: what a sanitized package needs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$source/examples/$example
components=$(sed -n 's/.*find_package(Hideout REQUIRED COMPONENTS \([^)]*\)).*/\1/p' "$folder/CMakeLists.txt")
for component in $components; do
  cmake --install "$build" --component "$component" --prefix "$work/prefix" >/dev/null
done
for library in "$work"/prefix/lib*/*.a "$work"/prefix/lib/*/*.a; do
  [ -e "$library" ] || continue
  if readelf -S "$library" | grep '\.debug_info' >/dev/null; then echo "$library holds debug information"; exit 1; fi
done
cmake -S "$folder" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_EXE_LINKER_FLAGS="$link_flags" >/dev/null
cmake --build "$work/build" >/dev/null
scenes=("$folder"/*.json)
"$work/build/$example" "${scenes[0]}" > "$work/output.txt"
cat "$work/output.txt"
diff -u "$folder/expected-output.txt" "$work/output.txt"
# An example with the scene tools checks its files (the faulty ones in faulty/ too) and lists the types:
# every line of expected-tools-lines.txt must be a line of what they print.
if [ -f "$folder/expected-tools-lines.txt" ]; then
  (cd "$folder" && { "$work/build/$example" --check ./*.json faulty/*.json || true; \
                     "$work/build/$example" --list-types; }) > "$work/tools.txt"
  missing=$(grep -vxFf "$work/tools.txt" "$folder/expected-tools-lines.txt" || true)
  [ -z "$missing" ] || { echo "the tools did not print:"; echo "$missing"; exit 1; }
fi
