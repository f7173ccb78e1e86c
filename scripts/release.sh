#!/usr/bin/env bash
# Builds the 32-bit release and packs it for players:
#
#   dist/LumoOriel-<version>.zip          LumoOriel.exe, USER-GUIDE.md (the user
#                                         guide, in Chinese) with the pictures it
#                                         shows in images/, LICENSE.txt
#   dist/LumoOriel-<version>.zip.sha256   its SHA-256 checksum
#
# The executable is the optimised 32-bit build with its debug information
# stripped. The script then checks what it made: exactly those files in the
# archive, a 32-bit Windows GUI program, with our icon and our version
# information read back from the file. CI runs it on every run.
#
#   scripts/release.sh            uses build/win32 (or $LUMO_BUILD_DIR/win32)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${LUMO_BUILD_DIR:-$root/build}/win32
dist="$root/dist"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DLUMO_TESTS=OFF \
      -DLUMO_BENCHMARKS=OFF >/dev/null 2>&1
cmake --build "$build" --target assistant >/dev/null

version=$(sed -n 's/^project(LumoAssistant VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="LumoOriel-$version"
exe="LumoOriel.exe"
# The pictures the guide shows, beside it in docs/.
mapfile -t pictures < <(grep -o '](\(\(console\|templates\)-[a-z0-9-]*\.png\))' docs/user-guide.md | sed 's/^](\(.*\))$/\1/' | sort -u)
files=("$exe" USER-GUIDE.md LICENSE.txt)
for picture in "${pictures[@]}"; do files+=("images/$picture"); done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
i686-w64-mingw32-strip --strip-debug --strip-unneeded -o "$stage/$exe" "$build/bin/assistant.exe"
sed 's/](\(\(console\|templates\)-[a-z0-9-]*\.png\))/](images\/\1)/g' docs/user-guide.md >"$stage/USER-GUIDE.md"
mkdir -p "$stage/images"
for picture in "${pictures[@]}"; do cp "docs/$picture" "$stage/images/$picture"; done
cp LICENSE "$stage/LICENSE.txt"
mkdir -p "$dist"
rm -f "$dist/$name.zip" "$dist/$name.zip.sha256"
(cd "$stage" && zip -q -X "$dist/$name.zip" "${files[@]}")
(cd "$dist" && sha256sum "$name.zip" >"$name.zip.sha256")

# ---- check what was made ----------------------------------------------------
fail() { echo "release check failed: $*" >&2; exit 1; }

((${#pictures[@]} > 0)) || fail "the user guide shows no pictures of the console"
listed=$(unzip -Z1 "$dist/$name.zip" | grep -v '/$' | sort)
wanted=$(printf '%s\n' "${files[@]}" | sort)
[[ $listed == "$wanted" ]] || fail "the archive holds '$(echo $listed)', expected '$(echo $wanted)'"
(cd "$dist" && sha256sum --quiet -c "$name.zip.sha256") || fail "checksum does not match"

check=$(mktemp -d)
unzip -q "$dist/$name.zip" "$exe" -d "$check"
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
rm -rf "$check"

size=$(stat -c %s "$stage/$exe")
echo "release: dist/$name.zip ($exe $((size / 1024)) KiB, icon ${sizes[*]} px, version $version), checksum beside it"
