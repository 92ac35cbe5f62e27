#!/usr/bin/env bash
# Installs what is missing, builds the reference (i386) tree and runs the
# main job: the stand-in host asks the module for its about box and then
# imports FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" i386 >/dev/null
host="$root/build/i386/bin/tessary-host"

if [ $# -lt 1 ]; then
  echo "usage: ./run.sh FILE.fits" >&2
  exit 2
fi
"$host" about || true
"$host" import "$1"
