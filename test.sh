#!/usr/bin/env bash
# Installs what is missing, builds both architectures, a sanitizer build and
# the Windows build, and runs every test in each; the Windows tests run under
# wine and compare their pictures with the i386 tree's, so they come last.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
source "$root/scripts/jobs.sh"
export JOBS=$jobs

for arch in i386 x86-64 x86-64-sanitize win32; do
  echo "== $arch"
  "$root/scripts/build.sh" "$arch"
  ctest --test-dir "$root/build/$arch" --output-on-failure -j "$jobs"
done
