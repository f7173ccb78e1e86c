#!/usr/bin/env bash
# Checks that the 32-bit release imports only functions that Windows XP SP3
# provides: every import of the executable and of the skin library it maps
# from memory must be listed in tools/release/xp_imports.txt. Wine cannot
# show a missing import (its system libraries have every function), so this
# reading of the import tables is the test.
#
#   scripts/check_imports.sh BUILD/win32
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=${1:?usage: check_imports.sh BUILD/win32}
allowed="$root/tools/release/xp_imports.txt"

imports_of() {
  i686-w64-mingw32-objdump -p "$1" |
    awk '/DLL Name:/ { dll = toupper($3); next } dll != "" && /^\t[0-9a-f]+\t/ { print dll "!" $NF }'
}

status=0
for binary in "$tree/bin/assistant.exe" "$tree/startup/skin/lumo_skin.dll"; do
  found=$(imports_of "$binary" | sort -u)
  if [[ -z $found ]]; then
    echo "import check: no import table read from $binary" >&2
    status=1
    continue
  fi
  unlisted=$(comm -23 <(echo "$found") <(grep -v '^#' "$allowed" | awk 'NF { print $1 }' | sort -u))
  if [[ -n $unlisted ]]; then
    echo "import check: $(basename "$binary") imports functions not reviewed for Windows XP SP3:" >&2
    sed 's/^/  /' <<<"$unlisted" >&2
    echo "  (check each one's minimum supported client; list it in tools/release/xp_imports.txt only if it is XP SP3 or earlier)" >&2
    status=1
  else
    echo "import check: $(basename "$binary"): $(wc -l <<<"$found") imports, all available on Windows XP SP3"
  fi
done
exit $status
