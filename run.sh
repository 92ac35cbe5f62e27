#!/usr/bin/env bash
# Installs what is missing for it, builds the reference (i386) tree's
# module and host and runs the main job: the stand-in host imports FILE (or
# the embedded star-field sample) through the module, without the dialog,
# into a PNG.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh" main
"$root/scripts/build.sh" i386 main >/dev/null
build="$root/build/i386"

input=${1:-$build/samples/starfield.fits}
mkdir -p "$build/out"
name=$(basename "$input")
output="$build/out/${name%%.*}.png"

"$build/bin/tessary-host" import "$input" -o "$output"
