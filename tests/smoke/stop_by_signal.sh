#!/usr/bin/env bash
# Starts the program, waits until its first screenshot shows that it runs, sends
# it a signal and checks that it stops as asked: status 128 + the signal's
# number, "stopped by SIG..." and the summary line.
#   stop_by_signal.sh SIGNAL MARKER.png DATA_DIR PROGRAM ARGS...
set -u
signal=$1 marker=$2 data=$3
shift 3
rm -rf "$marker" "$data"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" --screenshot "0.5:$marker" --data-dir "$data" >"$out" 2>"$err" &
pid=$!
# Polls for the picture: the program's start-up takes real time, in a window more.
for _ in $(seq 1 400); do
  [ -s "$marker" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the program ended before the signal"; cat "$out" "$err"; exit 1
fi
kill -s "$signal" "$pid"
wait "$pid"
rc=$?
cat "$out" "$err"
expected=$((128 + $(kill -l "$signal")))
[ "$rc" -eq "$expected" ] || { echo "exit status $rc, expected $expected"; exit 1; }
grep -q "^mivocats: song .*, stopped early$" "$out" || { echo "no summary line"; exit 1; }
grep -q "stopped by SIG$signal" "$err" || { echo "does not say which signal stopped it"; exit 1; }
