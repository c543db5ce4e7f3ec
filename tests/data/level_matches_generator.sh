#!/usr/bin/env bash
# data/scenes/level.json is written by scripts/make-level and by nothing else: the generator's output, run
# now, is the committed file to the byte. A hand edit of the level, or a change of the generator whose output
# was not committed, fails here.
set -euo pipefail
source=$1 python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$source/scripts/make-level" "$work/level.json"
if ! diff -u "$source/data/scenes/level.json" "$work/level.json" >"$work/diff"; then
    echo "data/scenes/level.json is not what scripts/make-level writes; edit the generator and run it:"
    head -n 40 "$work/diff"
    exit 1
fi
