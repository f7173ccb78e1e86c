#!/usr/bin/env bash
# The user guide's picture of two accounts on one PC: two stand-in browsers
# with account titles, and beside each the console of the assistant that
# plays it, each from a folder of its own with "绑定窗口标题" set:
# docs/multi-account.png.
#
#   tools/screenshots/multi_account.sh BUILD_DIR/win64
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: multi_account.sh BUILD_DIR/win64}" && pwd)
session="$root/tools/wine/session.sh"
work="$build/multi-account-shot"
trap '"$session" stop "$build" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"$session" start "$build" >/dev/null

winpath() { printf 'Z:%s' "${1//\//\\}"; }
key='HKCU\Software\Wine\AppDefaults\assistant.exe'
"$session" exec "$build" /usr/lib/wine/wine64 reg add "$key" /v Version /d winxp64 /f >/dev/null 2>&1

rm -rf "$work"
for account in 1:0,0:账号一 2:600,500:账号二; do
  IFS=: read -r n pos name <<<"$account"
  folder="$work/Oriel-$n"
  mkdir -p "$folder"
  cp "$build/bin/assistant.exe" "$folder/"
  printf '[多开]\r\n绑定窗口标题=%s\r\n' "$name" | iconv -f UTF-8 -t GBK >"$folder/Lumo_or.ini"
  "$session" exec "$build" "$build/bin/game_standin.exe" \
      --scenario "$(winpath "$root/standin/scenes/sample.scn")" --size 960x420 --pos "$pos" \
      --title "Lumo游戏浏览器 - $name" >/dev/null 2>&1 &
  sleep 2   # the host must exist before the assistant's two-second wait ends
  "$session" exec "$build" "$folder/assistant.exe" >/dev/null 2>&1 &
  # Its console reports the window it plays before the next one starts.
  "$session" exec "$build" "$build/bin/console_log.exe" --wait "已绑定游戏窗口：Lumo游戏浏览器 - $name" \
      --timeout 90 >/dev/null || { echo "no console bound to $name" >&2; exit 1; }
done
sleep 2   # each console moves beside its browser at its follow timer's next tick
"$session" exec "$build" import -window root "$root/docs/multi-account.png"
# Without a window manager no title bar shows the titles: each browser's
# title and its console's log line are written in the free space beside it.
font=$(fc-match -f '%{file}' "AR PL UMing CN")
convert "$root/docs/multi-account.png" -font "$font" -pointsize 22 -fill white \
    -annotate +1010+60 '浏览器 1 的标题：Lumo游戏浏览器 - 账号一' \
    -annotate +1010+100 '辅助 1（文件夹 Oriel-1）的日志：' \
    -annotate +1010+140 ']已绑定游戏窗口：Lumo游戏浏览器 - 账号一' \
    -annotate +20+560 '浏览器 2 的标题：' \
    -annotate +20+600 'Lumo游戏浏览器 - 账号二' \
    -annotate +20+660 '辅助 2（文件夹 Oriel-2）的日志：' \
    -annotate +20+700 ']已绑定游戏窗口：' \
    -annotate +20+740 'Lumo游戏浏览器 - 账号二' \
    -resize 75% "$root/docs/multi-account.png"
echo "docs/multi-account.png"
"$session" exec "$build" /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
"$session" exec "$build" /usr/lib/wine/wine64 reg delete "$key" /f >/dev/null 2>&1 || true
