#!/usr/bin/env bash
# Installs what is missing, builds the reference (i386) tree and runs the
# main job: the stand-in host imports FILE (or the embedded star-field
# sample) through the module, without the dialog, into a PNG.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" i386 >/dev/null
build="$root/build/i386"

input=${1:-$build/samples/starfield.fits}
mkdir -p "$build/out"
name=$(basename "$input")
output="$build/out/${name%%.*}.png"

"$build/bin/tessary-host" import "$input" -o "$output"
