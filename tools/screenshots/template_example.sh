#!/usr/bin/env bash
# The user guide's worked example of a replaced template (docs/templates-*.png):
# the end-to-end test of a redrawn friend button keeps its give-up snapshot,
# the picture checks before and after, and the player's cut; this script
# turns them into the guide's pictures.
#
#   tools/screenshots/template_example.sh BUILD_DIR/win64
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: template_example.sh BUILD_DIR/win64}" && pwd)
session="$root/tools/wine/session.sh"
keep=$(mktemp -d)
trap '"$session" stop "$build" >/dev/null 2>&1 || true; rm -rf "$keep"' EXIT
"$session" start "$build" >/dev/null

winpath() { printf 'Z:%s' "${1//\//\\}"; }
LUMO_GUIDE_EXAMPLE="$(winpath "$keep")" "$session" exec "$build" \
    "$build/bin/custom_templates_e2e_test.exe" >/dev/null
for file in snapshot.png before.check.png pic_friend_button.bmp after.check.png; do
  [[ -f $keep/$file ]] || { echo "template example: the test left no $file" >&2; exit 1; }
done
# The city screen's lower right quarter, where the friend button lies.
crop=(-crop 500x300+500+300 +repage)
convert "$keep/snapshot.png" "${crop[@]}" "$root/docs/templates-1-snapshot.png"
convert "$keep/before.check.png" "${crop[@]}" "$root/docs/templates-2-check-before.png"
convert "$keep/pic_friend_button.bmp" -scale 800% "$root/docs/templates-3-cut.png"
convert "$keep/after.check.png" "${crop[@]}" "$root/docs/templates-4-check-after.png"
sed -n '1,3p;/pic_friend_button/p' "$keep/before.check.txt" | sed 's/\r$//' >"$keep/before.txt"
sed -n '1,3p;/pic_friend_button/p' "$keep/after.check.txt" | sed 's/\r$//' >"$keep/after.txt"
echo "== before"; cat "$keep/before.txt"
echo "== after"; cat "$keep/after.txt"
ls -l "$root"/docs/templates-*.png
