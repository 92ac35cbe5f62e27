#!/bin/sh
# Runs a command on an X server of its own, and fails, saying why, when
# there is none to be had, so that a window test never passes or fails
# without having seen a display. The server picks a free display number
# itself (-displayfd), so servers started at the same moment, by test runs
# in other build trees, never take the same one. It never resets: a server
# resets when its last client leaves, and a client that connects during the
# reset is refused, as the host once was just after the probe in SetUp left.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "window test: Xvfb is not installed (scripts/install-deps.sh installs the xvfb package)" >&2
  exit 1
fi
work=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/server.txt" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
# The number arrives once the server takes connections.
waited=0
while [ ! -s "$work/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 300 ]; then
    echo "window test: no X server could be started" >&2
    cat "$work/server.txt" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
"$@"
status=$?
if [ "$status" -ne 0 ]; then
  kill -0 "$server" 2>/dev/null || echo "window test: the X server on $DISPLAY ended during the test" >&2
  echo "window test: the X server's log:" >&2
  cat "$work/server.txt" >&2
fi
exit "$status"
