#!/usr/bin/env bash
# Screenshots of the real assistant's console, skinned, on both variants:
# docs/console-xp-skinned.png and docs/console-win7-skinned.png. The
# unskinned pages (docs/console-*-N-*.png) come from the console tests.
#
#   tools/screenshots/console_with_skin.sh BUILD_DIR/win64
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: console_with_skin.sh BUILD_DIR/win64}" && pwd)
session="$root/tools/wine/session.sh"
trap '"$session" stop "$build" >/dev/null 2>&1 || true' EXIT
"$session" start "$build" >/dev/null

winpath() { printf 'Z:%s' "${1//\//\\}"; }
key='HKCU\Software\Wine\AppDefaults\assistant.exe'
for variant in xp:winxp64 win7:win7; do
  name=${variant%%:*}
  version=${variant#*:}
  "$session" exec "$build" /usr/lib/wine/wine64 reg add "$key" /v Version /d "$version" /f >/dev/null 2>&1
  "$session" exec "$build" "$build/bin/game_standin.exe" \
      --scenario "$(winpath "$root/standin/scenes/sample.scn")" --pos 0,0 >/dev/null 2>&1 &
  sleep 1   # the host must exist before the assistant's two-second wait ends
  "$session" exec "$build" "$build/bin/assistant.exe" >/dev/null 2>&1 &
  rect=$("$session" exec "$build" "$build/bin/console_log.exe" --wait "游戏窗口高为" --timeout 60 \
         --rect yes | head -n 1)
  "$session" exec "$build" import -window root -crop "$rect" +repage \
      "$root/docs/console-$name-skinned.png"
  echo "docs/console-$name-skinned.png"
  "$session" exec "$build" /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  "$session" stop "$build" >/dev/null
  "$session" start "$build" >/dev/null
done
"$session" exec "$build" /usr/lib/wine/wine64 reg delete "$key" /f >/dev/null 2>&1 || true
