#!/usr/bin/env bash
# Builds the configurations and runs the tests.
#
#   scripts/test.sh            every layer, as CI runs them: native, wine, e2e, win32
#   scripts/test.sh native     one layer only (likewise wine, e2e, win32)
#   scripts/test.sh 'native|win32'   several layers
#
# Build trees: build/native (Linux), build/win64 (MinGW x86_64, run under
# Wine), build/win32 (MinGW i686 release, built and checked; this host runs
# no 32-bit code) and, for the win32 layer, build/win32-tests (MinGW i686
# with the 32-bit Windows tests). The win32 layer runs the release's own
# LumoOriel.exe from dist/'s zip and those tests in an emulated 32-bit
# machine (scripts/vm32/), alone, after the other layers: the emulator takes
# both cores and would slow the timed tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${LUMO_BUILD_DIR:-$root/build}
layers=${1:-native|wine|e2e|win32}

configure() {
  local dir=$1
  shift
  cmake -S . -B "$build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_WERROR=ON "$@" >/dev/null
}

echo "== configure"
configure native
configure win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
configure win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DLUMO_TESTS=OFF -DLUMO_BENCHMARKS=OFF

trees=(native win64 win32)
if [[ win32 =~ ^($layers)$ ]]; then
  configure win32-tests -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686-posix.cmake
  trees+=(win32-tests)
fi
for dir in "${trees[@]}"; do
  echo "== build $dir"
  cmake --build "$build/$dir"
done

# The release is a 32-bit GUI program, the tested build its 64-bit twin.
check_format() {
  local exe=$1 expected=$2
  local kind
  kind=$(file -b "$exe")
  if [[ $kind != "$expected"* ]]; then
    echo "build check failed: $exe is '$kind', expected '$expected'" >&2
    exit 1
  fi
  echo "$(basename "$(dirname "$(dirname "$exe")")")/$(basename "$exe"): $kind"
}
check_format "$build/win32/bin/assistant.exe" "PE32 executable (GUI) Intel 80386"
check_format "$build/win64/bin/assistant.exe" "PE32+ executable (GUI) x86-64"
# The release must start on Windows XP SP3: only functions it provides.
bash "$root/scripts/check_imports.sh" "$build/win32"
# The archive a player downloads, checked as it is made.
LUMO_BUILD_DIR=$build bash "$root/scripts/release.sh"

# Whatever happens to the tests, no display or Wine process stays behind.
stop_sessions() {
  "$root/tools/wine/session.sh" stop "$build/win64" >/dev/null 2>&1 || true
  "$root/tools/wine/session.sh" --name players stop "$build/win64" >/dev/null 2>&1 || true
}
trap stop_sessions EXIT

status=0
if [[ native =~ ^($layers)$ ]]; then
  echo "== native tests"
  ctest --test-dir "$build/native" -L native --output-on-failure -j "$(nproc)" || status=1
fi
windows_layers=$(tr '|' '\n' <<<"$layers" | grep -E '^(wine|e2e)$' | paste -sd'|' || true)
if [[ -n $windows_layers ]]; then
  echo "== windows tests under wine ($windows_layers)"
  # Two Wine sessions, each running its tests in turn, side by side.
  ctest --test-dir "$build/win64" -L "^($windows_layers)\$" --output-on-failure -j 2 || status=1
fi
if [[ win32 =~ ^($layers)$ ]]; then
  echo "== 32-bit windows tests in the emulated machine"
  bash "$root/scripts/vm32/test-layer.sh" "$build" || status=1
fi
exit $status
