#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARG...]: runs a Windows program under wine, in
# the wine prefix PREFIX, which is made on first use. Wine's own messages
# are silenced unless WINEDEBUG says otherwise; its drive C: is
# PREFIX/drive_c, and Linux paths reach the program through drive Z:.
# Windows are made without a display.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No browser engine and no .NET runtime: a prefix without them is made
# quickly and without asking.
export WINEDLLOVERRIDES="mscoree,mshtml="
made=$prefix/.made
if [ ! -f "$made" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Tests start in parallel; the first makes the prefix, the others wait.
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$made" ]; then
    wineboot --init >/dev/null 2>&1
    # No display: the null graphics driver still makes windows, unseen.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver --wait
    touch "$made"
  fi
  exec 9>&-
fi
exec wine "$@"
