#!/usr/bin/env bash
# Runs a test program under Qt's xcb platform on a virtual X server of its
# own, stopped when the program ends. The offscreen platform hands a key
# to whatever the program's window holds; on an X server an open menu
# takes the keys as it does on a drafter's display, so the bar's keys are
# judged there as well. Skips, saying why, where no X server can be had.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/test installs it): the bar's keys were not tried on an X server"
  exit 77
fi
LOG="$(mktemp)"
# The server picks a free display and writes its number once it takes
# clients: a line read is the server ready.
coproc XVFB { exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 2>"$LOG"; }
server=$XVFB_PID
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$LOG"
}
trap stop EXIT
if ! read -r -t 120 display <&"${XVFB[0]}" || [ -z "$display" ]; then
  echo "FAIL: Xvfb did not start:"
  cat "$LOG"
  exit 1
fi
env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
