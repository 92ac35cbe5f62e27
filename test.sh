#!/usr/bin/env bash
# Installs what is missing, builds both architectures and a sanitizer build,
# and runs every test in each.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

for arch in i386 x86-64 x86-64-sanitize; do
  echo "== $arch"
  "$root/scripts/build.sh" "$arch"
  ctest --test-dir "$root/build/$arch" --output-on-failure -j "$jobs"
done
