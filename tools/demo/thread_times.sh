#!/usr/bin/env bash
# Where a Wine process's CPU time goes, per thread, from the Linux side:
# samples /proc/PID/task/*/stat every 0.1 s for SECONDS and prints each
# thread alive at both ends (its CPU in clock ticks, its voluntary context
# switches a second), then the threads that started or ended within the
# span and the CPU they took, and the whole process's CPU (which keeps the
# time of threads that have ended).
#
#   tools/demo/thread_times.sh PID SECONDS
set -euo pipefail
pid=${1:?usage: thread_times.sh PID SECONDS}
seconds=${2:?usage: thread_times.sh PID SECONDS}
hz=$(getconf CLK_TCK)

# One line per thread: tid, ticks (user + system), voluntary switches.
snapshot() {
  local stat
  for dir in /proc/"$pid"/task/*; do
    stat=$(cat "$dir/stat" 2>/dev/null) || continue
    local rest=${stat##*) }
    read -r -a f <<<"$rest"
    local vol
    vol=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$dir/status" 2>/dev/null || echo 0)
    echo "${dir##*/} $((f[11] + f[12])) ${vol:-0}"
  done
}
process_ticks() {
  local stat rest
  stat=$(cat /proc/"$pid"/stat)
  rest=${stat##*) }
  read -r -a f <<<"$rest"
  echo $((f[11] + f[12]))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
snapshot | sort >"$tmp/first"
whole0=$(process_ticks)
: >"$tmp/seen"
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
  snapshot >>"$tmp/seen"
  sleep 0.1
done
snapshot | sort >"$tmp/last"
whole1=$(process_ticks)

# Each thread's last sample within the span, and its first.
awk '{last[$1]=$2" "$3} END {for (t in last) print t, last[t]}' "$tmp/seen" | sort >"$tmp/lastseen"
awk '!($1 in first) {first[$1]=$2" "$3} END {for (t in first) print t, first[t]}' "$tmp/seen" | sort >"$tmp/firstseen"

echo "threads alive at both ends (ticks of 1/$hz s in $seconds s, voluntary switches a second):"
join "$tmp/first" "$tmp/last" | awk -v s="$seconds" -v hz="$hz" \
  '{printf "  tid %-8s %5d ticks  %6.3f %% of one core  %7.1f switches/s\n", $1, $4-$2, 100*($4-$2)/hz/s, ($5-$3)/s}'
both=$(join "$tmp/first" "$tmp/last" | awk '{t+=$4-$2} END {print t+0}')
born=$(join -v 1 "$tmp/firstseen" "$tmp/first" | wc -l)
died=$(join -v 1 "$tmp/first" "$tmp/last" | wc -l)
# Threads born within the span: all their ticks (last sample seen); threads
# that died: their ticks after the first snapshot up to their last sample.
bornticks=$(join -v 1 "$tmp/lastseen" "$tmp/first" | awk '{t+=$2} END {print t+0}')
diedticks=$(join "$tmp/first" "$tmp/lastseen" | join -v 1 - "$tmp/last" | awk '{t+=$4-$2} END {print t+0}')
echo "threads started within the span: $born ($bornticks ticks seen); ended: $died ($diedticks ticks seen)"
echo "threads alive at the end: $(wc -l <"$tmp/last")"
echo "whole process: $((whole1 - whole0)) ticks, $(awk -v t=$((whole1 - whole0)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.3f", 100*t/hz/s}') % of one core; threads alive at both ends $both ticks"
