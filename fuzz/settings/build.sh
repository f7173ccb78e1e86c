#!/usr/bin/env bash
# Builds the settings values fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer). Not part of the normal build or test run.
#
#   fuzz/settings/build.sh [output dir]          (default: build/fuzz-settings)
#   build/fuzz-settings/settings_fuzz -runs=1000000 build/fuzz-settings/corpus
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${1:-$root/build/fuzz-settings}
mkdir -p "$out/corpus"
clang++ -std=c++17 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$root/engine/settings_values.cpp" \
  "$root/fuzz/settings/settings_fuzz.cpp" \
  -o "$out/settings_fuzz"
echo "built $out/settings_fuzz"
