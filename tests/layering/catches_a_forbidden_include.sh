#!/usr/bin/env bash
# The layering check is not a formality: in a copy of the module table with one source per fault, each
# fault is reported and the check fails; without them it passes.
set -euo pipefail
source=$1 python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/CMakeLists.txt" "$work/"
mkdir -p "$work/src/touch" "$work/src/engine/nav" "$work/src/kit" "$work/src/app"
echo '#include "engine/world.h"' >"$work/src/touch/fine.cpp"
"$python" "$source/tests/layering/check_layers.py" "$work" >/dev/null

echo '#include "game/game.h"' >"$work/src/touch/up.cpp"
echo '#include <SDL.h>' >"$work/src/engine/window.cpp"
echo '#include "app/options.h"' >"$work/src/kit/app.cpp"
echo '#include "engine/nav/nav_crowd.h"' >"$work/src/app/inside.cpp"
if output=$("$python" "$source/tests/layering/check_layers.py" "$work"); then
    echo "the check passed a tree with forbidden includes"
    exit 1
fi
for fault in 'src/touch/up.cpp:1: touch includes "game/game.h"' 'src/engine/window.cpp:1: engine includes a window' \
    'src/kit/app.cpp:1: kit includes "app/options.h"' \
    'src/app/inside.cpp:1: "engine/nav/nav_crowd.h" is internal to engine'; do
    if [[ $output != *"$fault"* ]]; then
        echo "not reported: $fault"
        echo "$output"
        exit 1
    fi
done
