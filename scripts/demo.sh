#!/usr/bin/env bash
# The main job, shown on the game stand-in: builds the 64-bit Windows
# programs, starts the stand-in (its sample scene, a 1000 x 600 game window in
# the Flash chain) and the assistant under Wine on a virtual display, waits
# until the assistant's console has found the game, prints the console's log
# and saves a screenshot of that desktop.
#
#   scripts/demo.sh [SCREENSHOT.png]        default: out/demo.png
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${LUMO_BUILD_DIR:-$root/build}/win64
shot=$(realpath -m "${1:-out/demo.png}")
mkdir -p "$(dirname "$shot")"

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target game_standin assistant console_log

session="$root/tools/wine/session.sh"
trap '"$session" stop "$build" >/dev/null 2>&1 || true' EXIT
"$session" start "$build"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
logs="$build/wine-session"
record="$logs/demo-record.txt"
rm -f "$record"
"$session" exec "$build" "$build/bin/game_standin.exe" \
    --scenario "$(winpath "$root/standin/scenes/sample.scn")" --record "$(winpath "$record")" \
    --pos 0,0 >"$logs/demo-standin.log" 2>&1 &
for _ in $(seq 1 300); do
  grep -q ' ready$' "$record" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q ' ready$' "$record" 2>/dev/null; then
  echo "demo: the stand-in did not come up" >&2
  cat "$logs/demo-standin.log" >&2
  exit 1
fi
echo "demo: the game stand-in shows its first scene"

"$session" exec "$build" "$build/bin/assistant.exe" >"$logs/demo-assistant.log" 2>&1 &
echo "demo: the assistant is starting; its console's log:"
status=0
"$session" exec "$build" "$build/bin/console_log.exe" --wait "游戏窗口高为" --timeout 60 || status=$?
if ((status != 0)); then
  echo "demo: the console did not report the game window" >&2
fi

"$session" exec "$build" import -window root "$shot"
echo "demo: screenshot saved to $shot"
exit $status
