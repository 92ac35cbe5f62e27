#!/bin/sh
# Runs a command on an X server of its own (xvfb-run), and fails, saying
# why, when there is none to be had, so that a window test never passes
# or fails without having seen a display.
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window test: xvfb-run is not installed (scripts/install-deps.sh installs the xvfb package)" >&2
  exit 1
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
xvfb-run -a -e "$work/server.txt" -s "-screen 0 1920x1080x24 -nolisten tcp" \
  sh -c 'touch "$0/started" && exec "$@"' "$work" "$@"
status=$?
if [ ! -e "$work/started" ]; then
  echo "window test: no X server could be started (xvfb-run exited with $status)" >&2
  cat "$work/server.txt" >&2
  exit 1
fi
exit "$status"
