#!/usr/bin/env bash
# Builds the 32-bit release and packs it for players:
#
#   dist/LumoOriel-<version>.zip          LumoOriel.exe; README.txt (a short
#                                         note in Chinese, code page 936, CRLF);
#                                         USER-GUIDE.html (the user guide, in
#                                         Chinese) with the pictures it shows in
#                                         images/; LICENSE.txt
#   dist/LumoOriel-<version>.zip.sha256   its SHA-256 checksum
#   dist/user-guide.png                   the top of the page as Chromium shows it
#
# The executable is the optimised 32-bit build with its debug information
# stripped. The page is made by pandoc from docs/user-guide.md with the
# template and filter in tools/release/, as plain HTML 4 that Internet
# Explorer 6 on Windows XP shows as well as today's browsers; every picture it
# links to is taken from docs/. README.txt is tools/release/README.zh.txt
# converted to GBK. The script then checks what it made: exactly those files
# in the archive, under ASCII names (Windows XP's own unzip reads names in the
# ANSI code page); a page without script or web fonts whose every link and
# picture is in the archive and whose table of contents reaches every section,
# rendered by headless Chromium to a picture that is not blank; a note that
# decodes as GBK with CRLF line ends; a 32-bit Windows GUI program, with our
# icon and our version information read back from the file. CI runs it on
# every run.
#
#   scripts/release.sh                  uses build/win32 (or $LUMO_BUILD_DIR/win32)
#   scripts/release.sh --guide-picture  also copies dist/user-guide.png to
#                                       docs/user-guide.png (kept in git, shown
#                                       by the README); run it after changing
#                                       the guide, the template or the filter
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${LUMO_BUILD_DIR:-$root/build}/win32
dist="$root/dist"
guide_picture=0
for arg in "$@"; do
  case $arg in
    --guide-picture) guide_picture=1 ;;
    *) echo "usage: scripts/release.sh [--guide-picture]" >&2; exit 2 ;;
  esac
done
fail() { echo "release check failed: $*" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DLUMO_TESTS=OFF \
      -DLUMO_BENCHMARKS=OFF >/dev/null 2>&1
cmake --build "$build" --target assistant >/dev/null

version=$(sed -n 's/^project(LumoAssistant VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="LumoOriel-$version"
exe="LumoOriel.exe"
page="USER-GUIDE.html"
note="README.txt"

# The targets of a page's links and pictures that lie beside it (no address
# with a scheme, no anchor inside the page).
local_targets() {
  { grep -o '\(src\|href\)="[^"]*"' "$1" || true; } | sed 's/^[a-z]*="\(.*\)"$/\1/' |
    { grep -v '^#\|^[A-Za-z][A-Za-z0-9+.-]*:' || true; } | sort -u
}

stage=$(mktemp -d)
check=$(mktemp -d)
profile=$(mktemp -d)
trap 'rm -rf "$stage" "$check" "$profile"' EXIT
i686-w64-mingw32-strip --strip-debug --strip-unneeded -o "$stage/$exe" "$build/bin/assistant.exe"
# The filter points the guide's pictures into images/; each comes from docs/.
# (A wide --columns keeps pandoc from giving long tables fixed column widths.)
pandoc --from=markdown-smart+gfm_auto_identifiers+east_asian_line_breaks --to=html4 \
       --template=tools/release/guide.html --lua-filter=tools/release/guide.lua \
       --toc --toc-depth=3 --wrap=none --columns=10000 -o "$stage/$page" docs/user-guide.md
mapfile -t targets < <(local_targets "$stage/$page")
pictures=()
for target in "${targets[@]}"; do
  [[ $target == images/* && -f docs/${target#images/} ]] ||
    fail "the user guide links to '${target#images/}', which is no picture in docs/"
  pictures+=("$target")
  mkdir -p "$stage/$(dirname "$target")"
  cp "docs/${target#images/}" "$stage/$target"
done
# Notepad on a Chinese Windows XP reads the ANSI code page 936, lines ending in CRLF.
sed "s/@VERSION@/$version/" tools/release/README.zh.txt | iconv -f UTF-8 -t GBK |
  LC_ALL=C sed 's/$/\r/' >"$stage/$note"
cp LICENSE "$stage/LICENSE.txt"
files=("$exe" "$note" "$page" LICENSE.txt "${pictures[@]}")
mkdir -p "$dist"
rm -f "$dist/$name.zip" "$dist/$name.zip.sha256" "$dist/user-guide.png"
(cd "$stage" && zip -q -X "$dist/$name.zip" "${files[@]}")
(cd "$dist" && sha256sum "$name.zip" >"$name.zip.sha256")

# ---- check what was made ----------------------------------------------------
((${#pictures[@]} > 0)) || fail "the user guide shows no pictures of the console"
listed=$(unzip -Z1 "$dist/$name.zip" | grep -v '/$' | sort)
wanted=$(printf '%s\n' "${files[@]}" | sort)
[[ $listed == "$wanted" ]] || fail "the archive holds '$(echo $listed)', expected '$(echo $wanted)'"
odd=$(unzip -Z1 "$dist/$name.zip" | LC_ALL=C grep '[^ -~]' || true)
[[ -z $odd ]] || fail "names that are not ASCII in the archive: $(echo $odd)"
(cd "$dist" && sha256sum --quiet -c "$name.zip.sha256") || fail "checksum does not match"
unzip -q "$dist/$name.zip" -d "$check"

# The page, as a browser of Windows XP reads it: its character set declared,
# no script, no web fonts, no element or style Internet Explorer 6 lacks.
html="$check/$page"
grep -qF '<meta http-equiv="Content-Type" content="text/html; charset=utf-8">' "$html" ||
  fail "$page does not declare its character set UTF-8 in a meta tag"
for banned in '<script' '@font-face' '@import' 'var(--' '<nav' '<header' '<footer' '<section' \
              '<article' '<aside' '<main' '<figure' '<figcaption' '<svg' '<video' '<audio' '<canvas'; do
  if grep -qiF -- "$banned" "$html"; then fail "$page holds '$banned': it keeps to what Internet Explorer 6 shows, without script or web fonts"; fi
done
# Every file it links to is in the archive, every anchor it links to on it.
for target in $(local_targets "$html"); do
  [[ -f $check/$target ]] || fail "$page links to '$target', which is not in the archive"
done
for anchor in $(grep -o 'href="#[^"]*"' "$html" | sed 's/^href="#\(.*\)"$/\1/' | sort -u); do
  grep -qF " id=\"$anchor\"" "$html" || fail "$page links to '#$anchor', which is on no element of it"
done
# Its table of contents reaches every section.
sections=$(grep -o '<h[23] id="[^"]*"' "$html" | sed 's/.*id="\(.*\)"$/\1/')
[[ -n $sections ]] || fail "$page has no sections"
toc=$(sed -n '/<div id="toc">/,/<\/div>/p' "$html")
for section in $sections; do
  grep -qF "href=\"#$section\"" <<<"$toc" || fail "the table of contents of $page lacks section '#$section'"
done

# The note decodes as GBK, its lines end in CRLF, and it points to the page.
text=$(iconv -f GBK -t UTF-8 "$check/$note") || fail "$note does not decode as GBK"
lines=$(wc -l <"$check/$note")
crlf=$(LC_ALL=C grep -c $'\r$' "$check/$note" || true)
[[ $lines -gt 0 && $lines == "$crlf" && $(tail -c 1 "$check/$note" | od -An -tx1) == " 0a" ]] ||
  fail "$note has $lines lines, $crlf of them ending in CRLF"
for word in "$page" "$exe" 辅助; do
  grep -qF "$word" <<<"$text" || fail "$note does not name '$word'"
done

# Chromium shows the page: the picture of its top must not be blank. Now and
# then Chromium takes its picture before every tile of the page is drawn, so
# the page is rendered until two pictures agree, which is then the one kept.
render() {
  rm -rf "$profile" && mkdir "$profile"
  timeout 300 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --hide-scrollbars \
    --user-data-dir="$profile" --window-size=1200,900 --screenshot="$1" \
    "file://$html" >"$check/chromium.log" 2>&1 && [[ -s $1 ]] ||
    { cat "$check/chromium.log" >&2; fail "Chromium did not render $page"; }
}
render "$check/render-0.png"
for ((i = 1; ; i++)); do
  render "$check/render-$i.png"
  cmp -s "$check/render-$((i - 1)).png" "$check/render-$i.png" && break
  ((i < 6)) || fail "Chromium renders $page differently each time ($((i + 1)) renders)"
done
cp "$check/render-$i.png" "$dist/user-guide.png"
colours=$(identify -format '%k' "$dist/user-guide.png")
((colours > 16)) || fail "the picture of $page has $colours colours: it is blank"
if ((guide_picture)); then cp "$dist/user-guide.png" docs/user-guide.png; fi

packed="$check/$exe"
kind=$(file -b "$packed")
[[ $kind == "PE32 executable (GUI) Intel 80386"* ]] || fail "$exe is '$kind'"
if i686-w64-mingw32-objdump -h "$packed" | grep -q '\.debug_'; then fail "$exe still has debug information"; fi

# Resources: the icon group with the sizes Windows uses, and the version.
resources=$(wrestool -l "$packed")
grep -q -- '--type=14 ' <<<"$resources" || fail "$exe has no icon group"
icons=$(wrestool -x --raw --type=14 "$packed" | od -An -v -tu1 | tr -s ' \n' ' ')
read -r -a bytes <<<"$icons"
count=$((bytes[4] + 256 * bytes[5]))
sizes=()
for ((i = 0; i < count; i++)); do sizes+=("${bytes[6 + 14 * i]}"); done
[[ " ${sizes[*]} " == *" 16 "* && " ${sizes[*]} " == *" 32 "* && " ${sizes[*]} " == *" 48 "* ]] ||
  fail "the icon has the sizes '${sizes[*]}', expected 16, 32 and 48"
grep -q -- '--type=16 ' <<<"$resources" || fail "$exe has no version information"
strings=$(wrestool -x --raw --type=16 "$packed" | iconv -c -f UTF-16LE -t UTF-8 | tr -d '\0')
grep -q "Lumo游戏浏览器Oriel辅助" <<<"$strings" || fail "the version information lacks the product name"
grep -q "$version" <<<"$strings" || fail "the version information lacks version $version"

size=$(stat -c %s "$stage/$exe")
echo "release: dist/$name.zip ($exe $((size / 1024)) KiB, icon ${sizes[*]} px, version $version;" \
     "$page with ${#pictures[@]} pictures, $colours colours as rendered), checksum beside it"
