#!/usr/bin/env bash
# The main job, shown on the game stand-in: the assistant plays the city part
# of the game. Builds the 64-bit Windows programs, starts the assistant under
# Wine on a virtual display with the stand-in's city scenario loaded into its
# process, ticks the six city tasks, presses the start button, prints the
# console's log as it grows and saves a screenshot of the console and the
# game during the run. Succeeds once the chain has handed over to the bounty
# task.
#
#   scripts/demo.sh [--console xp|win7] [SCREENSHOT.png]    default: xp, out/demo.png
#
# LUMO_DEMO_IDLE=SECONDS first measures the idle assistant's CPU that long.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
console=xp
if [[ ${1:-} == --console ]]; then
  console=${2:?--console needs xp or win7}
  shift 2
fi
build=${LUMO_BUILD_DIR:-$root/build}/win64
shot=$(realpath -m "${1:-out/demo.png}")
mkdir -p "$(dirname "$shot")"

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target play_city assistant game_standin_inject

session="$root/tools/wine/session.sh"
trap '"$session" stop "$build" >/dev/null 2>&1 || true' EXIT
"$session" start "$build"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
logs="$build/wine-session"
play_log="$logs/demo-play.log"
: >"$play_log"

# Under Wine only a window of the capturing process can be captured, so the
# stand-in runs inside the assistant's process (as in the end-to-end tests).
echo "demo: the assistant plays the stand-in's city (console $console)"
"$session" exec "$build" "$build/bin/play_city.exe" "$(winpath "$root/standin/scenes/city.scn")" \
    --console "$console" --timeout 150 --hold 10 --idle "${LUMO_DEMO_IDLE:-0}" >"$play_log" 2>&1 &
player=$!
tail -n +1 -f "$play_log" --pid=$player &
printer=$!

shot_taken=0
while kill -0 $player 2>/dev/null; do
  if ((shot_taken == 0)) && grep -q 'handed over to the bounty task' "$play_log" 2>/dev/null; then
    "$session" exec "$build" import -window root "$shot"
    shot_taken=1
  fi
  sleep 0.5
done
status=0
wait $player || status=$?
wait $printer 2>/dev/null || true

if ((status != 0)); then
  echo "demo: the assistant did not finish the city tasks (exit code $status)" >&2
  exit 1
fi
echo "demo: screenshot of the console and the game saved to $shot"
