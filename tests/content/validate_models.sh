#!/usr/bin/env bash
# Validates data/models/*.glb with the Khronos glTF validator (npm package gltf-validator, installed on
# first use into the build folder from tests/content/package-lock.json) and keeps the folder under 40 MB.
# Usage: validate_models.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
tools="$2/content-tools"
here="$source_dir/tests/content"
if ! cmp -s "$here/package-lock.json" "$tools/package-lock.json" || [[ ! -d "$tools/node_modules/gltf-validator" ]]; then
  mkdir -p "$tools"
  cp "$here/package.json" "$here/package-lock.json" "$tools/"
  npm ci --prefix "$tools" --no-audit --no-fund --loglevel=error
fi
cp "$here/validate_models.mjs" "$tools/"
exec node "$tools/validate_models.mjs" "$source_dir/data/models" 40
