#!/usr/bin/env bash
# Configures and builds one architecture's tree:
# build.sh i386|x86-64|x86-64-sanitize|win32|fuzz
# (win32: the Windows module and host, cross-built and tested under wine;
# fuzz: the libFuzzer harnesses, built with clang for x86-64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-i386}
source "$root/scripts/jobs.sh"

case "$arch" in
  i386) flags=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386.cmake") ;;
  x86-64) flags=() ;;
  x86-64-sanitize) flags=(-DFITS_SANITIZE=ON) ;;
  # The Windows tests compare its pictures with the i386 reference build's.
  win32) "$0" i386
    flags=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/win32.cmake" -DFITS_REFERENCE_TREE="$root/build/i386") ;;
  fuzz) flags=(-DFITS_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build.sh: unknown architecture $arch" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$root/build/$arch" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFITS_WERROR=ON "${flags[@]}" >/dev/null
cmake --build "$root/build/$arch" -j "$jobs"
