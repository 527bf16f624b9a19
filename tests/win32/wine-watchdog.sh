#!/usr/bin/env bash
# wine-watchdog.sh SECONDS PROGRAM [ARGS...]: runs a Windows test program under Wine. One that has
# not ended after SECONDS has the backtraces of its threads printed, with where each of its
# modules is loaded, and is then ended: a hang says where it stood instead of only timing out.
set -u
limit=$1
shift
name=$(basename "$1")
wine "$@" &
child=$!
for ((tick = 0; tick < limit * 10; ++tick)); do
  if ! kill -0 "$child" 2>/dev/null; then
    wait "$child"
    exit $?
  fi
  sleep 0.1
done
echo "wine-watchdog: $name has not ended after $limit s; its threads:" >&2
# The Windows process number of the program, from the debugger's list of processes.
pid=$(timeout 60 winedbg --command "info proc" 2>/dev/null | tr -d '\r' |
  awk -v n="'$name'" '$NF == n { print $1; exit }')
if [ -n "$pid" ]; then
  commands=$(mktemp)
  printf 'info share\nbt all\ndetach\nquit\n' >"$commands"
  # Only this program's threads, and its modules' load addresses for reading the traces.
  timeout 120 winedbg --file "$commands" $((16#$pid)) 2>&1 | tr -d '\r' |
    awk -v p="in process $(printf '%04x' $((16#$pid)))" '
      /^Module[ \t]+Address/ { modules = 1 }
      modules && /^$/ { modules = 0 }
      /^Backtracing for thread/ { ours = index($0, p) > 0 }
      modules || ours' >&2
  rm -f "$commands"
else
  echo "wine-watchdog: the debugger does not list $name" >&2
fi
kill "$child" 2>/dev/null
sleep 1
kill -9 "$child" 2>/dev/null
wait "$child" 2>/dev/null
exit 124
