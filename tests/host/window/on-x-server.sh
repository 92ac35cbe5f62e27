#!/bin/sh
# Runs a command on an X server of its own, and fails, saying why, when
# there is none to be had, so that a window test never passes or fails
# without having seen a display. The server picks a free display number
# itself (-displayfd), so servers started at the same moment, by test runs
# in other build trees, never take the same one.
set -u
for program in Xvfb xdotool; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "window test: $program is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
work=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/server.txt" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
no_server() {
  echo "window test: $1" >&2
  cat "$work/server.txt" >&2
  exit 1
}
# The number arrives once the server takes connections; a client that has
# connected and been answered proves it.
waited=0
until [ -s "$work/display" ] && DISPLAY=:$(head -n 1 "$work/display") xdotool getdisplaygeometry >/dev/null 2>&1; do
  kill -0 "$server" 2>/dev/null || no_server "the X server ended before it took a connection"
  [ "$waited" -lt 300 ] || no_server "the X server took no connection within 30 seconds"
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
