#!/usr/bin/env bash
# Redraws the template images in recognition/images/ (and images/win7/) with
# the generator, run under Wine in the test session (for the game's font):
#
#   tools/images/draw_template_images.sh WIN64_BUILD_DIR
#
# The build directory is a configured MinGW x86_64 tree. The output is the
# same bytes on every run; commit the images it writes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: draw_template_images.sh WIN64_BUILD_DIR}" && pwd)
session=$root/tools/wine/session.sh

cmake --build "$build" --target draw_template_images
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$session" start "$build" >/dev/null
status=0
"$session" exec "$build" "$build/bin/draw_template_images.exe" "Z:${out//\//\\}" || status=$?
"$session" stop "$build" >/dev/null
if [[ $status -ne 0 ]]; then
  echo "draw_template_images failed ($status); recognition/images left as it was" >&2
  exit "$status"
fi
mkdir -p "$root/recognition/images/win7"
cp "$out"/*.bmp "$root/recognition/images/"
cp "$out"/win7/*.bmp "$root/recognition/images/win7/"
echo "images in $root/recognition/images"
