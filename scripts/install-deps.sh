#!/usr/bin/env bash
# install-deps.sh [main]: installs the Debian packages and fetches the
# Debian sources that the builds need, in one of two profiles:
#   main  what ./run.sh's job needs: the i386 build of the module and the
#         host, without the tests and without the window;
#   all   (the default) that, and what every tree and test needs: both
#         architectures' libraries, GoogleTest and Google Benchmark, the
#         window toolkit and a headless X server, clang with its sanitizer
#         and libFuzzer runtimes for the fuzz tree, the Windows build's
#         cross compilers and wine.
# Either profile fetches the Debian sources its trees compile into
# build/debian-sources: CFITSIO, which every tree builds as the module's
# own, and libpng for the Windows build.
# Idempotent: adds i386 and the source entry once, runs apt-get update at
# most once, installs only what is missing, fetches only what is not cached.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
profile=${1:-all}

main_packages=(
  cmake g++ g++-multilib pkg-config
  libpng-dev:i386 zlib1g-dev:i386
)
more_packages=(
  libpng-dev zlib1g-dev
  libgtest-dev libgtest-dev:i386 googletest
  libbenchmark-dev libbenchmark-dev:i386 hyperfine  # the benchmarks (bench/)
  libfltk1.3-dev libfltk1.3-dev:i386
  xvfb xdotool x11-apps  # the window tests (tests/host/window/)
  clang libclang-rt-14-dev  # the fuzzing harnesses (fuzz/)
  valgrind libc6-dbg:i386  # valgrind on the i386 build needs the i386 loader's symbols
  g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 libz-mingw-w64-dev binutils-mingw-w64-i686
  wine wine32:i386
)
# Libraries compiled from their Debian source packages, by the trees that
# need them: CFITSIO for every tree, libpng for the Windows build.
main_source_packages=(cfitsio)
more_source_packages=(libpng1.6)

case "$profile" in
  main) packages=("${main_packages[@]}") source_packages=("${main_source_packages[@]}") ;;
  all) packages=("${main_packages[@]}" "${more_packages[@]}")
    source_packages=("${main_source_packages[@]}" "${more_source_packages[@]}") ;;
  *) echo "install-deps.sh: unknown profile $profile (main or all)" >&2; exit 2 ;;
esac
sources_dir=$root/build/debian-sources
source_list=/etc/apt/sources.list.d/debian-sources.sources

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

updated=no
update() {
  if [ $updated = no ]; then "${sudo_cmd[@]}" apt-get update -qq; updated=yes; fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

unfetched=()
for p in "${source_packages[@]}"; do
  compgen -G "$sources_dir/${p}_*.orig.tar.*" >/dev/null || unfetched+=("$p")
done
# The source archive is the binary archive's twin: same mirrors, suites and keys.
if [ ${#unfetched[@]} -gt 0 ] && [ ! -e "$source_list" ]; then
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee "$source_list" >/dev/null
fi

# A name without an architecture means the native one or, for packages
# of every architecture, "all"; asking for it plainly would answer for
# every architecture installed.
native=$(dpkg --print-architecture)
installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = installed ]
}
missing=()
for p in "${packages[@]}"; do
  if [[ $p == *:* ]]; then installed "$p" && continue
  else installed "$p:$native" || installed "$p:all" && continue
  fi
  missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ ${#unfetched[@]} -eq 0 ]; then exit 0; fi
update
echo "Fetching Debian sources: ${unfetched[*]}" >&2
mkdir -p "$sources_dir"
# Only the orig tarball is used; the Debian patch tarball may not arrive.
(cd "$sources_dir" && apt-get source --download-only -qq "${unfetched[@]}" >/dev/null 2>&1 || true)
for p in "${unfetched[@]}"; do
  if ! compgen -G "$sources_dir/${p}_*.orig.tar.*" >/dev/null; then
    echo "install-deps: no orig tarball of Debian's $p arrived" >&2
    exit 1
  fi
done
