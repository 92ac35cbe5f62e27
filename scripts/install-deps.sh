#!/usr/bin/env bash
# Installs the Debian packages the build needs, for both architectures, and
# clang with its sanitizer and libFuzzer runtimes for the fuzz tree.
# Idempotent: adds i386 once, runs apt-get update at most once, installs only what is missing.
set -euo pipefail

packages=(
  cmake g++ g++-multilib pkg-config
  libcfitsio-dev libcfitsio-dev:i386
  libgtest-dev libgtest-dev:i386
  libpng-dev libpng-dev:i386
  zlib1g-dev zlib1g-dev:i386
  libbenchmark-dev libbenchmark-dev:i386
  libfltk1.3-dev libfltk1.3-dev:i386
  xvfb xdotool x11-apps  # the window tests (tests/host/window/)
  clang libclang-rt-14-dev  # the fuzzing harnesses (fuzz/)
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

# A name without an architecture means the native one; asking for it
# plainly would answer for every architecture installed.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  query=$p
  [[ $p == *:* ]] || query="$p:$native"
  status=$(dpkg-query -W -f='${db:Status-Status}' "$query" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
