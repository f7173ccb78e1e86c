#!/usr/bin/env bash
# Builds the recognition fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer). Not part of the normal build or test run.
#
#   fuzz/build.sh [output dir]          (default: build/fuzz)
#   build/fuzz/recognition_fuzz -runs=1000000 build/fuzz/corpus
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/fuzz}
mkdir -p "$out/corpus"
clang++ -std=c++17 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$root/recognition/bmp_header.cpp" \
  "$root/recognition/picture_template.cpp" \
  "$root/recognition/text_template.cpp" \
  "$root/recognition/search.cpp" \
  "$root/fuzz/recognition_fuzz.cpp" \
  -o "$out/recognition_fuzz"
echo "built $out/recognition_fuzz"
