#!/usr/bin/env bash
# The package's libraries go without their debug information; the debug component holds it, and a game that
# sets HIDEOUT_DEBUG_INFO links those libraries instead: its executable then carries the package's own
# debug information (the brain's source file named in it), which a build against the plain libraries does not.
set -euo pipefail
build=$1 source=$2 link_flags=${3:-}  # link_flags: what a sanitized package needs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for component in agent debug; do
  cmake --install "$build" --component "$component" --prefix "$work/prefix" >/dev/null
done
names_brain() { readelf --debug-dump=info "$1" 2>/dev/null | grep 'DW_AT_name.*mindrels\.cpp' >/dev/null; }
for with in OFF ON; do
  cmake -S "$source/examples/agent_consumer" -B "$work/build-$with" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
      -DHIDEOUT_DEBUG_INFO=$with -DCMAKE_EXE_LINKER_FLAGS="$link_flags" >/dev/null
  cmake --build "$work/build-$with" >/dev/null
done
if names_brain "$work/build-OFF/agent_consumer"; then echo "the plain libraries carry debug information"; exit 1; fi
names_brain "$work/build-ON/agent_consumer" || { echo "HIDEOUT_DEBUG_INFO linked no debug information"; exit 1; }
rm -rf "$work/prefix/lib/hideout-debug"
if cmake -S "$source/examples/agent_consumer" -B "$work/build-missing" -G Ninja \
       -DCMAKE_PREFIX_PATH="$work/prefix" -DHIDEOUT_DEBUG_INFO=ON >"$work/missing.txt" 2>&1; then
  echo "HIDEOUT_DEBUG_INFO without the debug component was taken"; exit 1
fi
grep -q 'HIDEOUT_DEBUG_INFO is set, but' "$work/missing.txt" || { cat "$work/missing.txt"; exit 1; }
echo "debug information only where asked for"
