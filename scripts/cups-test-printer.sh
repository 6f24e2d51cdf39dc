#!/usr/bin/env bash
# The PDF printer of the print tests: a cups-pdf queue on the local cupsd.
#
# start [STATE]: runs cupsd (when it is not running) and adds the queue (when
# it is not there already). What it added is written to the file STATE.
# stop [STATE]: removes what STATE says start added, and nothing else: a
# queue that was there before stays. Without STATE, stop removes the queue
# (a developer's own clean-up).
#
# The queue is "VelmoraTestPDF" unless VELMORA_TEST_QUEUE names another. A
# test run names a queue of its own, ending in "-pid" and the run's process
# id (test.sh: VelmoraTestPDF-pid$$), so that runs side by side never remove
# each other's queue; every start removes such queues whose process has
# ended (a run that was killed). A cupsd that a run started (STATE given)
# serves every run: the last run to stop, with no other run's queue left,
# stops it, whichever run started it.
#
# Only as root; the user's own printers are never touched.
set -u
name=${VELMORA_TEST_QUEUE:-VelmoraTestPDF}
state=${2:-}
note() { [ -n "$state" ] && echo "$1" >>"$state"; return 0; }
# The process id of a cupsd a run started, while it runs.
cupsd_record=/run/velmora-test-printer.cupsd
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

# Queues of runs: "NAME PID" for each queue whose name ends in -pid<PID>.
run_queues() {
  lpstat -e 2>/dev/null | sed -n 's/^\(.*-pid\([0-9][0-9]*\)\)$/\1 \2/p'
}

# Start and stop of different runs take turns, so that a cupsd is started
# once and never stopped while another run adds its queue. (cupsd itself
# does not inherit the lock.)
case "${1:-}" in
  start | stop) ;;
  *) echo "usage: $0 start|stop [STATE]"; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || exit 1
mkdir -p /run/lock
exec 9>/run/lock/velmora-test-printer.lock
flock 9

case "${1:-}" in
  start)
    command -v cupsd >/dev/null || exit 1
    if ! running; then
      # In the foreground of a process of its own, so that its id is known.
      setsid cupsd -f >/dev/null 2>&1 9>&- &
      if [ -n "$state" ]; then echo "$!" >"$cupsd_record"; else rm -f "$cupsd_record"; fi
      for _ in $(seq 1 50); do running && break; sleep 0.1; done
      running || exit 1
    fi
    # What killed runs left behind.
    run_queues | while read -r queue pid; do
      if [ "$queue" != "$name" ] && ! kill -0 "$pid" 2>/dev/null; then
        lpadmin -x "$queue" 2>/dev/null && echo "removed $queue (its run has ended)"
      fi
    done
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
    while read -r what id; do
      [ "$what" = queue ] && { lpadmin -x "$id" 2>/dev/null || true; }
    done <"$state"
    # The cupsd a run started, once no other run has a queue on it.
    [ -f "$cupsd_record" ] || exit 0
    others=0
    while read -r queue pid; do
      kill -0 "$pid" 2>/dev/null && others=$((others + 1))
    done < <(run_queues)
    if [ "$others" -eq 0 ]; then
      read -r cupsd <"$cupsd_record" || cupsd=""
      if [ -n "$cupsd" ] && [ "$(cat "/proc/$cupsd/comm" 2>/dev/null)" = cupsd ]; then
        kill "$cupsd" 2>/dev/null || true
      fi
      rm -f "$cupsd_record"
    fi
    ;;
esac
