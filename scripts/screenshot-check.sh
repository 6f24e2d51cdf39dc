#!/usr/bin/env bash
# Starts the program under Xvfb with a fresh settings folder, waits for its
# main window, checks the title, takes a screenshot and closes it.
# usage: screenshot-check.sh PROGRAM EXPECTED_TITLE OUT.png
set -euo pipefail
prog=$1 want=$2 out=$3
home=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "${app:-}" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$home"; }
trap cleanup EXIT
for _ in $(seq 1 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
# No tips window at start, so the designer's own window is what we see.
mkdir -p "$home/vlmora"
printf '[Options]\nYesNOTops=0\n' > "$home/vlmora/vlmora.ini"
DISPLAY=$display XDG_CONFIG_HOME=$home HOME=$home QT_QPA_PLATFORM=xcb "$prog" >/dev/null 2>"$home/err.log" &
app=$!
found=""
for _ in $(seq 1 100); do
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
