#!/usr/bin/env bash
# The 32-bit Windows test layer, inside the emulated machine (the job's
# run.sh; scripts/vm32/test-layer.sh packs it). The job holds:
#   bin/          the 32-bit test programs, the stand-in, and assistant.exe,
#                 which is the release's LumoOriel.exe taken out of its zip
#   bin/vm32-tests.txt   "name timeout [gtest filter]" per test, in the order run
#   src/          the sources, found by the tests where the host had them
#   source-dir    that host path
#   tools/wine/session.sh
#   bench         optional: the search benchmark's arguments, one line
# Results go to /job/out: one log and one XML report per test, summary.txt.
set -uo pipefail
job=/job
out=$job/out
build=/var/lumo/build
session=(env LUMO_WINE_ARCH=win32 bash "$job/tools/wine/session.sh")

# The tests read the scenarios from the source folder they were built in.
src=$(cat "$job/source-dir")
mkdir -p "$(dirname "$src")"
ln -sfn "$job/src" "$src"

mkdir -p "$build"
rm -rf "$build/bin"
cp -a "$job/bin" "$build/bin"
echo "vm32 job: assistant.exe sha256 $(sha256sum "$build/bin/assistant.exe" | cut -c1-64)"
grep -q -m1 -o sse2 /proc/cpuinfo && echo "vm32 job: the processor has SSE2"

# The machine's minimal root has no `ip`, so its loopback stays down; the
# notification tests serve on 127.0.0.1. Raised with perl (in every Debian
# root): SIOCSIFFLAGS with IFF_UP | IFF_LOOPBACK | IFF_RUNNING.
perl -e 'use Socket; socket(my $s, PF_INET, SOCK_DGRAM, 0) or die "$!\n";
         my $ifr = pack("a16 s x22", "lo", 0x49); ioctl($s, 0x8914, $ifr) or die "$!\n"' ||
  echo "vm32 job: the loopback could not be raised"

"${session[@]}" start "$build" || { echo "vm32 job: no Wine session"; exit 1; }
trap '"${session[@]}" stop "$build" >/dev/null 2>&1' EXIT

status=0
: >"$out/summary.txt"
while read -r name timeout filter; do
  [[ -n $name ]] || continue
  started=$SECONDS
  echo "vm32 job: $name ..."
  # The machine is emulated: twice the time a test has under the 64-bit Wine.
  timeout --kill-after=10 "$((timeout * 2))" "${session[@]}" exec "$build" "$build/bin/$name.exe" \
    --gtest_output="xml:Z:\\job\\out\\$name.xml" ${filter:+"--gtest_filter=$filter"} \
    >"$out/$name.log" 2>&1
  code=$?
  result=passed
  if ((code != 0)); then
    result="FAILED (exit $code)"
    status=1
    # Once more with Wine's errors and exceptions shown, for the diagnosis
    # only: the test has failed either way.
    timeout --kill-after=10 "$((timeout * 2))" "${session[@]}" exec "$build" \
      env WINEDEBUG=err+all,+seh /usr/lib/wine/wine "$build/bin/$name.exe" \
      ${filter:+"--gtest_filter=$filter"} >"$out/$name.again.log" 2>&1
    result+=", again with Wine's errors shown: exit $?"
  fi
  line="$name: $result in $((SECONDS - started)) s"
  echo "vm32 job: $line"
  echo "$line" >>"$out/summary.txt"
  grep -E '^\[  FAILED  \] [^ ]|took' "$out/$name.log" | sed 's/^/    /'
done <"$build/bin/vm32-tests.txt"

if [[ -f $job/bench ]]; then
  started=$SECONDS
  echo "vm32 job: search benchmark ..."
  # shellcheck disable=SC2046
  if "${session[@]}" exec "$build" "$build/bin/search_kernels_bench.exe" $(cat "$job/bench") >"$out/search_kernels_bench.txt" 2>&1; then
    echo "search_kernels_bench: passed in $((SECONDS - started)) s" >>"$out/summary.txt"
  else
    echo "search_kernels_bench: FAILED in $((SECONDS - started)) s" >>"$out/summary.txt"
    status=1
  fi
  cat "$out/search_kernels_bench.txt"
fi
exit $status
