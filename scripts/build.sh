#!/usr/bin/env bash
# Configures and builds one architecture's tree:
# build.sh i386|x86-64|x86-64-sanitize|win32|fuzz [main]
# (win32: the Windows module and host, cross-built and tested under wine;
# fuzz: the libFuzzer harnesses, built with clang for x86-64)
# main: only the module, the host and the samples, as ./run.sh needs them;
# a new tree is made without the tests and the window, which need packages
# the main job does not (install-deps.sh main), and a tree made before
# keeps what it has. Without it, the tree has the tests and the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-i386}
profile=${2:-all}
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

targets=()
case "$profile" in
  all) flags+=(-DFITS_TESTS=ON -DFITS_WINDOW=ON) ;;
  main) [ -e "$root/build/$arch/CMakeCache.txt" ] || flags+=(-DFITS_TESTS=OFF -DFITS_WINDOW=OFF)
    targets=(--target FitsFormat tessary-host sample_files) ;;
  *) echo "build.sh: unknown profile $profile (main, or none for everything)" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$root/build/$arch" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFITS_WERROR=ON "${flags[@]}" >/dev/null
cmake --build "$root/build/$arch" -j "$jobs" "${targets[@]}"
