#!/usr/bin/env bash
# wine-server.sh start|stop: one wineserver for the whole suite's prefix, with the prefix's
# services running in it from the start. Without it every test program that finds no server
# starts one, and the services start again with it; the server and the services keep the output
# of the program that started them open, so the test runner waits on them. Here they write to a
# log file instead, and outlast every program until stop.
set -euo pipefail
log=${WINEPREFIX:?}.server.log
case ${1:-} in
  start)
    # Persistent until stopped; its own output and that of the services go to the log. One
    # left running by an interrupted suite is used as it is (wineserver then exits with 2).
    wineserver -p </dev/null >>"$log" 2>&1 || true
    wineboot --init </dev/null >>"$log" 2>&1
    ;;
  stop)
    wineserver -k </dev/null >>"$log" 2>&1 || true
    wineserver -w </dev/null >>"$log" 2>&1 || true
    ;;
  *)
    echo "usage: wine-server.sh start|stop" >&2
    exit 2
    ;;
esac
