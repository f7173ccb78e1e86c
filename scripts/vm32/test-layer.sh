#!/usr/bin/env bash
# The 32-bit Windows test layer: the release's own LumoOriel.exe, taken out
# of dist/'s zip, and the 32-bit Windows tests, run in the emulated 32-bit
# machine (scripts/vm32/build.sh makes it, run.sh runs the job).
#
#   scripts/vm32/test-layer.sh BUILD_ROOT     (build/ by default)
#
# Expects BUILD_ROOT/win32-tests built and the release zip in dist/ (as
# scripts/test.sh leaves them). Results in BUILD_ROOT/vm32-results.
# LUMO_VM32_TESTS="name ..." runs only the tests named (while mending one;
# search_kernels_bench names the benchmark).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build}")
tests=$build/win32-tests
results=$build/vm32-results
started=$SECONDS

version=$(sed -n 's/^project(LumoAssistant VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip="$root/dist/LumoOriel-$version.zip"
[[ -f $zip ]] || { echo "vm32: $zip missing (scripts/release.sh makes it)" >&2; exit 1; }

job=$(mktemp -d /var/tmp/lumo-vm32-tests.XXXXXX)
trap 'rm -rf "$job"' EXIT
mkdir -p "$job/bin" "$job/src" "$job/tools/wine"
while read -r name rest; do
  [[ -n $name ]] || continue
  if [[ -n ${LUMO_VM32_TESTS:-} && " $LUMO_VM32_TESTS " != *" $name "* ]]; then continue; fi
  cp "$tests/bin/$name.exe" "$job/bin/"
  echo "$name $rest" >>"$job/bin/vm32-tests.txt"
done <"$tests/bin/vm32-tests.txt"
cp "$tests/bin/game_standin.exe" "$tests/bin/game_standin_inject.dll" \
   "$tests/bin/"loadertest_*.dll "$job/bin/"
if [[ -z ${LUMO_VM32_TESTS:-} || " $LUMO_VM32_TESTS " == *" search_kernels_bench "* ]]; then
  cp "$tests/bin/search_kernels_bench.exe" "$job/bin/"
  echo "--seconds 1" >"$job/bench"
fi
# The program a player downloads, byte for byte, under the name the tests use.
unzip -q -p "$zip" LumoOriel.exe >"$job/bin/assistant.exe"
(cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$job/src")
printf '%s\n' "$root" >"$job/source-dir"
cp "$root/tools/wine/session.sh" "$job/tools/wine/"
cp "$here/tests-job.sh" "$job/run.sh"

rm -rf "$results"
status=0
bash "$here/run.sh" --timeout 1500 "$job" "$results" || status=$?
echo "== 32-bit layer: $(cat "$results/summary.txt" 2>/dev/null | grep -c passed || true) passed, $((SECONDS - started)) s in all"
cat "$results/summary.txt" 2>/dev/null || true
if ((status != 0)); then
  for log in "$results"/*.log; do
    [[ $log == */job.log || $log == */console.log ]] && continue
    grep -q '^\[  FAILED' "$log" 2>/dev/null && { echo "---- $(basename "$log")"; tail -60 "$log"; }
  done
fi
exit $status
