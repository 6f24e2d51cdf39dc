#!/usr/bin/env bash
# start: runs cupsd (when it is not running) and adds the PDF printer
# "VelmoraTestPDF" that the print tests use; stop: removes that printer.
# Only as root; the user's own printers are never touched.
set -u
name=VelmoraTestPDF
case "${1:-}" in
  start)
    [ "$(id -u)" -eq 0 ] || exit 1
    command -v cupsd >/dev/null || exit 1
    if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
      cupsd || exit 1
      for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
    fi
    # The PPD with options: cups-pdf then names every job's file after its
    # job number, so copies with the same title are all kept.
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -f "$ppd" ] || ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
    if [ -n "$ppd" ]; then
      lpadmin -p "$name" -E -v cups-pdf:/ -P "$ppd" || exit 1
      # Text stays text (with its Unicode) on the way through the filters.
      lpadmin -p "$name" -o pdftops-renderer-default=pdftocairo || exit 1
    else
      lpadmin -p "$name" -E -v cups-pdf:/ -m everywhere 2>/dev/null || lpadmin -p "$name" -E -v cups-pdf:/ || exit 1
    fi
    echo "test printer $name ready"
    ;;
  stop)
    lpadmin -x "$name" 2>/dev/null || true
    ;;
  *) echo "usage: $0 start|stop"; exit 2 ;;
esac
