#!/usr/bin/env bash
# Installs the built libraries into a temporary prefix, then configures, builds and runs the example
# consumer against that installed package: what another game's developer does.
set -euo pipefail
build=$1 source=$2 link_flags=${3:-}  # link_flags: what a sanitized package needs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --component dev --prefix "$work/prefix" >/dev/null
cmake -S "$source/examples/agent_consumer" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_EXE_LINKER_FLAGS="$link_flags" >/dev/null
cmake --build "$work/build" >/dev/null
output=$("$work/build/agent_consumer" "$source/examples/agent_consumer/guard.json")
echo "$output"
[[ $output == "Guard is in state Idle" ]]
