#!/usr/bin/env bash
# build_module_again.sh SOURCE MODULE DEBIAN_SOURCES: builds the Windows
# module once more, from a copy of the source tree in another folder, and
# compares it and its debug information with MODULE and MODULE.debug byte
# for byte. Builds take JOBS jobs, else one per core.
set -euo pipefail
source=$1 module=$2 debian_sources=$3
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
# A wine server the copy's build started may still write into its prefix:
# it is ended first, so that the copy goes whole.
cleanUp() {
  WINEPREFIX="$work/elsewhere/FitsVeyrant/build/win32/wine" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$work/elsewhere/FitsVeyrant/build/win32/wine" wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanUp EXIT

# The tree as it stands, without its builds; the build goes where
# scripts/build.sh puts it.
copy=$work/elsewhere/FitsVeyrant
mkdir -p "$copy"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
log=$work/build.log
if ! { cmake -S "$copy" -B "$copy/build/win32" -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/win32.cmake" \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFITS_WERROR=ON -DFITS_DEBIAN_SOURCES="$debian_sources" &&
       cmake --build "$copy/build/win32" --target FitsFormat -j "$jobs"; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi

again=$copy/build/win32/bin/$(basename "$module")
failed=0
for file in "$module" "$module.debug"; do
  if cmp "$file" "$again${file#"$module"}"; then
    echo "$(basename "$file"): the same $(stat -c %s "$file") bytes"
  else
    failed=1
  fi
done
exit $failed
