#!/usr/bin/env bash
# Starts the program under Xvfb with a fresh settings folder, waits for its
# main window, checks the title, takes a screenshot and closes it.
# usage: screenshot-check.sh PROGRAM EXPECTED_TITLE OUT.png
set -euo pipefail
prog=$1 want=$2 out=$3
home=$(mktemp -d)
cleanup() { kill "${app:-}" 2>/dev/null || true; kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$home"; }
trap cleanup EXIT
# Xvfb takes a display no other server holds (other runs and other users
# may have theirs) and names it once it accepts connections.
mkfifo "$home/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
number=""
read -r number <"$home/display" || true
[ -n "$number" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
display=:$number
# No tips window at start, so the designer's own window is what we see.
mkdir -p "$home/vlmora"
printf '[Options]\nYesNOTops=0\n' > "$home/vlmora/vlmora.ini"
DISPLAY=$display XDG_CONFIG_HOME=$home HOME=$home QT_QPA_PLATFORM=xcb "$prog" >/dev/null 2>"$home/err.log" &
app=$!
found=""
# Until the window is there or the program has ended; the bound only stops
# a program that hangs.
SECONDS=0
while [ "$SECONDS" -lt 300 ]; do
  if ids=$(DISPLAY=$display xdotool search --name 'VelmoraV' 2>/dev/null); then
    for id in $ids; do
      t=$(DISPLAY=$display xdotool getwindowname "$id" 2>/dev/null || true)
      [ "$t" = "$want" ] && found=$t
    done
  fi
  [ -n "$found" ] && break
  kill -0 "$app" 2>/dev/null || { echo "program exited early"; cat "$home/err.log"; exit 1; }
  sleep 0.2
done
if [ -z "$found" ]; then
  echo "FAIL: no window titled '$want'"; cat "$home/err.log"; exit 1
fi
sleep 1
DISPLAY=$display import -window root "$out"
echo "window title ok: $found (screenshot $out)"
