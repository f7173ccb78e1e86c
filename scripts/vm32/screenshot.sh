#!/usr/bin/env bash
# A screenshot of the 32-bit release's console, skinned, taken in the emulated
# 32-bit machine: the release's LumoOriel.exe from dist/'s zip plays the
# demo's city with the stand-in inside it (as scripts/demo.sh does under the
# 64-bit Wine), and the display is saved once the chain has handed over to
# the bounty task. Then step_call_bench times 30 step calls of the building
# task there, to set beside the dispatchers' period (1600 ms).
#
#   scripts/vm32/screenshot.sh [--console xp|win7] [OUT.png]
#       default: xp, docs/console-xp-32bit.png
#
# Expects build/win32-tests built and the release zip made (scripts/test.sh
# win32 leaves both).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
console=xp
if [[ ${1:-} == --console ]]; then
  console=${2:?--console needs xp or win7}
  shift 2
fi
shot=$(realpath -m "${1:-$root/docs/console-$console-32bit.png}")
build=${LUMO_BUILD_DIR:-$root/build}
tests=$build/win32-tests

version=$(sed -n 's/^project(LumoAssistant VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip="$root/dist/LumoOriel-$version.zip"
[[ -f $zip && -f $tests/bin/play_city.exe ]] || { echo "screenshot: run scripts/test.sh win32 first" >&2; exit 1; }

job=$(mktemp -d /var/tmp/lumo-vm32-shot.XXXXXX)
trap 'rm -rf "$job"' EXIT
mkdir -p "$job/bin" "$job/tools/wine"
cp "$tests/bin/play_city.exe" "$tests/bin/game_standin_inject.dll" "$tests/bin/step_call_bench.exe" "$job/bin/"
unzip -q -p "$zip" LumoOriel.exe >"$job/bin/assistant.exe"
cp "$root/standin/scenes/city.scn" "$job/"
printf '%s\n' "$root" >"$job/source-dir"
cp "$root/tools/wine/session.sh" "$job/tools/wine/"
cat >"$job/run.sh" <<JOB
set -uo pipefail
build=/var/lumo/build
session=(env LUMO_WINE_ARCH=win32 bash /job/tools/wine/session.sh)
rm -rf "\$build/bin" && cp -a /job/bin "\$build/bin"
"\${session[@]}" start "\$build" || exit 1
trap '"\${session[@]}" stop "\$build" >/dev/null 2>&1' EXIT
"\${session[@]}" exec "\$build" "\$build/bin/play_city.exe" 'Z:\\job\\city.scn' \\
    --console $console --timeout 400 --hold 15 >/job/out/play.log 2>&1 &
player=\$!
shot=0
while kill -0 \$player 2>/dev/null; do
  if ((shot == 0)) && grep -q 'handed over to the bounty task' /job/out/play.log; then
    "\${session[@]}" exec "\$build" xwd -root -silent -out /job/out/screen.xwd && shot=1
  fi
  sleep 1
done
wait \$player
code=\$?
cat /job/out/play.log
((shot == 1)) || { echo "no screenshot taken"; exit 1; }
# step_call_bench reads the city where the sources were.
src=\$(cat /job/source-dir)/standin/scenes
mkdir -p "\$src" && cp /job/city.scn "\$src/"
"\${session[@]}" exec "\$build" "\$build/bin/step_call_bench.exe" 30 >/job/out/step_call.txt 2>&1
cat /job/out/step_call.txt
exit \$code
JOB
out=$(mktemp -d /var/tmp/lumo-vm32-shot-out.XXXXXX)
status=0
bash "$here/run.sh" --timeout 900 "$job" "$out" || status=$?
mkdir -p "$build/vm32-results"
cp "$out/play.log" "$out/step_call.txt" "$out/console.log" "$build/vm32-results/" 2>/dev/null || true
[[ -f $out/screen.xwd ]] || { echo "screenshot: none taken (see $build/vm32-results/play.log)" >&2; exit 1; }
# The display's black is the desktop: trim it away, keep the windows.
convert "xwd:$out/screen.xwd" -trim +repage "$shot"
rm -rf "$out"
echo "screenshot: $shot"
exit $status
