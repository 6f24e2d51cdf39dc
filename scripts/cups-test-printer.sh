#!/usr/bin/env bash
# start [STATE]: runs cupsd (when it is not running) and adds the PDF printer
# "VelmoraTestPDF" that the print tests use (when it is not there already).
# What it added (the queue; cupsd, with its process id) is written to the
# file STATE.
# stop [STATE]: removes what STATE says start added, and nothing else: a
# queue or a cupsd that was there before stays. Without STATE, stop removes
# the queue (a developer's own clean-up).
# Only as root; the user's own printers are never touched. VELMORA_TEST_QUEUE
# names another queue (for trying this script beside a running test queue).
set -u
name=${VELMORA_TEST_QUEUE:-VelmoraTestPDF}
state=${2:-}
note() { [ -n "$state" ] && echo "$1" >>"$state"; return 0; }
case "${1:-}" in
  start)
    [ "$(id -u)" -eq 0 ] || exit 1
    command -v cupsd >/dev/null || exit 1
    if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
      # In the foreground of a process of its own, so that its id is known.
      setsid cupsd -f >/dev/null 2>&1 &
      note "cupsd $!"
      for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
      lpstat -r 2>/dev/null | grep -q 'is running' || exit 1
    fi
    if lpstat -p "$name" >/dev/null 2>&1; then
      echo "test printer $name ready (it was there already)"
      exit 0
    fi
    # The PPD with options: cups-pdf then names every job's file after its
    # job number, so copies with the same title are all kept.
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -f "$ppd" ] || ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
    if [ -n "$ppd" ]; then
      lpadmin -p "$name" -E -v cups-pdf:/ -P "$ppd" || exit 1
      note "queue $name"
      # Text stays text (with its Unicode) on the way through the filters.
      lpadmin -p "$name" -o pdftops-renderer-default=pdftocairo || exit 1
    else
      lpadmin -p "$name" -E -v cups-pdf:/ -m everywhere 2>/dev/null || lpadmin -p "$name" -E -v cups-pdf:/ || exit 1
      note "queue $name"
    fi
    echo "test printer $name ready"
    ;;
  stop)
    if [ -z "$state" ]; then
      lpadmin -x "$name" 2>/dev/null || true
      exit 0
    fi
    [ -f "$state" ] || exit 0
    # The queue first, while cupsd still runs.
    while read -r what id; do
      [ "$what" = queue ] && { lpadmin -x "$id" 2>/dev/null || true; }
    done <"$state"
    while read -r what id; do
      [ "$what" = cupsd ] && { kill "$id" 2>/dev/null || true; }
    done <"$state"
    ;;
  *) echo "usage: $0 start|stop [STATE]"; exit 2 ;;
esac
